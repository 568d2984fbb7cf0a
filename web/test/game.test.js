// The page's game logic, run in Node: game ends, mating material for a flag
// fall, clocks, move numbers, and PGN both ways.
import { test } from "node:test";
import assert from "node:assert/strict";
import { Game } from "#shared/rules.js";
import { readWithChessops } from "./other-reader.js";
import { gameEnd, canMate } from "../public/js/game.js";
import { GameTree } from "../public/js/tree.js";
import { readPgn, writePgn, splitGames } from "../public/js/pgn.js";
import { Clock, formatClock, parseTimeControl } from "../public/js/clock.js";
import { levelsFor, moveRequest } from "../public/js/levels.js";
import { START_FEN } from "#shared/position.js";

test("games end by the rules", () => {
  const cases = [
    ["rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", "checkmate", "b"],
    ["7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "stalemate", null],
    ["8/8/4k3/8/8/3NK3/8/8 w - - 0 1", "material", null],
    ["8/8/4k3/8/8/3RK3/8/8 w - - 100 80", "fifty", null],
  ];
  for (const [fen, kind, winner] of cases) {
    const end = gameEnd(new Game(fen));
    assert.equal(end?.kind, kind, fen);
    assert.equal(end.winner, winner, fen);
  }
  assert.equal(gameEnd(new Game(START_FEN)), null);
  const tree = new GameTree(START_FEN);
  let node = tree.root;
  for (const m of ["g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1", "f6g8"]) assert.ok((node = tree.add(node, m)));
  assert.equal(gameEnd(tree.chessAt(node)).kind, "repetition");
  assert.equal(gameEnd(tree.chessAt(tree.mainline()[3])), null);
});

test("a flag fall loses only against mating material", () => {
  const cases = [
    ["4k3/8/8/8/8/8/8/4K3 w - - 0 1", false],
    ["4k3/8/8/8/8/8/8/3NK3 w - - 0 1", false],
    ["4k3/8/8/8/8/8/8/2BNK3 w - - 0 1", true],
    ["4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", true],
    ["4k3/8/8/8/8/8/8/3RK3 w - - 0 1", true],
  ];
  for (const [fen, white] of cases) assert.equal(canMate(new Game(fen), "w"), white, fen);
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

test("levels: steps across the engine's Elo range, then full strength; a move's request", () => {
  assert.deepEqual(levelsFor([1400, 2200]).map((l) => l.value), ["1400", "1600", "1800", "2000", "full"]);
  assert.deepEqual(levelsFor([1350, 2850]).map((l) => l.elo), [1350, 1650, 1950, 2250, 2550, null]);
  assert.equal(levelsFor([0, 4000]).length, 7);
  assert.deepEqual(levelsFor(null).map((l) => l.value), ["full"]);
  const clock = { wtime: 1000, btime: 2000, winc: 0, binc: 0 };
  const [elo1400] = levelsFor([1400, 2200]);
  const full = levelsFor(null)[0];
  assert.deepEqual(moveRequest(elo1400, clock), { limit: clock, elo: 1400 });
  assert.deepEqual(moveRequest(elo1400, null), { limit: { movetime: 2000 }, elo: 1400 });
  assert.deepEqual(moveRequest(full, clock), { limit: clock });
  assert.deepEqual(moveRequest(full, null), { limit: { movetime: 2000 } });
});

test("move numbers and PGN from a position with Black to move, and back", () => {
  const fen = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 3 3";
  const tree = new GameTree(fen);
  let node = tree.root;
  for (const m of ["g8f6", "f1c4", "f8c5"]) node = tree.add(node, m);
  assert.equal(tree.add(node, "e1g1x"), null);
  assert.deepEqual(tree.mainline().map((n) => tree.numberOf(n)),
    [{ number: 3, white: false }, { number: 4, white: true }, { number: 4, white: false }]);
  const pgn = writePgn(tree, { White: "You", Black: "Tobrenne Elo 1600" }, "*");
  assert.match(pgn, /\[FEN "r1bqkbnr\/pppp1ppp\/2n5\/4p3\/4P3\/5N2\/PPPP1PPP\/RNBQKB1R b KQkq - 3 3"\]/);
  assert.match(pgn, /\n3\.\.\. Nf6 4\. Bc4 Bc5 \*\n/);
  const back = readPgn(pgn).games[0];
  assert.deepEqual(back.tree.movesTo(back.tree.end()), tree.movesTo(node));
  assert.equal(back.tree.startFen, fen);
  assert.equal(back.headers.White, "You");
  // chessops's own reader reads the PGN we write the same way
  assert.deepEqual(readWithChessops(pgn).sans, ["Nf6", "Bc4", "Bc5"]);
  assert.match(readPgn("1. e4 e5 2. Ke3 Kd7").error, /move 2\. Ke3 cannot be played/);
});

test("variations and comments are read, written back the same, and can be promoted or deleted", () => {
  const text = `[Event "Casual"]\n[White "A"]\n[Black "B"]\n[Result "1-0"]\n\n` +
    "{A start.} 1. e4 e5 (1... c5 {Sicilian} 2. Nf3 (2. c3 d5) 2... d6) 2. Nf3 Nc6 $1 3. Bb5?! a6 1-0";
  const { games } = readPgn(text);
  const { tree, result } = games[0];
  assert.equal(result, "1-0");
  assert.deepEqual(tree.mainline().map((n) => n.san), ["e4", "e5", "Nf3", "Nc6", "Bb5", "a6"]);
  const e4 = tree.root.children[0];
  assert.deepEqual(e4.children.map((n) => n.san), ["e5", "c5"]);
  const c5 = e4.children[1];
  assert.equal(c5.comment, "Sicilian");
  assert.deepEqual(c5.children[0].children.map((n) => n.san), ["d6"]);
  assert.deepEqual(c5.children.map((n) => n.san), ["Nf3", "c3"]);
  assert.deepEqual(tree.mainline()[4].nags, [6]);
  assert.equal(tree.root.comment, "A start.");
  const written = writePgn(tree, {}, result);
  assert.match(written, /\{A start\.\} 1\. e4 e5 \(1\.\.\. c5 \{Sicilian\} 2\. Nf3 \(2\. c3 d5\) 2\.\.\. d6\) 2\. Nf3 Nc6!\s3\. Bb5\?! a6 1-0/);
  assert.equal(writePgn(readPgn(written).games[0].tree, {}, result), written);

  // promoting 2. c3 makes it the move after 1... c5; promoting 1... c5 makes it the main line
  const c3 = c5.children[1];
  assert.ok(tree.promote(c3));
  assert.deepEqual(c5.children.map((n) => n.san), ["c3", "Nf3"]);
  assert.ok(tree.promote(c3));
  assert.deepEqual(tree.mainline().map((n) => n.san), ["e4", "c5", "c3", "d5"]);
  assert.equal(tree.promote(c3), false);
  // deleting a move removes it and what follows, and shows its parent
  assert.equal(tree.remove(c3), c5);
  assert.deepEqual(tree.mainline().map((n) => n.san), ["e4", "c5", "Nf3", "d6"]);
  assert.equal(tree.contains(c3), false);
});

test("a file of several games is cut into its games; broken ones say where", () => {
  const two = '[Event "One"]\n[White "X"]\n[Black "Y"]\n\n1. e4 e5 1-0\n\n[Event "Two"]\n[White "Z"]\n[Black "W"]\n\n1. d4 *\n';
  assert.equal(splitGames(two).length, 2);
  const { games } = readPgn(two);
  assert.deepEqual(games.map((g) => g.title), ["X - Y (One) 1-0", "Z - W (Two) *"]);
  assert.deepEqual(games.map((g) => g.tree.mainline().length), [2, 1]);
  const cases = [
    ["", /no game/],
    ["1. e4 (", /leaves a variation open/],
    ["1. e4 ) e5", /closes a variation/],
    ["( 1. e4 )", /variation before any move/],
    ['[FEN "8/8/8/8/8/8/8/8 w - - 0 1"]\n\n*', /start position cannot be used/],
    [two + '\n[Event "Three"]\n\n1. e5 *', /Game 3: .*1\. e5 cannot be played/],
  ];
  for (const [pgn, error] of cases) assert.match(readPgn(pgn).error ?? "", error, pgn);
});
