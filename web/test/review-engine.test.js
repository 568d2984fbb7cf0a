// The review with the real engine, in Node: the same marks whatever the
// number of processes and whatever they searched before, and the plain
// blunders always found at the board's default budget; the server's tables.
import { test } from "node:test";
import assert from "node:assert/strict";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { readGame } from "../public/js/pgn.js";
import { reviewGame } from "../bench/review-game.js";
import { REVIEW_NODES, CONFIRM_FACTOR } from "#shared/marks.js";
import { runReview } from "../lib/review-pool.js";
import { newChess } from "#shared/position.js";

const HERE = path.dirname(fileURLToPath(import.meta.url));
const ENGINE = process.env.TOBRENNE_ENGINE || path.join(HERE, "..", "..", "build", "tobrenne");
const budget = { engine: ENGINE, nodes: REVIEW_NODES, confirm: REVIEW_NODES * CONFIRM_FACTOR };
const treeOf = (pgn) => readGame(pgn).tree;

test("a game gets the same scores, moves and marks on one process or three, in any order", async () => {
  const tree = treeOf("1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 Nf6 5. O-O Be7 6. Re1 b5 7. Bb3 d6 8. c3 O-O 9. h3 Nb8 10. d4 Nbd7");
  const one = await reviewGame(tree, { ...budget, workers: 1 });
  const three = await reviewGame(tree, { ...budget, workers: 3 });
  assert.deepEqual(three.scores, one.scores);
  assert.deepEqual(three.best, one.best);
  assert.deepEqual(three.marks, one.marks);
});

test("a queen or a piece left en prise and a mate in one allowed are blunders", async () => {
  const cases = [
    // PGN, the ply of the blunder
    ["1. e4 d5 2. Qg4 Bxg4", 3], // the queen to the c8 bishop
    ["1. a4 e5 2. Ra3 Bxa3", 3], // the rook to the f8 bishop
    ["1. e4 e5 2. Nf3 Nc6 3. Ng5 Qxg5", 5], // the knight to the queen
    ["1. e4 e5 2. Bc4 Nc6 3. Qh5 Nf6 4. Qxf7#", 6], // the mate in one
    ["1. f3 e5 2. g4 Qh4#", 3],
  ];
  for (const [pgn, ply] of cases) {
    const r = await reviewGame(treeOf(pgn), { ...budget, workers: 3 });
    assert.equal(r.marks[ply], "??", `${pgn}: ${JSON.stringify(r.marks)}`);
  }
});

test("with the server's tables the review's engines score a table win as one", async () => {
  const SYZYGY = path.join(HERE, "..", "..", "..", "shared", "syzygy");
  const fen = "8/8/8/8/3k4/8/6r1/K6Q w - - 0 1"; // queen against rook, a win the search alone does not prove
  const scoreOf = (syzygy) => new Promise((resolve, reject) => {
    let score;
    runReview(ENGINE, [{ ply: 0, fen, moves: [], chess: newChess(fen) }], REVIEW_NODES, {
      workers: 1, syzygy,
      onResult: (r) => (score = r.score),
      onEnd: (error) => (error ? reject(new Error(error)) : resolve(score)),
    });
  });
  const without = await scoreOf(null);
  const withTables = await scoreOf(SYZYGY);
  assert.ok(without.cp !== undefined && without.cp < 15000, JSON.stringify(without));
  assert.ok(withTables.mate > 0 || withTables.cp > 15000, JSON.stringify(withTables));
});
