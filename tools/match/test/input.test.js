// The runner's inputs: time controls, command lines, options and openings.
import assert from 'node:assert/strict';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';

import { splitCommand } from '../lib/cmdline.js';
import { parseOpeningLine, readOpenings } from '../lib/openings.js';
import { parseOptions } from '../lib/options.js';
import { parseSprt } from '../lib/stats.js';
import { chargeMove, lowerClock, noteClock, parseTimeControl, startClock, startLowClock, timeControlTag } from '../lib/timecontrol.js';

test('time controls are read in seconds, minutes:seconds and periods', () => {
  const cases = [
    ['10+0.1', { moves: 0, base: 10000, increment: 100 }, '10+0.1'],
    ['60', { moves: 0, base: 60000, increment: 0 }, '60'],
    ['1:30+1', { moves: 0, base: 90000, increment: 1000 }, '90+1'],
    ['40/120+0', { moves: 40, base: 120000, increment: 0 }, '40/120'],
    ['5+0.05', { moves: 0, base: 5000, increment: 50 }, '5+0.05'],
  ];
  for (const [text, tc, tag] of cases) {
    assert.deepEqual(parseTimeControl(text), tc, text);
    assert.equal(timeControlTag(tc), tag, text);
  }
  for (const bad of ['', '0', '10+', '+1', 'ten', '1:2:3', '0/60', '10+0.1+1', '-5', '10-1'])
    assert.throws(() => parseTimeControl(bad), /time control/, bad);
});

test('a clock is charged, flags below the margin, and gets its increment and periods', () => {
  const tc = parseTimeControl('2/1+0.5');
  const clock = startClock(tc);
  assert.equal(chargeMove(clock, tc, 400, 100), false);
  assert.deepEqual(clock, { left: 1100, movesLeft: 1 });
  assert.equal(chargeMove(clock, tc, 1150, 100), false); // 50 ms below zero is within the margin
  assert.deepEqual(clock, { left: 1450, movesLeft: 2 }); // -50 + 500 + a new period of 1000
  assert.equal(chargeMove(clock, tc, 1551, 100), true);
});

test('the least clock left: over the game, before a move number, and over several games', () => {
  const low = startLowClock();
  assert.deepEqual(low, { least: null, leastBefore: null });
  for (const [left, moveNumber] of [[900, 10], [400, 99], [700, 100], [-20, 150], [50, 151]]) noteClock(low, left, moveNumber, 100);
  assert.deepEqual(low, { least: -20, leastBefore: 400 });
  // Games combined: each least with the game it came from; a game without
  // moves of its own (null) leaves the other's.
  const none = { least: null, game: null, leastBefore: null, gameBefore: null };
  const first = lowerClock(none, { least: 300, game: 1, leastBefore: 500, gameBefore: 1 });
  assert.deepEqual(first, { least: 300, game: 1, leastBefore: 500, gameBefore: 1 });
  const second = lowerClock(first, { least: 200, game: 2, leastBefore: 800, gameBefore: 2 });
  assert.deepEqual(second, { least: 200, game: 2, leastBefore: 500, gameBefore: 1 });
  assert.deepEqual(lowerClock(second, { least: 900, game: 3, leastBefore: null, gameBefore: 3 }), second);
  assert.equal(parseOptions(['--engine1', 'a', '--engine2', 'b', '--tc', '10']).clockBefore, 100);
  assert.equal(parseOptions(['--engine1', 'a', '--engine2', 'b', '--tc', '10', '--clock-before', '40']).clockBefore, 40);
  assert.throws(() => parseOptions(['--engine1', 'a', '--engine2', 'b', '--tc', '10', '--clock-before', '0']), /at least 1/);
});

test('command lines split like a shell\'s plain words', () => {
  const cases = [
    ['build/tobrenne', ['build/tobrenne']],
    ['  node  xboard.js   /usr/games/fairymax ', ['node', 'xboard.js', '/usr/games/fairymax']],
    ["'my engine' -x", ['my engine', '-x']],
    ['"a \\"b\\" c" d\\ e', ['a "b" c', 'd e']],
    ['$HOME;rm', ['$HOME;rm']], // no shell: the word goes as it is
  ];
  for (const [text, words] of cases) assert.deepEqual(splitCommand(text), words, text);
  assert.throws(() => splitCommand('"open'), /unterminated/);
  assert.throws(() => splitCommand('   '), /empty/);
});

test('options: per-engine limits, shared limits, and refusals', () => {
  const o = parseOptions(['--engine1', 'a', '--engine2', 'b', '--depth', '3', '--nodes2', '500', '--opt1', 'Hash=64', '--opt2', 'Clear Hash', '--proto1', 'uci', '--games', '4', '--sprt', 'elo0=0,elo1=5']);
  assert.deepEqual(o.engines[0].limits, { depth: 3 });
  assert.deepEqual(o.engines[1].limits, { depth: 3, nodes: 500 });
  assert.deepEqual(o.engines[0].options, [['Hash', '64']]);
  assert.deepEqual(o.engines[1].options, [['Clear Hash', undefined]]);
  assert.deepEqual(o.sprt, { elo0: 0, elo1: 5, alpha: 0.05, beta: 0.05 });
  const refused = [
    [['--engine1', 'a'], /--engine2 is required/],
    [['--engine1', 'a', '--engine2', 'b'], /no limit/],
    [['--engine1', 'a', '--engine2', 'b', '--tc', '10', '--games', '3'], /even/],
    [['--engine1', 'a', '--engine2', 'b', '--proto2', 'xboard', '--nodes', '100'], /node limit/],
    [['--engine1', 'a', '--engine2', 'b', '--tc', '10', '--concurrency', '0'], /at least 1/],
    [['--engine1', 'a', '--engine2', 'b', '--tc', '10', '--proto1', 'cecp'], /uci or xboard/],
    [['--engine1', 'a', '--engine2', 'b', '--tc', '10', '--bogus'], /unknown option/],
    [['--engine1', 'a', '--engine2', 'b', '--tc'], /needs a value/],
  ];
  for (const [argv, message] of refused) assert.throws(() => parseOptions(argv), message, argv.join(' '));
  for (const bad of ['elo0=5,elo1=0', 'elo0=0', 'elo0=0,elo1=5,alpha=0.7', 'elo0=x,elo1=5'])
    assert.throws(() => parseSprt(bad), /sprt/, bad);
});

test('openings are FEN or EPD lines; comments and blank lines are skipped', () => {
  assert.deepEqual(parseOpeningLine('rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1'), {
    fen: 'rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1',
    name: null,
  });
  assert.deepEqual(parseOpeningLine('4k3/8/8/8/8/8/4P3/4K3 w - - c0 "pawn ending"; ce 120;'), {
    fen: '4k3/8/8/8/8/8/4P3/4K3 w - - 0 1',
    name: 'pawn ending',
  });
  const dir = mkdtempSync(join(tmpdir(), 'match-openings-'));
  const file = join(dir, 'o.epd');
  writeFileSync(file, '# two positions\n\n4k3/8/8/8/8/8/4P3/4K3 w - -\n4k3/8/8/8/8/8/4P3/4K3 b - - 3 40\n');
  assert.equal(readOpenings(file).length, 2);
  writeFileSync(file, '4k3/8/8/8/8/8/4P3/4K3 w - -\nnot a position\n');
  assert.throws(() => readOpenings(file), /o\.epd:2:/);
  writeFileSync(file, '7k/5Q2/6K1/8/8/8/8/8 b - - 0 1\n'); // stalemate
  assert.throws(() => readOpenings(file), /already over/);
  // The shipped file is valid throughout.
  assert.ok(readOpenings(new URL('../openings.epd', import.meta.url).pathname).length >= 20);
});
