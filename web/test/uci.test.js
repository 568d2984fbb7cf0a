// Reading the engine's output: line framing, "info", "bestmove" and the
// "eval" table (also as the real engine prints it).
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { spawnSync } from "node:child_process";
import { fileURLToPath } from "node:url";
import { LineSplitter, parseInfo, parseBestmove, parseEval, parseOption } from "../lib/uci.js";

const REPO = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..", "..");
const ENGINE = process.env.TOBRENNE_ENGINE || path.join(REPO, "build", "tobrenne");

test("lines are cut at LF and CR LF across chunks, and an endless line is refused", () => {
  const s = new LineSplitter(16);
  assert.deepEqual(s.push("uci"), []);
  assert.deepEqual(s.push("ok\r\nreadyok\nbest"), ["uciok", "readyok"]);
  assert.deepEqual(s.push("move e2e4\n\n"), ["bestmove e2e4", ""]);
  assert.throws(() => s.push("x".repeat(17)), /too long/);
});

test("option lines: names with blanks, and a spin's bounds when they are sound", () => {
  assert.deepEqual(parseOption("option name UCI_Elo type spin default 1400 min 1400 max 2200"),
    { name: "UCI_Elo", type: "spin", min: 1400, max: 2200 });
  assert.deepEqual(parseOption("option name Clear Hash type button"), { name: "Clear Hash", type: "button" });
  assert.deepEqual(parseOption("option name Elo type spin default 1 min 5 max 2"), { name: "Elo", type: "spin" });
  assert.deepEqual(parseOption("option name Elo type spin default 1 min x max 2"), { name: "Elo", type: "spin" });
  assert.equal(parseOption("info string option name X type check"), null);
});

test("info lines", () => {
  const cases = [
    ["info depth 3 score cp 29 time 0 nodes 500 nps 500000 hashfull 0 pv b1c3 e7e5 e2e4 ",
      { depth: 3, score: { cp: 29 }, time: 0, nodes: 500, nps: 500000, hashfull: 0, pv: ["b1c3", "e7e5", "e2e4"] }],
    ["info depth 1 score cp -16000 time 0 nodes 1 nps 1000 hashfull 0 pv ",
      { depth: 1, score: { cp: -16000 }, time: 0, nodes: 1, nps: 1000, hashfull: 0, pv: [] }],
    ["info depth 9 seldepth 12 multipv 1 score mate -3 upperbound nodes 10 pv a1a2",
      { depth: 9, seldepth: 12, multipv: 1, score: { mate: -3 }, bound: "upperbound", nodes: 10, pv: ["a1a2"] }],
    ["info  depth 2  score  cp 5", { depth: 2, score: { cp: 5 }, pv: [] }],
    ["info depth 5 score cp 35 wdl 420 373 207 lowerbound nodes 10 pv e2e4",
      { depth: 5, score: { cp: 35 }, wdl: { win: 420, draw: 373, loss: 207 }, bound: "lowerbound", nodes: 10, pv: ["e2e4"] }],
    ["info depth 7 score mate -2 wdl 0 0 1000 nodes 3 pv",
      { depth: 7, score: { mate: -2 }, wdl: { win: 0, draw: 0, loss: 1000 }, nodes: 3, pv: [] }],
    // chances that are not three whole numbers summing to 1000 are left out
    ["info depth 5 score cp 35 wdl 420 373 208 nodes 10", { depth: 5, score: { cp: 35 }, nodes: 10, pv: [] }],
    ["info depth 5 score cp 35 wdl 1400 -200 -200 nodes 10", { depth: 5, score: { cp: 35 }, nodes: 10, pv: [] }],
    ["info depth 5 score cp 35 wdl 500 500 nodes 10", { depth: 5, score: { cp: 35 }, nodes: 10, pv: [] }],
  ];
  for (const [line, want] of cases) assert.deepEqual(parseInfo(line), want, line);
  for (const line of ["info string position refused: no white king", "info depth 3 nodes 5", "info score cp 5",
    "info depth x score cp 5", "info depth 3 score cp", "bestmove e2e4", ""]) {
    assert.equal(parseInfo(line), null, line);
  }
});

test("bestmove lines", () => {
  assert.equal(parseBestmove("bestmove e2e4"), "e2e4");
  assert.equal(parseBestmove("bestmove e7e8q ponder a1a2"), "e7e8q");
  assert.equal(parseBestmove("bestmove 0000"), null);
  assert.equal(parseBestmove("bestmove (none)"), null);
  assert.equal(parseBestmove("bestmove"), null);
  assert.equal(parseBestmove("info depth 1"), undefined);
});

test("the real engine's eval output is read for ordinary and drawn positions", () => {
  const positions = [
    ["position startpos", 0],
    ["position startpos moves e2e4 e7e5 g1f3", 0],
    ["position fen 8/5k2/8/3P4/8/8/1K6/8 w - - 0 1", 24],
  ];
  const script = positions.map(([p]) => `${p}\neval\n`).join("") +
    "position fen 8/8/8/8/8/8/8/K1k4N w - - 0 1\neval\nquit\n";
  const run = spawnSync(ENGINE, { input: script, encoding: "utf8" });
  assert.ok(run.stdout, `the engine did not run: ${ENGINE}`);
  const blocks = [];
  let block = [];
  for (const line of run.stdout.split("\n")) {
    block.push(line);
    if (line.startsWith("Final evaluation:")) {
      blocks.push(block);
      block = [];
    }
  }
  assert.equal(blocks.length, 4);
  positions.forEach(([p, phase], i) => {
    const table = parseEval(blocks[i]);
    assert.deepEqual(table.terms.map((t) => t.name), [
      "Material and placement", "Pawn structure", "Knights", "Bishops", "Rooks", "Queens", "King safety",
      "Passed pawns", "Tempo",
    ], p);
    assert.equal(table.phase, phase, p);
    for (const side of ["white", "black", "total"]) {
      for (const ph of ["mg", "eg"]) {
        assert.equal(table.terms.reduce((sum, t) => sum + t[side][ph], 0), table.total[side][ph], `${p} ${side} ${ph}`);
      }
    }
    for (const t of table.terms) assert.equal(t.total.mg, t.white.mg - t.black.mg, `${p} ${t.name}`);
    assert.equal(typeof table.blended, "number");
    assert.equal(typeof table.blend, "number");
  });
  // after 1.e4 e5 2.Nf3 Black is to move: the final score is Black's view
  const third = parseEval(blocks[1]);
  assert.equal(third.final, -third.blended);
  const drawn = parseEval(blocks[3]);
  assert.equal(drawn.final, 0);
  assert.match(drawn.drawn, /Drawn/);
});

test("an eval table that cannot be read is an error, not a wrong chart", () => {
  assert.throws(() => parseEval(["Final evaluation: x"]), /did not end/);
  assert.throws(() => parseEval(["garbage", "Final evaluation: 12"]), /no rows/);
  assert.throws(() => parseEval([]), /did not end/);
});

test("the engine binary used by the tests exists", () => {
  assert.ok(fs.existsSync(ENGINE), `build the engine first: ${ENGINE}`);
});
