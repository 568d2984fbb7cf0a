import assert from 'node:assert/strict';
import { test } from 'node:test';

import { Chess } from 'chess.js';

import { gamePgn } from '../lib/pgn.js';

test('a game from a black-to-move position reads back as the same game', () => {
  const fen = 'rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1';
  const moves = ['e7e5', 'g1f3', 'b8c6', 'f1b5', 'a7a6', 'b5c6', 'd7c6', 'e1g1'].map((uci, i) => ({
    uci,
    info: i === 0 ? { score: { cp: -25 }, depth: 12 } : i === 1 ? { score: { mate: -3 } } : {},
    elapsed: 1234,
  }));
  const text = gamePgn({
    event: 'Test', date: '2026.01.02', round: 3, white: 'A', black: 'B', fen, moves,
    result: '1/2-1/2', reason: 'fifty-move rule', termination: 'normal', timeControl: '10+0.1', opening: 'King pawn',
  });
  assert.match(text, /^\[Event "Test"\]\n\[Site "\?"\]\n\[Date "2026\.01\.02"\]\n\[Round "3"\]\n\[White "A"\]\n\[Black "B"\]\n\[Result "1\/2-1\/2"\]\n/);
  for (const t of ['[SetUp "1"]', `[FEN "${fen}"]`, '[Termination "normal"]', '[PlyCount "8"]', '[TimeControl "10+0.1"]', '[Opening "King pawn"]'])
    assert.ok(text.includes(t), t);
  assert.match(text, /\n\n1\.\.\. e5 \{-0\.25\/12 1\.23s\} 2\. Nf3 \{-M3 1\.23s\} Nc6 \{1\.23s\}/);
  assert.match(text, /O-O \{1\.23s fifty-move rule\} 1\/2-1\/2\n$/);
  assert.ok(text.split('\n').every((line) => line.length <= 80));

  const back = new Chess();
  back.loadPgn(text);
  assert.deepEqual(back.history({ verbose: true }).map((m) => m.lan), moves.map((m) => m.uci));
});

test('a game that ends before its first move still says why', () => {
  const text = gamePgn({
    event: 'A "quoted" \\ event', date: '?', round: 1, white: 'A', black: 'B', fen: new Chess().fen(), moves: [],
    result: '0-1', reason: 'White fails to start (engine1 cannot be started)', termination: 'abandoned',
  });
  assert.ok(text.startsWith('[Event "A \\"quoted\\" \\\\ event"]\n'));
  assert.match(text, /\n\n\{White fails to start \(engine1 cannot be started\)\} 0-1\n$/);
});
