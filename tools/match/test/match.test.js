// Whole matches through the command line: the engine against itself, against
// engines that misbehave, and xboard engines (Fairy-Max, and the engine
// itself behind PolyGlot's xboard front end) when their Debian packages are
// installed.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { Chess } from 'chess.js';

const here = dirname(fileURLToPath(import.meta.url));
const runner = join(here, '..', 'match.js');
const engine = resolve(process.env.TOBRENNE_ENGINE || join(here, '..', '..', '..', 'build', 'tobrenne'));
const fake = (mode) => `node ${join(here, 'engines', 'fake.js')} ${mode}`;
const FAIRYMAX = '/usr/games/fairymax';
const POLYGLOT = ['/usr/games/polyglot', '/usr/bin/polyglot'].find((p) => existsSync(p));

function match(args) {
  return new Promise((done) => {
    execFile(process.execPath, [runner, ...args], { timeout: 120000 }, (error, stdout, stderr) =>
      done({ status: error ? error.code : 0, stdout, stderr }),
    );
  });
}

// The games of a PGN file, each replayed by chess.js from its FEN tag.
function pgnGames(file) {
  return readFileSync(file, 'utf8')
    .split(/\n(?=\[Event )/)
    .filter((g) => g.trim())
    .map((text) => {
      const chess = new Chess();
      chess.loadPgn(text);
      return { text, chess, result: /\[Result "([^"]+)"\]/.exec(text)[1] };
    });
}

test('four games of the engine against itself at depth 2, two at once, with PGN', { skip: !existsSync(engine) && `no engine at ${engine}` }, async () => {
  const pgn = join(mkdtempSync(join(tmpdir(), 'match-')), 'games.pgn');
  const r = await match(['--engine1', engine, '--engine2', engine, '--depth', '2', '--games', '4', '--concurrency', '2', '--pgn', pgn]);
  assert.equal(r.status, 0, r.stderr);
  assert.equal((r.stdout.match(/^Finished game \d \(opening [12]\)/gm) || []).length, 4, r.stdout);
  const last = r.stdout.trim().split('\n').at(-1);
  assert.match(last, /^Score of Tobrenne .* #1 vs Tobrenne .* #2: \d - \d - \d {2}\[0\.\d{3}\] {2}Elo (?:[-+]\d+\.\d|[-+]inf) \+\/- (?:[\d.]+|inf) {2}LOS [\d.]+% {2}\(4 games\)$/);
  assert.match(r.stdout, /Pentanomial \(LL LD DD\+WL WD WW\) over 2 pairs/);
  const games = pgnGames(pgn);
  assert.equal(games.length, 4);
  for (const g of games) {
    assert.ok(g.chess.history().length > 0);
    // Decided by the rules: the final position shows it, or the ply limit.
    const over = g.chess.isGameOver();
    assert.ok(over || /400-ply limit/.test(g.text), g.text.slice(0, 400));
    if (g.chess.isCheckmate()) assert.equal(g.result, g.chess.turn() === 'w' ? '0-1' : '1-0');
    else assert.equal(g.result, '1/2-1/2');
  }
  // Each opening is played twice, with the colours swapped. Games are written as they end, and with two at once
  // a later game may end first: read them in the order of their Round tags.
  const round = (g) => Number(/\[Round "(\d+)"\]/.exec(g.text)[1]);
  const inOrder = [...games].sort((a, b) => round(a) - round(b));
  assert.deepEqual(inOrder.map(round), [1, 2, 3, 4]);
  assert.deepEqual(inOrder.map((g) => /\[White "([^"]+)"\]/.exec(g.text)[1].slice(-2)), ['#1', '#2', '#1', '#2']);
});

test('an engine that misbehaves loses every game, and is restarted for the next', { skip: !existsSync(engine) && `no engine at ${engine}` }, async () => {
  const cases = [
    ['illegal', ['--tc', '2+0.02'], /plays an illegal move a1a1/],
    ['none', ['--tc', '2+0.02'], /returns no move/],
    ['crash', ['--tc', '2+0.02'], /crashes \(engine2 exited with status 3\)/],
    ['slow', ['--tc', '0.5+0'], /loses on time/],
    ['hang', ['--depth', '1', '--move-timeout', '0.5'], /hangs/],
  ];
  await Promise.all(
    cases.map(async ([mode, limits, reason]) => {
      const r = await match(['--engine1', engine, '--engine2', fake(mode), ...limits, '--games', '2']);
      assert.equal(r.status, 0, r.stderr);
      const finished = r.stdout.match(/^Finished game .*$/gm) || [];
      assert.equal(finished.length, 2, r.stdout);
      for (const line of finished) assert.match(line, reason, mode);
      assert.match(r.stdout, /: 2 - 0 - 0 /, mode);
      // With clocks, the summary gives each engine's least time left; an
      // engine that never answered in time was at least the margin below 0.
      if (limits[0] === '--tc') assert.match(r.stdout, /^Least clock left: Tobrenne [^;]* \d+ ms \(game [12]\), before move 100 \d+ ms \(game [12]\); Fake \w+ (-?\d+ ms|none)/m, mode);
      if (mode === 'slow') assert.match(r.stdout, /Fake slow -101 ms \(game 1\), before move 100 -101 ms \(game 1\)$/m, mode);
    }),
  );
});

test('behind lagged.js each answer reaches the runner the delay later, and the clock pays for it', { skip: !existsSync(engine) && `no engine at ${engine}` }, async () => {
  const pgn = join(mkdtempSync(join(tmpdir(), 'match-')), 'games.pgn');
  const lagged = `node ${join(here, 'engines', 'lagged.js')} 150 ${engine}`;
  const r = await match(['--engine1', engine, '--engine2', lagged, '--name2', 'Lagged', '--opt2', 'Move Overhead=200', '--tc', '5+0.2', '--games', '2', '--max-plies', '12', '--pgn', pgn]);
  assert.equal(r.status, 0, r.stderr);
  assert.equal(r.stderr, ''); // the option reaches the engine through the wrapper
  assert.doesNotMatch(r.stdout, /on time|crashes|hangs/);
  for (const g of pgnGames(pgn)) {
    const laggedWhite = /\[White "Lagged"\]/.test(g.text);
    const times = [...g.text.matchAll(/\{[^}]* (\d+\.\d+)s/g)].map((m) => Number(m[1]));
    assert.equal(times.length, 12);
    times.forEach((t, ply) => {
      if ((ply % 2 === 0) === laggedWhite) assert.ok(t >= 0.15, `${t} s at ply ${ply}`);
    });
  }
});

test('an engine that cannot start stops the match before any game', async () => {
  const r = await match(['--engine1', '/nonexistent/engine', '--engine2', fake('none'), '--depth', '1']);
  assert.equal(r.status, 2);
  assert.match(r.stderr, /engine1 cannot be started/);
});

test('two games against Fairy-Max, an xboard engine without setboard', { skip: !existsSync(FAIRYMAX) && 'fairymax not installed' }, async () => {
  const pgn = join(mkdtempSync(join(tmpdir(), 'match-')), 'games.pgn');
  const r = await match(['--engine1', engine, '--engine2', FAIRYMAX, '--proto2', 'xboard', '--tc', '2+0.05', '--games', '2', '--pgn', pgn]);
  assert.equal(r.status, 0, r.stderr);
  assert.equal((r.stdout.match(/^Finished game .*Fairy-Max 5\.0b.*: (1-0|0-1|1\/2-1\/2) \{/gm) || []).length, 2, r.stdout);
  assert.doesNotMatch(r.stdout, /illegal|crashes|hangs|returns no move/);
  assert.equal(pgnGames(pgn).length, 2);
});

test('two games against the engine behind PolyGlot, an xboard engine with setboard', { skip: (!POLYGLOT || !existsSync(engine)) && 'polyglot not installed' }, async () => {
  const dir = mkdtempSync(join(tmpdir(), 'match-polyglot-'));
  const ini = join(dir, 'tobrenne.ini');
  writeFileSync(ini, `[PolyGlot]\nEngineCommand = ${engine}\nEngineDir = ${dir}\nLog = false\nBook = false\nResign = false\n[Engine]\n`);
  const r = await match(['--engine1', engine, '--engine2', `${POLYGLOT} ${ini}`, '--proto2', 'xboard', '--name2', 'PolyGlot', '--tc', '2+0.05', '--games', '2']);
  assert.equal(r.status, 0, r.stderr);
  assert.equal((r.stdout.match(/^Finished game .* vs .*: (1-0|0-1|1\/2-1\/2) \{/gm) || []).length, 2, r.stdout);
  assert.doesNotMatch(r.stdout, /illegal|crashes|hangs|returns no move|on time/);
});
