import assert from 'node:assert/strict';
import { test } from 'node:test';

import { chances, fit, logLoss, perMille } from '../lib/model.js';
import { readGames, readScore } from '../lib/pgn.js';
import { samplesOf } from '../lib/samples.js';

const PGN = `[Event "t"]
[White "Tobrenne 1"]
[Black "Toga II 3.0"]
[Result "0-1"]
[SetUp "1"]
[FEN "4k3/8/8/8/8/8/4P3/4K2q b - - 0 7"]

7... Qh4+ {+9.00/12 0.20s} 8. Kd1 {-8.50/10 0.10s} Qd4+ {+M3/20 0.01s} 9. Ke1
{-M2/30 0.02s} Qg1# {0.01s Black mates} 0-1

[Event "t"]
[White "Tobrenne 1"]
[Black "Tobrenne 2"]
[Result "1/2-1/2"]
[SetUp "1"]
[FEN "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1"]

1. Kd2 {+1.25/9 0.50s} Kd7 {-1.10/9
0.40s} 2. Ke3 {+0.00 0.01s threefold repetition} 1/2-1/2
`;

test('the runner\'s PGN: tags, moves with their comments, scores from the mover\'s side', () => {
  const games = readGames(PGN);
  assert.equal(games.length, 2);
  assert.equal(games[0].tags.Black, 'Toga II 3.0');
  assert.deepEqual(
    games[0].moves.map((m) => m.san),
    ['Qh4+', 'Kd1', 'Qd4+', 'Ke1', 'Qg1#'],
  );
  assert.equal(games[1].moves[1].comment, '-1.10/9\n0.40s');
  const cases = [
    ['+0.14/15 0.48s', { cp: 14 }],
    ['-1.10/9\n0.40s', { cp: -110 }],
    ['+0.00 0.01s threefold repetition', { cp: 0 }],
    ['+M3/20 0.01s', { mate: 3 }],
    ['-M2/30 0.02s', { mate: -2 }],
    ['0.01s Black mates', null],
    [null, null],
  ];
  for (const [comment, score] of cases) assert.deepEqual(readScore(comment), score, comment);
});

test('only the engine\'s moves count, with the material before the move and the result for the mover', () => {
  const { samples, mates } = samplesOf(readGames(PGN), (name) => name.startsWith('Tobrenne'));
  // Game 1: the engine is White; its one move with a centipawn score is Kd1
  // (Ke1 has a mate score). Game 2: both sides are the engine.
  assert.equal(mates, 1);
  assert.deepEqual(
    samples.map(({ game, score, material, ply, result }) => ({ game, score, material, ply, result })),
    [
      { game: 0, score: -850, material: 10, ply: 14, result: 0 },
      { game: 1, score: 125, material: 1, ply: 0, result: 0.5 },
      { game: 1, score: -110, material: 1, ply: 1, result: 0.5 },
      { game: 1, score: 0, material: 1, ply: 2, result: 0.5 },
    ],
  );
});

test('the fit finds the parameters that made the results', () => {
  // Results drawn from a known model (a fixed pseudo-random sequence).
  const truth = { centre: [250, -120], width: [60, 50] };
  let seed = 12345;
  const random = () => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed / 2147483648;
  };
  const samples = [];
  for (let i = 0; i < 40000; i++) {
    const score = Math.round((random() - 0.5) * 800);
    const material = 10 + Math.floor(random() * 69);
    const p = chances(truth, score, material);
    const r = random();
    samples.push({ score, material, result: r < p.win ? 1 : r < p.win + p.draw ? 0.5 : 0 });
  }
  const { params, loss } = fit(samples, 1);
  params.centre.forEach((c, i) => assert.ok(Math.abs(c - truth.centre[i]) < 0.1 * Math.abs(truth.centre[i]) + 5, `centre ${i}: ${c}`));
  params.width.forEach((w, i) => assert.ok(Math.abs(w - truth.width[i]) < 0.1 * Math.abs(truth.width[i]) + 5, `width ${i}: ${w}`));
  // The maximum of the likelihood: no worse than the truth's.
  assert.ok(loss <= logLoss((s) => chances(truth, s.score, s.material), samples) + 1e-12);
});

test('per mille: three whole numbers that sum to 1000, whatever the chances', () => {
  const cases = [
    [{ win: 0.3334, draw: 0.3333, loss: 0.3333 }, { win: 333, draw: 334, loss: 333 }],
    [{ win: 0.9996, draw: 0.0004, loss: 0 }, { win: 1000, draw: 0, loss: 0 }],
    [{ win: 0.6, draw: 0, loss: 0.4004 }, { win: 600, draw: 0, loss: 400 }],
    [{ win: 0.0004, draw: 0.0001, loss: 0.9995 }, { win: 0, draw: 0, loss: 1000 }],
  ];
  for (const [p, expected] of cases) assert.deepEqual(perMille(p), expected);
});
