import assert from 'node:assert/strict';
import { test } from 'node:test';

import { Chess } from 'chess.js';

import { canMate, flagFall, forfeit, playEngineMove, positionEnd } from '../lib/rules.js';

function after(fen, moves = []) {
  const chess = new Chess(fen);
  for (const m of moves) chess.move(m);
  return chess;
}

test('the position decides mate, stalemate, material, repetition, fifty moves and the ply limit', () => {
  const cases = [
    [after('rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1', ['f3', 'e5', 'g4', 'Qh4#']), '0-1', 'Black mates'],
    [after('7k/5Q2/6K1/8/8/8/8/8 b - - 0 1'), '1/2-1/2', 'stalemate'],
    [after('8/8/4k3/8/8/3BK3/8/8 w - - 0 1'), '1/2-1/2', 'insufficient material'],
    [after('8/3b4/4k3/8/8/3BK3/8/8 w - - 0 1'), '1/2-1/2', 'insufficient material'], // bishops on one colour
    [after('rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1', ['Nf3', 'Nf6', 'Ng1', 'Ng8', 'Nf3', 'Nf6', 'Ng1', 'Ng8']), '1/2-1/2', 'threefold repetition'],
    [after('8/8/4k3/8/8/3RK3/8/8 w - - 99 80', ['Rd1']), '1/2-1/2', 'fifty-move rule'],
  ];
  for (const [chess, result, reason] of cases) {
    const end = positionEnd(chess);
    assert.equal(end?.result, result, chess.fen());
    assert.equal(end.reason, reason, chess.fen());
    assert.equal(end.termination, 'normal');
  }
  // Nothing yet: one ply before the fifty-move draw, two repetitions only,
  // opposite-coloured bishops.
  for (const chess of [
    after('8/8/4k3/8/8/3RK3/8/8 w - - 98 80', ['Rd1']),
    after('rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1', ['Nf3', 'Nf6', 'Ng1', 'Ng8']),
    after('8/2b5/4k3/8/8/3BK3/8/8 w - - 0 1'),
  ])
    assert.equal(positionEnd(chess), null, chess.fen());
  const limited = positionEnd(after('8/8/4k3/8/8/3RK3/8/8 w - - 0 1', ['Rd1', 'Ke5']), 2);
  assert.deepEqual(limited, { result: '1/2-1/2', reason: '2-ply limit', termination: 'adjudication' });
});

test('a flag fall loses unless the other side cannot mate', () => {
  const cases = [
    ['8/8/4k3/8/8/3QK3/8/8 w - - 0 1', 'b', '1-0'], // the queen can mate
    ['8/8/4k3/8/8/3QK3/8/8 w - - 0 1', 'w', '1/2-1/2'], // a bare king cannot
    ['8/8/4k3/8/8/3NK3/8/8 w - - 0 1', 'b', '1/2-1/2'], // nor a lone knight against a bare king
    ['8/4p3/4k3/8/8/3NK3/8/8 w - - 0 1', 'b', '1-0'], // but with a pawn to block the king it can
    ['8/8/4k3/8/8/3PK3/8/8 w - - 0 1', 'b', '1-0'], // a pawn can promote
  ];
  for (const [fen, colour, result] of cases) {
    const end = flagFall(new Chess(fen), colour);
    assert.equal(end.result, result, `${fen}, ${colour} flags`);
    assert.equal(end.termination, 'time forfeit');
  }
  assert.equal(canMate(new Chess('8/8/4k3/8/8/3BK3/8/8 w - - 0 1'), 'w'), false);
});

test('a forfeit names the side and how it failed', () => {
  assert.deepEqual(forfeit('w', 'plays an illegal move e2e5'), { result: '0-1', reason: 'White plays an illegal move e2e5', termination: 'rules infraction' });
  assert.equal(forfeit('b', 'crashes (engine2 exited with status 1)').termination, 'abandoned');
  assert.equal(forfeit('b', 'returns no move').result, '1-0');
  assert.equal(forfeit('w', 'resigns').termination, 'normal');
  assert.equal(forfeit('w', 'exceeds the move time (1300 ms for 1000)').termination, 'time forfeit');
});

test('engine moves are taken in long algebraic form only where legal', () => {
  const start = 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1';
  const promotion = '8/4P3/8/8/8/8/k7/7K w - - 0 1';
  const castling = 'r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1';
  const cases = [
    [start, 'e2e4', 'e4'],
    [start, 'e2e5', null],
    [start, 'e2e4q', null], // a promotion letter on a pawn push
    [start, 'E2E4', null],
    [start, 'Nf3', null], // SAN from a UCI engine
    [promotion, 'e7e8', null], // a promotion needs its piece
    [promotion, 'e7e8n', 'e8=N'],
    [promotion, 'e7e8Q', null],
    [castling, 'e1g1', 'O-O'],
    [castling, 'e1c1', 'O-O-O'],
    [castling, 'e1h1', null],
  ];
  for (const [fen, text, san] of cases) {
    const chess = new Chess(fen);
    const played = playEngineMove(chess, text);
    assert.equal(played ? played.san : null, san, `${text} in ${fen}`);
    if (!played) assert.equal(chess.fen(), new Chess(fen).fen());
  }
  assert.equal(playEngineMove(new Chess(castling), 'O-O', { allowSan: true }).san, 'O-O');
  assert.equal(playEngineMove(new Chess(castling), 'Qd4', { allowSan: true }), null);
});
