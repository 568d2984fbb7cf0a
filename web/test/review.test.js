// How the review judges a move: the mover's loss of winning chances.
import { test } from "node:test";
import assert from "node:assert/strict";
import { judgeMove, winChance } from "../public/js/accuracy.js";

test("moves are marked by the winning chances they lose, not by centipawns", () => {
  const cases = [
    // before, after (White's view), mover, mark
    [{ cp: 900 }, { cp: 600 }, "w", null], // still winning
    [{ cp: 30 }, { cp: 0 }, "w", null],
    [{ cp: 0 }, { cp: -150 }, "w", "?!"],
    [{ cp: 50 }, { cp: -200 }, "w", "?"],
    [{ cp: 200 }, { cp: -200 }, "w", "??"],
    [{ cp: 0 }, { mate: 2 }, "b", "??"], // walks into a mate
    [{ cp: -200 }, { cp: 200 }, "b", "??"], // the same from Black's side
    [{ cp: -900 }, { cp: -600 }, "b", null],
    [{ cp: -300 }, { cp: 300 }, "w", null], // a gain is no loss
    [{ mate: -3 }, { mate: -2 }, "w", null], // lost either way
  ];
  for (const [before, after, mover, mark] of cases) {
    assert.equal(judgeMove(before, after, mover).mark, mark, JSON.stringify([before, after, mover]));
  }
  // the engine's own choice is never marked, whatever the scores of two searches say
  assert.equal(judgeMove({ cp: 200 }, { cp: -200 }, "w", { played: "e2e4", best: "e2e4" }).mark, null);
  assert.equal(judgeMove({ cp: 200 }, { cp: -200 }, "w").cpLoss, 400);
  assert.equal(judgeMove({ mate: 1 }, { cp: 0 }, "w").cpLoss, 1000);
  assert.equal(winChance({ mate: 0, winner: "b" }, "b"), 1);
  assert.equal(winChance({ cp: 0 }, "w"), 0.5);
});
