// Evaluations, clocks and marks in PGN comments and NAGs, both ways.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readGame, writePgn } from "../public/js/pgn.js";
import { readCommands, formatClock } from "../public/js/annotations.js";

test("[%eval] and [%clk] are read into the moves and taken out of the comments", () => {
  const cases = [
    // comment, text left, eval, clock (seconds)
    ["[%eval 0.17] [%clk 0:03:00]", "", { cp: 17 }, 180],
    ["[%clk 1:02:03.5] a fine move [%eval -1.5,22]", "a fine move", { cp: -150 }, 3723.5],
    ["[%eval #-3]", "", { mate: -3 }, null],
    ["[%eval #4] [%csl Gd4] ok", "[%csl Gd4] ok", { mate: 4 }, null],
    ["[%eval nonsense] [%clk soon]", "", null, null],
    ["no commands", "no commands", null, null],
  ];
  for (const [comment, text, given, clock] of cases) {
    assert.deepEqual(readCommands(comment), { text, eval: given, clock }, comment);
  }
  const game = readGame('1. e4 { [%eval 0.3] [%clk 0:05:00] } 1... e5 { [%eval 0.25] [%clk 0:04:58] Solid. } 2. Qh5 $2 *');
  const [e4, e5, qh5] = game.tree.mainline();
  assert.deepEqual([e4.given, e4.clock, e4.comment], [{ cp: 30 }, 300, ""]);
  assert.deepEqual([e5.given, e5.clock, e5.comment], [{ cp: 25 }, 298, "Solid."]);
  assert.deepEqual(qh5.nags, [2]);
  assert.deepEqual([formatClock(300), formatClock(3723), formatClock(7.21)], ["5:00", "1:02:03", "0:07.2"]);
});

test("written PGN carries the review's marks as NAGs and its scores as [%eval], and reads back", () => {
  const game = readGame('1. e4 { [%clk 0:05:00] } e5 2. Bc4 Nc6 3. Qh5 Nf6? { Natural. } 4. Qxf7# 1-0');
  const nodes = game.tree.mainline();
  const scores = [{ cp: 30 }, { cp: 25 }, { cp: 20 }, { cp: 40 }, { cp: 10 }, { mate: 1 }, { mate: 0, winner: "w" }];
  nodes.forEach((n, i) => (n.eval = scores[i]));
  nodes[5].mark = "??";
  const plain = writePgn(game.tree, {}, "1-0");
  assert.match(plain, /1\. e4 \{\[%clk 0:05:00\]\} 1\.\.\. e5/);
  assert.match(plain, /Nf6\? \{Natural\.\}/);
  assert.doesNotMatch(plain, /%eval/);
  const annotated = writePgn(game.tree, {}, "1-0", { review: true });
  assert.match(annotated, /1\. e4 \{\[%eval 0\.30\] \[%clk 0:05:00\]\} 1\.\.\. e5 \{\[%eval 0\.25\]\}/);
  assert.match(annotated, /3\.\.\. Nf6 \$4 \{\[%eval #1\] Natural\.\}\s4\. Qxf7# 1-0/);
  const back = readGame(annotated).tree.mainline();
  assert.deepEqual(back.map((n) => n.given ?? null), [...scores.slice(0, 6), null]);
  assert.deepEqual(back[5].nags, [4]);
  assert.equal(back[5].comment, "Natural.");
  assert.equal(back[0].clock, 300);
});
