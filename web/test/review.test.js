// How the review judges a move: the mover's loss of winning chances on the
// -1..+1 scale, the mate rules, and the accuracy of a move and of a game.
import { test } from "node:test";
import assert from "node:assert/strict";
import { judgeMove, winningChances, moveAccuracy, gameAccuracy } from "#shared/accuracy.js";
import { candidates, confirmedMarks, positionsToConfirm } from "#shared/marks.js";

test("moves are marked by the winning chances they lose, not by centipawns", () => {
  const cases = [
    // before, after (White's view), mover, mark
    [{ cp: 900 }, { cp: 750 }, "w", null], // still winning
    [{ cp: 30 }, { cp: 0 }, "w", null],
    [{ cp: 0 }, { cp: -60 }, "w", "?!"],
    [{ cp: 50 }, { cp: -80 }, "w", "?"],
    [{ cp: 0 }, { cp: -150 }, "w", "?"],
    [{ cp: 50 }, { cp: -200 }, "w", "??"],
    [{ cp: -230 }, { cp: -1200 }, "w", "??"], // a queen lost to a fork when already worse
    [{ cp: -200 }, { cp: 200 }, "b", "??"], // the same from Black's side
    [{ cp: -900 }, { cp: -750 }, "b", null],
    [{ cp: -300 }, { cp: 300 }, "w", null], // a gain is no loss
    // the mate rules: walking into a mate by how bad it was already, a mate let slip by what is left
    [{ cp: 0 }, { mate: 2 }, "b", "??"],
    [{ cp: -800 }, { mate: -3 }, "w", "?"],
    [{ cp: -1000 }, { mate: -3 }, "w", "?!"],
    [{ mate: 3 }, { cp: 300 }, "w", "??"],
    [{ mate: 3 }, { cp: 800 }, "w", "?"],
    [{ mate: -3 }, { cp: -1200 }, "b", "?!"],
    [{ mate: 3 }, { mate: -1 }, "w", "??"],
    [{ mate: 3 }, { mate: 5 }, "w", null], // slower, still mate
    [{ mate: -3 }, { mate: -2 }, "w", null], // lost either way
    [{ cp: 100 }, { mate: 0, winner: "w" }, "w", null], // mates
  ];
  for (const [before, after, mover, mark] of cases) {
    assert.equal(judgeMove(before, after, mover).mark, mark, JSON.stringify([before, after, mover]));
  }
  // the engine's own choice is never marked, whatever the scores of two searches say
  assert.equal(judgeMove({ cp: 200 }, { cp: -200 }, "w", { played: "e2e4", best: "e2e4" }).mark, null);
  assert.equal(winningChances({ cp: 0 }), 0);
  assert.equal(winningChances({ mate: 4 }), winningChances({ cp: 5000 }));
  assert.ok(Math.abs(winningChances({ cp: -1000 }) + 0.9509) < 1e-4);
});

test("accuracy: 100 for a move that keeps its chances, the published curve below", () => {
  assert.equal(moveAccuracy(60, 60), 100);
  assert.equal(moveAccuracy(40, 55), 100);
  assert.ok(Math.abs(moveAccuracy(50, 40) - 64.58) < 0.01);
  assert.equal(moveAccuracy(100, 0), 0);
  const level = Array(21).fill({ cp: 20 });
  assert.deepEqual(gameAccuracy(level), { w: 100, b: 100 });
  // White throws the game away at move 6; Black plays on soundly
  const scores = [...Array(11).fill({ cp: 20 }), { cp: -900 }, ...Array(9).fill({ cp: -900 })];
  const acc = gameAccuracy(scores);
  assert.ok(acc.w < 80 && acc.b === 100, JSON.stringify(acc));
});

test("a candidate is marked only as the deeper searches of its two positions judge it", () => {
  const game = {
    moves: ["e2e4", "e7e5", "d1h5", "b8c6"],
    scores: [{ cp: 20 }, { cp: 20 }, { cp: 20 }, { cp: -300 }, { cp: 300 }],
    best: ["e2e4", "e7e5", "g1f3", "g7g6", null],
    whiteFirst: true,
  };
  assert.deepEqual(candidates(game), [3, 4]);
  assert.deepEqual(positionsToConfirm([3, 4]), [2, 3, 4]);
  // deeper, 3.Qh5 is fine and 3...Nc6 still loses
  const deep = { scores: [null, null, { cp: 20 }, { cp: 0 }, { cp: 400 }], best: [null, null, "g1f3", "g7g6", null] };
  const marks = confirmedMarks(game, [3, 4], deep);
  assert.deepEqual(Object.keys(marks), ["4"]);
  assert.equal(marks[4].mark, "??");
});
