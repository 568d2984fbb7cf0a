// The session between a page and its engine, against a stand-in engine that
// records what it receives and misbehaves on request (test/fake-engine.js).
import { test, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { Session, TIMEOUTS } from "../lib/session.js";
import { running } from "../lib/engine.js";

const FAKE = path.join(path.dirname(fileURLToPath(import.meta.url)), "fake-engine.js");
const DIR = fs.mkdtempSync(path.join(os.tmpdir(), "tobrenne-session-"));
after(() => fs.rmSync(DIR, { recursive: true, force: true }));
const START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
// Short enough for quick tests, long enough for a loaded machine to start a
// Node.js process.
const FAST = { ...TIMEOUTS, handshake: 2000, stop: 1000, eval: 2000, finiteSearch: 300 };

let count = 0;
// A session with the fake engine in `mode`; the session ends with the test.
function open(t, mode, timeouts = FAST) {
  const n = ++count;
  const log = path.join(DIR, `${n}.log`);
  const script = path.join(DIR, `${n}.sh`);
  fs.writeFileSync(script, `#!/bin/sh\nexec "${process.execPath}" "${FAKE}" ${mode} "${log}"\n`, { mode: 0o755 });
  fs.writeFileSync(log, "");
  const messages = [];
  const waiters = [];
  const send = (m) => {
    messages.push(m);
    for (const w of waiters.slice()) {
      if (w.test(m)) {
        waiters.splice(waiters.indexOf(w), 1);
        w.resolve(m);
      }
    }
  };
  const session = new Session(script, send, { timeouts });
  t.after(() => session.close());
  return {
    session,
    messages,
    received: () => fs.readFileSync(log, "utf8").split("\n").filter(Boolean),
    request: (r) => session.receive(JSON.stringify(r)),
    // Resolves with the first message (already sent or to come) that passes test.
    next(test, ms = 3000) {
      const seen = messages.find(test);
      if (seen) return Promise.resolve(seen);
      return new Promise((resolve, reject) => {
        const w = { test, resolve };
        waiters.push(w);
        setTimeout(() => reject(new Error(`no such message; got ${JSON.stringify(messages)}`)), ms).unref();
      });
    },
  };
}

const state = (s) => (m) => m.type === "state" && m.state === s;
const of = (type, id) => (m) => m.type === type && m.id === id;
const gone = (pid) => {
  try {
    process.kill(pid, 0);
    return false;
  } catch {
    return true;
  }
};
async function until(condition, ms = 3000) {
  const end = Date.now() + ms;
  while (!condition()) {
    if (Date.now() > end) throw new Error("timed out");
    await new Promise((r) => setTimeout(r, 10));
  }
}

for (const mode of ["normal", "ready-now"]) {
  test(`a new request stops the running search and waits for its bestmove (engine ${mode})`, async (t) => {
    const s = open(t, mode);
    await s.next(state("idle"));
    assert.deepEqual(s.messages.find((m) => m.type === "engine"), { type: "engine", name: "Fake 1.0", options: ["MultiPV"], elo: null, chess960: false });
    s.request({ type: "search", id: 1, fen: START, moves: ["e2e4"], limit: { infinite: true } });
    await s.next(of("info", 1));
    s.request({ type: "search", id: 2, fen: START, moves: ["d2d4"], limit: { depth: 2 } });
    s.request({ type: "eval", id: 3, fen: START, moves: [] });
    s.request({ type: "newgame", id: 4 });
    s.request({ type: "options", id: 5, hash: 32, threads: 1 });
    const first = await s.next(of("bestmove", 1));
    assert.equal(first.stopped, true);
    assert.equal((await s.next(of("bestmove", 2))).stopped, false);
    assert.equal((await s.next(of("eval", 3))).table.final, 20);
    await s.next(of("done", 4));
    await s.next(of("done", 5));
    const lines = s.received();
    assert.deepEqual(lines.filter((l) => l.startsWith("VIOLATION")), []);
    assert.deepEqual(lines.slice(2), [
      `position fen ${START} moves e2e4`, "go infinite", "stop",
      `position fen ${START} moves d2d4`, "go depth 2",
      `position fen ${START}`, "eval",
      "ucinewgame", "isready",
      "setoption name Hash value 32", "setoption name Threads value 1", "isready",
    ]);
    // info lines carry the pv checked against the position
    const info = s.messages.find(of("info", 2));
    assert.equal(info.depth, 1);
    assert.deepEqual(info.score, { cp: 10 });
    assert.equal(info.pv.length, 1);
  });
}

test("a search waiting behind another is replaced by a newer one; stop drops waiting searches", async (t) => {
  const s = open(t, "normal");
  // the handshake is still running, so these wait
  s.request({ type: "search", id: 1, fen: START, moves: [], limit: { depth: 2 } });
  s.request({ type: "search", id: 2, fen: START, moves: [], limit: { depth: 2 } });
  await s.next(of("superseded", 1));
  await s.next(of("bestmove", 2));
  s.request({ type: "search", id: 3, fen: START, moves: [], limit: { infinite: true } });
  s.request({ type: "search", id: 4, fen: START, moves: [], limit: { depth: 2 } });
  s.request({ type: "stop" });
  await s.next(of("superseded", 4));
  assert.equal((await s.next(of("bestmove", 3))).stopped, true);
  await s.next(state("idle"));
  assert.equal(s.received().filter((l) => l === "stop").length, 1);
  assert.equal(s.received().filter((l) => l.startsWith("go")).length, 2);
});

test("an infinite search that ends by itself is reported as finished, not stopped", async (t) => {
  const s = open(t, "self-ending");
  s.request({ type: "search", id: 1, fen: START, moves: [], limit: { infinite: true } });
  const best = await s.next(of("bestmove", 1));
  assert.equal(best.stopped, false);
  assert.match(best.move, /^[a-h][1-8][a-h][1-8]$/);
});

test("several lines: each info passes on its line number, seldepth and mate score", async (t) => {
  const s = open(t, "mate", { ...FAST, finiteSearch: 10_000 }); // never stopped early on a busy machine
  s.request({ type: "options", id: 1, multipv: 3 });
  s.request({ type: "search", id: 2, fen: START, moves: [], limit: { depth: 2 } });
  await s.next(of("bestmove", 2));
  const infos = s.messages.filter(of("info", 2));
  assert.deepEqual(infos.map((m) => [m.depth, m.seldepth, m.multipv]),
    [[1, 3, 1], [1, 3, 2], [1, 3, 3], [2, 4, 1], [2, 4, 2], [2, 4, 3]]);
  assert.deepEqual(infos.slice(0, 3).map((m) => m.score), [{ mate: 3 }, { mate: -2 }, { cp: -20 }]);
  assert.equal(new Set(infos.slice(0, 3).map((m) => m.pv[0])).size, 3);
});

test("an infinite search at the greatest depth is ended by the session and reported as complete", async (t) => {
  const s = open(t, "deep");
  s.request({ type: "search", id: 1, fen: START, moves: [], limit: { infinite: true } });
  const best = await s.next(of("bestmove", 1));
  assert.deepEqual([best.stopped, best.complete], [false, true]);
  await s.next(state("idle"));
  assert.equal(s.messages.filter(of("info", 1)).at(-1).depth, 63);
  assert.ok(!s.messages.some(state("stopping")));
});

test("a bounded search far past its limit is stopped", async (t) => {
  const s = open(t, "normal");
  s.request({ type: "search", id: 1, fen: START, moves: [], limit: { depth: 63 } });
  const best = await s.next(of("bestmove", 1));
  assert.equal(best.stopped, true);
});

test("a game's Elo reaches the engine within the range it offers; analysis is at full strength again", async (t) => {
  const s = open(t, "elo", { ...FAST, finiteSearch: 10_000 });
  // a request that comes before the engine has said what it offers (a page
  // reloaded during the engine's move) waits for it
  s.request({ type: "search", id: 9, fen: START, moves: ["e2e4"], limit: { depth: 1 }, elo: 1200 });
  await s.next(of("bestmove", 9));
  await s.next(state("idle"));
  assert.deepEqual(s.messages.find((m) => m.type === "engine").elo, [1000, 2500]);
  s.request({ type: "search", id: 1, fen: START, moves: [], limit: { depth: 1 }, elo: 2600 });
  assert.match((await s.next(of("error", 1))).message, /elo must be a whole number from 1000 to 2500/);
  s.request({ type: "search", id: 2, fen: START, moves: [], limit: { depth: 1 }, elo: 1200 });
  await s.next(of("bestmove", 2));
  s.request({ type: "search", id: 3, fen: START, moves: [], limit: { depth: 1 } });
  await s.next(of("bestmove", 3));
  assert.deepEqual(s.received().slice(2), [
    "setoption name UCI_LimitStrength value true", "setoption name UCI_Elo value 1200", `position fen ${START} moves e2e4`, "go depth 1",
    "setoption name UCI_LimitStrength value true", "setoption name UCI_Elo value 1200", `position fen ${START}`, "go depth 1",
    "setoption name UCI_LimitStrength value false", `position fen ${START}`, "go depth 1",
  ]);
  // an engine without the options plays at full strength only
  const plain = open(t, "normal");
  plain.request({ type: "search", id: 4, fen: START, moves: [], limit: { depth: 1 }, elo: 1200 });
  assert.match((await plain.next(of("error", 4))).message, /no UCI_Elo/);
});

test("an engine that offers UCI_ShowWDL gets it set at the start; its chances reach the page with the score", async (t) => {
  const s = open(t, "wdl");
  await s.next(state("idle"));
  assert.deepEqual(s.received().slice(0, 3), ["uci", "setoption name UCI_ShowWDL value true", "isready"]);
  s.request({ type: "search", id: 1, fen: START, moves: [], limit: { depth: 2 } });
  await s.next(of("bestmove", 1));
  const infos = s.messages.filter(of("info", 1));
  assert.ok(infos.length >= 1);
  for (const m of infos) assert.deepEqual(m.wdl, { win: 600, draw: 300, loss: 100 });
  // one that does not offer it is not asked
  const plain = open(t, "normal");
  await plain.next(state("idle"));
  assert.deepEqual(plain.received().slice(0, 2), ["uci", "isready"]);
});

// Each way an engine can fail ends its process and tells the page in words.
const FAILURES = [
  ["no-uciok", null, /did not answer "uci"/],
  ["illegal", { depth: 2 }, /illegal move \(a1a1\)/],
  ["crash-on-go", { depth: 2 }, /exited unexpectedly \(exit status 3\)/],
  ["hang-on-stop", { infinite: true }, /did not answer "stop"/],
  ["long-line", { depth: 2 }, /line that is too long/],
];
for (const [mode, limit, message] of FAILURES) {
  test(`an engine that fails (${mode}) is ended and reported, and can be restarted`, async (t) => {
    const s = open(t, mode);
    if (limit) {
      await s.next(state("idle"));
      s.request({ type: "search", id: 7, fen: START, moves: [], limit });
      if (limit.infinite) {
        await s.next(of("info", 7));
        s.request({ type: "stop" });
      }
    }
    const pid = s.session.engine.pid;
    const crash = await s.next(state("crashed"));
    assert.match(crash.message, message);
    await until(() => gone(pid));
    if (limit) assert.ok(s.messages.some(of("error", 7)));
    s.request({ type: "search", id: 8, fen: START, moves: [], limit: { depth: 1 } });
    assert.match((await s.next(of("error", 8))).message, /not running/);
    s.messages.length = 0;
    s.request({ type: "restart" });
    if (mode !== "no-uciok") await s.next(state("idle"));
    else await s.next(state("crashed"));
  });
}

test("restarts are limited to a few a minute", async (t) => {
  const s = open(t, "normal");
  for (let i = 0; i < 6; i++) s.request({ type: "restart" });
  await s.next((m) => m.type === "error" && /Too many restarts/.test(m.message));
  await s.next(state("idle"));
});

test("a missing engine binary is reported as such", async (t) => {
  const messages = [];
  const session = new Session(path.join(DIR, "nothing-here"), (m) => messages.push(m));
  t.after(() => session.close());
  await until(() => messages.some(state("failed")));
  assert.match(messages.find(state("failed")).message, /nothing-here is missing/);
});

test("an evaluation that cannot be read is reported, and the engine goes on", async (t) => {
  const s = open(t, "bad-eval");
  s.request({ type: "eval", id: 1, fen: START, moves: [] });
  assert.match((await s.next(of("eval", 1))).error, /could not be read/);
  s.request({ type: "search", id: 2, fen: START, moves: [], limit: { depth: 1 } });
  await s.next(of("bestmove", 2));
});

test("requests that fail the checks are answered with a reason and never reach the engine", async (t) => {
  const s = open(t, "normal");
  await s.next(state("idle"));
  const bad = [
    "not json",
    "[1]",
    JSON.stringify({ type: "uci" }),
    JSON.stringify({ type: "search", id: 1, fen: START + "\ngo infinite", moves: [], limit: { depth: 1 } }),
    JSON.stringify({ type: "search", id: 2, fen: START, moves: ["e2e4\nquit"], limit: { depth: 1 } }),
    JSON.stringify({ type: "search", id: 3, fen: START, moves: [], limit: { depth: "5\nquit" } }),
    JSON.stringify({ type: "search", id: 4, fen: START, moves: [], limit: { depth: 1, ponder: true } }),
    JSON.stringify({ type: "options", id: 5, hash: 1e9 }),
    JSON.stringify({ type: "search", id: -1, fen: START, moves: [], limit: { depth: 1 } }),
  ];
  for (const text of bad) s.session.receive(text);
  await until(() => s.messages.filter((m) => m.type === "error").length === bad.length);
  assert.deepEqual(s.received(), ["uci", "isready"]);
});

test("closing the session ends the engine, also in the middle of a search", async (t) => {
  const s = open(t, "normal");
  s.request({ type: "search", id: 1, fen: START, moves: [], limit: { infinite: true } });
  await s.next(of("info", 1));
  const pid = s.session.engine.pid;
  s.session.close();
  await until(() => gone(pid));
  assert.ok(s.received().includes("quit"));
  await until(() => running.size === 0);
});

test("an engine that ignores quit is killed", async (t) => {
  const s = open(t, "hang-on-stop");
  s.request({ type: "search", id: 1, fen: START, moves: [], limit: { infinite: true } });
  await s.next(of("info", 1));
  const pid = s.session.engine.pid;
  // stdin closes with "quit"; this engine exits on end of input, so stop
  // it from reading by pausing it first: then only the kill can end it
  process.kill(pid, "SIGSTOP");
  s.session.close();
  await until(() => gone(pid), 3000);
});
