// The page's game logic, run in Node: game ends, mating material for a flag
// fall, clocks, move numbers, and PGN both ways.
import { test } from "node:test";
import assert from "node:assert/strict";
import { Chess } from "chess.js";
import { Line, gameEnd, canMate, toPgn, fromPgn } from "../public/js/game.js";
import { Clock, formatClock, parseTimeControl } from "../public/js/clock.js";
import { moveLimit } from "../public/js/levels.js";
import { START_FEN } from "../public/js/position.js";

test("games end by the rules", () => {
  const cases = [
    ["rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", "checkmate", "b"],
    ["7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "stalemate", null],
    ["8/8/4k3/8/8/3NK3/8/8 w - - 0 1", "material", null],
    ["8/8/4k3/8/8/3RK3/8/8 w - - 100 80", "fifty", null],
  ];
  for (const [fen, kind, winner] of cases) {
    const end = gameEnd(new Chess(fen));
    assert.equal(end?.kind, kind, fen);
    assert.equal(end.winner, winner, fen);
  }
  assert.equal(gameEnd(new Chess()), null);
  const line = new Line(START_FEN);
  for (const m of ["g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1", "f6g8"]) assert.ok(line.push(m));
  assert.equal(gameEnd(line.chess).kind, "repetition");
  assert.equal(gameEnd(line.chessAt(4)), null);
});

test("a flag fall loses only against mating material", () => {
  const cases = [
    ["4k3/8/8/8/8/8/8/4K3 w - - 0 1", false],
    ["4k3/8/8/8/8/8/8/3NK3 w - - 0 1", false],
    ["4k3/8/8/8/8/8/8/2BNK3 w - - 0 1", true],
    ["4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", true],
    ["4k3/8/8/8/8/8/8/3RK3 w - - 0 1", true],
  ];
  for (const [fen, white] of cases) assert.equal(canMate(new Chess(fen), "w"), white, fen);
});

test("clocks run for the side to move and add the increment when it moves", () => {
  let now = 0;
  const clock = new Clock(parseTimeControl("5+3"), () => now);
  clock.start("w");
  now = 10_000;
  assert.equal(clock.remaining("w"), 290_000);
  assert.equal(clock.remaining("b"), 300_000);
  clock.press();
  clock.start("b");
  now = 12_500;
  assert.equal(clock.remaining("w"), 293_000);
  assert.equal(clock.remaining("b"), 297_500);
  clock.pause();
  now = 99_000;
  assert.equal(clock.remaining("b"), 297_500);
  assert.equal(parseTimeControl("none"), null);
  assert.deepEqual([formatClock(300_000), formatClock(61_001), formatClock(9_950), formatClock(-5), formatClock(3_600_000)],
    ["5:00", "1:02", "9.9", "0.0", "1:00:00"]);
});

test("a level's limit goes beside the clock", () => {
  const clock = { wtime: 1000, btime: 2000, winc: 0, binc: 0 };
  assert.deepEqual(moveLimit(1, null), { depth: 1 });
  assert.deepEqual(moveLimit(3, clock), { nodes: 5000, ...clock });
  assert.deepEqual(moveLimit(7, clock), clock);
  assert.deepEqual(moveLimit(7, null), { movetime: 2000 });
});

test("move numbers and PGN from a position with Black to move, and back", () => {
  const fen = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 3 3";
  const line = new Line(fen);
  for (const m of ["g8f6", "f1c4", "f8c5"]) assert.ok(line.push(m));
  assert.equal(line.push("e1g1x"), null);
  assert.deepEqual([0, 1, 2].map((i) => line.numberOf(i)),
    [{ number: 3, white: false }, { number: 4, white: true }, { number: 4, white: false }]);
  const pgn = toPgn(line, { white: "You", black: "Tobrenne level 3", result: "*" });
  assert.match(pgn, /\[FEN "r1bqkbnr\/pppp1ppp\/2n5\/4p3\/4P3\/5N2\/PPPP1PPP\/RNBQKB1R b KQkq - 3 3"\]/);
  assert.match(pgn, /\n3\. \.\.\. Nf6 4\. Bc4 Bc5 \*\n/);
  const back = fromPgn(pgn);
  assert.deepEqual(back.line.moves, line.moves);
  assert.equal(back.line.startFen, fen);
  assert.equal(back.headers.White, "You");
  assert.match(fromPgn("1. e4 e5 2. Ke3 Kd7").error, /could not be read/);
});
