// The server: static files, who may open a WebSocket and how many, the
// command line, and that no engine outlives the server however it ends.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { spawn } from "node:child_process";
import { fileURLToPath } from "node:url";
import WebSocket from "ws";
import { createApp, DEFAULTS } from "../lib/http-server.js";
import { hostAllowed, originAllowed } from "../lib/access.js";
import { resolvePath } from "../lib/static.js";
import { parseArgs } from "../lib/args.js";
import { running } from "../lib/engine.js";
import os from "node:os";

const WEB = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const ENGINE = process.env.TOBRENNE_ENGINE || path.join(WEB, "..", "build", "tobrenne");
const START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

async function serve(t, options = {}) {
  const app = createApp({ port: 0, engine: ENGINE, ...options });
  const { port } = await app.listen();
  t.after(() => app.close());
  return { app, port, base: `http://127.0.0.1:${port}` };
}

function connect(port, origin = `http://127.0.0.1:${port}`, host = undefined) {
  const ws = new WebSocket(`ws://127.0.0.1:${port}/ws`, { ...(origin ? { origin } : {}), ...(host ? { headers: { host } } : {}) });
  const messages = [];
  ws.on("message", (m) => messages.push(JSON.parse(m)));
  ws.on("error", () => {});
  ws.messages = messages;
  ws.until = async (test, ms = 5000) => {
    const end = Date.now() + ms;
    while (!messages.some(test)) {
      if (Date.now() > end) throw new Error(`no such message in ${JSON.stringify(messages).slice(0, 500)}`);
      await new Promise((r) => setTimeout(r, 10));
    }
    return messages.find(test);
  };
  return ws;
}

const closed = (ws) => new Promise((resolve) => ws.once("close", (code, reason) => resolve({ code, reason: String(reason) })));
const alive = (pid) => {
  try {
    process.kill(pid, 0);
    return !/\) Z /.test(fs.readFileSync(`/proc/${pid}/stat`, "utf8"));
  } catch {
    return false;
  }
};
async function until(condition, ms = 5000, what = "condition") {
  const end = Date.now() + ms;
  while (!condition()) {
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 20));
  }
}
// The children of a process, from /proc (Linux).
function childrenOf(pid) {
  const out = [];
  for (const entry of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, "utf8");
      const ppid = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      if (ppid === pid) out.push(Number(entry));
    } catch {
      // gone meanwhile
    }
  }
  return out;
}

test("static files: the page and the package modules, nothing else", async (t) => {
  const { base } = await serve(t);
  const get = async (p, init) => {
    const r = await fetch(base + p, init);
    return { status: r.status, type: r.headers.get("content-type"), body: await r.text() };
  };
  const page = await get("/");
  assert.equal(page.status, 200);
  assert.match(page.type, /text\/html/);
  assert.match(page.body, /<title>Tobrenne<\/title>/);
  for (const p of ["/js/main.js", "/vendor/chessops/chess.js", "/shared/rules.js", "/vendor/cm-chessboard/src/Chessboard.js",
    "/vendor/cm-chessboard/assets/pieces/standard.svg", "/css/app.css"]) {
    assert.equal((await get(p)).status, 200, p);
  }
  assert.match((await get("/js/main.js")).type, /text\/javascript/);
  for (const p of ["/package.json", "/../package.json", "/%2e%2e/package.json", "/vendor/chessops/../../../package.json", "/shared/../package.json",
    "/vendor/cm-chessboard/package.json", "/js/main.js%00", "/nothing.js", "/vendor/ws/index.js"]) {
    assert.equal((await get(p)).status, 404, p);
  }
  assert.equal((await get("/", { method: "POST" })).status, 405);
});

test("request paths cannot leave the served folders", () => {
  const cases = [
    ["/", path.join(WEB, "public", "index.html")],
    ["/js/main.js", path.join(WEB, "public", "js", "main.js")],
    ["/vendor/chessops/chess.js", path.join(WEB, "node_modules", "chessops", "dist", "esm", "chess.js")],
    ["/vendor/chessops/%2e%2e/%2e%2e/package.json", null],
    ["/shared/position.js", path.join(WEB, "shared", "position.js")],
    ["/shared/%2e%2e/server.js", null],
    ["/../../etc/passwd.js", null],
    ["/js/..%2f..%2fserver.js", null],
    ["/js/..\\..\\server.js", null],
    ["/%E0%A4%A", null],
    ["/js/app.exe", null],
  ];
  for (const [p, want] of cases) assert.equal(resolvePath(p, WEB), want, p);
});

test("a WebSocket is accepted only from the server's own pages", async (t) => {
  const { port } = await serve(t);
  for (const origin of [null, "http://evil.example", `http://127.0.0.1:${port + 1}`, "file://"]) {
    const ws = connect(port, origin);
    const result = await new Promise((resolve) => {
      ws.once("unexpected-response", (req, res) => resolve(res.statusCode));
      ws.once("open", () => resolve("open"));
    });
    assert.equal(result, 403, String(origin));
  }
  assert.equal(originAllowed("http://localhost:8080", "localhost:8080"), true);
  assert.equal(originAllowed("http://localhost:8080.evil.example", "localhost:8080"), false);
  const ws = connect(port);
  await ws.until((m) => m.type === "state" && m.state === "idle");
  ws.close();
});

// DNS rebinding: a page of evil.example, whose name now resolves to
// 127.0.0.1, sends its own name as Host and as Origin; both match each other.
test("a WebSocket is refused when the Host is not this server, even with a matching Origin", async (t) => {
  const { app, port } = await serve(t);
  const upgrade = (host, origin) => new Promise((resolve) => {
    const ws = connect(port, origin, host);
    ws.once("unexpected-response", (req, res) => {
      let body = "";
      res.on("data", (d) => (body += d));
      res.on("end", () => resolve({ status: res.statusCode, body }));
    });
    ws.once("open", () => {
      ws.close();
      resolve({ status: "open" });
    });
  });
  for (const host of [`evil.example:${port}`, `127.0.0.1.evil.example:${port}`, `localhost:${port + 1}`, "evil.example"]) {
    const result = await upgrade(host, `http://${host}`);
    assert.equal(result.status, 403, host);
    assert.match(result.body, /Host header does not name this server/, host);
  }
  assert.equal(app.sessions.size, 0, "no engine was started");
  for (const host of [`127.0.0.1:${port}`, `localhost:${port}`, `LOCALHOST:${port}`]) {
    assert.equal((await upgrade(host, `http://${host.toLowerCase()}`)).status, "open", host);
  }
  const cases = [
    ["127.0.0.1:8080", "127.0.0.1", 8080, true],
    ["localhost:8080", "127.0.0.1", 8080, true],
    ["[::1]:8080", "127.0.0.1", 8080, true],
    ["127.0.0.1:8081", "127.0.0.1", 8080, false],
    ["192.168.1.7:8080", "192.168.1.7", 8080, true],
    ["evil.example:8080", "0.0.0.0", 8080, false],
    ["127.0.0.1:8080", "0.0.0.0", 8080, true],
    ["10.9.8.7:8080", "0.0.0.0", 8080, false], // not an address of this machine
    ["127.0.0.1:8080/x", "127.0.0.1", 8080, false],
    ["user@127.0.0.1:8080", "127.0.0.1", 8080, false],
    [undefined, "127.0.0.1", 8080, false],
  ];
  for (const [header, listen, p, want] of cases) assert.equal(hostAllowed(header, listen, p), want, `${header} on ${listen}`);
});

test("connections beyond the limit are refused; each connection has one engine", async (t) => {
  const { app, port } = await serve(t, { maxConnections: 2 });
  const a = connect(port);
  const b = connect(port);
  await a.until((m) => m.state === "idle");
  await b.until((m) => m.state === "idle");
  const c = connect(port);
  const refused = await closed(c);
  assert.equal(refused.code, 1013);
  assert.match(refused.reason, /At most 2 pages/);
  const pids = [...app.sessions].map((s) => s.engine.pid);
  assert.equal(new Set(pids).size, 2);
  a.close();
  await until(() => app.sessions.size === 1, 3000, "the first session to end");
  await until(() => !alive(pids[0]) || !alive(pids[1]), 3000, "its engine to end");
  const d = connect(port);
  await d.until((m) => m.state === "idle");
  b.close();
  d.close();
});

test("an oversized or binary message is refused without reaching the engine", async (t) => {
  const { port } = await serve(t);
  const ws = connect(port);
  await ws.until((m) => m.state === "idle");
  ws.send(Buffer.from([1, 2, 3]));
  await ws.until((m) => m.type === "error" && /must be text/.test(m.message));
  ws.send("x".repeat(100 * 1024));
  assert.equal((await closed(ws)).code, 1009);
});

test("the command line", () => {
  const d = { ...DEFAULTS };
  assert.deepEqual(parseArgs([], d), d);
  const o = parseArgs(["--port", "9000", "--host=0.0.0.0", "--engine", "x/y", "--max-connections", "2"], d);
  assert.equal(o.port, 9000);
  assert.equal(o.host, "0.0.0.0");
  assert.equal(o.engine, path.resolve("x/y"));
  assert.equal(o.maxConnections, 2);
  assert.equal(d.host, "127.0.0.1");
  assert.equal(d.port, 8080);
  assert.equal(d.engine, path.resolve(WEB, "..", "build", "tobrenne"));
  for (const bad of [["--port", "70000"], ["--port"], ["--port", "-1"], ["--max-connections", "0"], ["--verbose"]]) {
    assert.throws(() => parseArgs(bad, d), /needs|Unknown/, bad.join(" "));
  }
  assert.match(parseArgs(["--help"], d).help, /--engine PATH/);
  assert.equal(parseArgs(["--syzygy", "tb:/abs/tb"], d).syzygy, `${path.resolve("tb")}:/abs/tb`);
  for (const bad of [["--syzygy"], ["--syzygy", "tb\nquit"], ["--syzygy", ""]]) {
    assert.throws(() => parseArgs(bad, d), /needs/, JSON.stringify(bad));
  }
});

// With --syzygy the engine loads the tables, and a search of a position in
// them shows its verdict: a win or loss from White's side, or a draw.
const SYZYGY = path.join(WEB, "..", "..", "shared", "syzygy");
test("a position in the endgame tables shows the tables' verdict", { skip: !fs.existsSync(SYZYGY) && `no Syzygy tables at ${SYZYGY}` }, async (t) => {
  const { port } = await serve(t, { syzygy: SYZYGY });
  const ws = connect(port);
  t.after(() => ws.close());
  await ws.until((m) => m.state === "idle");
  await ws.until((m) => m.type === "log" && /SyzygyPath: 72 table files, the largest for 5 pieces/.test(m.text));
  const cases = [
    { fen: "8/8/8/8/4k3/8/1Q6/K7 b - - 0 1", tb: "loss" },
    { fen: "8/8/8/8/4k3/8/1Q6/K7 w - - 0 1", tb: "win" },
    { fen: "8/8/8/8/4k3/8/1B6/K7 w - - 0 1", tb: "draw" },
  ];
  let id = 0;
  for (const c of cases) {
    ws.send(JSON.stringify({ type: "search", id: ++id, fen: c.fen, moves: [], limit: { depth: 3 } }));
    await ws.until((m) => m.type === "bestmove" && m.id === id, 10000);
    const info = ws.messages.filter((m) => m.type === "info" && m.id === id).at(-1);
    assert.equal(info.score.tb, c.tb, c.fen);
    assert.ok(info.tbhits >= 0, "tbhits is passed on");
  }
  // The review's engines have the tables too, and their verdicts are named the same way.
  ws.send(JSON.stringify({ type: "review", id: ++id, fen: cases[1].fen, moves: ["b2b5", "e4e3"], nodes: 1000 }));
  await ws.until((m) => m.type === "review-done" && m.id === id, 20000);
  const reviewed = ws.messages.filter((m) => m.type === "review" && m.id === id).sort((a, b) => a.ply - b.ply);
  assert.deepEqual(reviewed.map((m) => [m.ply, m.score.tb]), [[0, "win"], [1, "loss"], [2, "win"]]);
  // Outside the tables nothing is marked.
  ws.send(JSON.stringify({ type: "search", id: ++id, fen: START, moves: [], limit: { depth: 3 } }));
  await ws.until((m) => m.type === "bestmove" && m.id === id, 10000);
  assert.ok(ws.messages.filter((m) => m.type === "info" && m.id === id).every((m) => m.score.tb === undefined));
});

// Starts `node server.js` as its own process, opens a page's connection and
// starts an infinite search; returns the server process and the engine's pid.
async function serverWithSearch(t) {
  const server = spawn(process.execPath, [path.join(WEB, "server.js"), "--port", "0", "--engine", ENGINE], {
    stdio: ["ignore", "pipe", "inherit"],
  });
  t.after(() => server.kill("SIGKILL"));
  const port = await new Promise((resolve, reject) => {
    let text = "";
    server.stdout.on("data", (d) => {
      text += d;
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(text);
      if (m) resolve(Number(m[1]));
    });
    server.once("exit", () => reject(new Error(`server exited: ${text}`)));
  });
  const ws = connect(port);
  await ws.until((m) => m.state === "idle");
  ws.send(JSON.stringify({ type: "search", id: 1, fen: START, moves: [], limit: { infinite: true } }));
  await ws.until((m) => m.type === "info");
  const [pid] = childrenOf(server.pid);
  assert.ok(pid && alive(pid), "the engine runs as the server's child");
  return { server, pid, ws };
}

for (const signal of ["SIGTERM", "SIGINT", "SIGKILL"]) {
  test(`no engine outlives the server when it gets ${signal} during an infinite search`, async (t) => {
    const { server, pid } = await serverWithSearch(t);
    const exited = new Promise((resolve) => server.once("exit", resolve));
    server.kill(signal);
    await exited;
    await until(() => !alive(pid), 5000, `engine ${pid} to end`);
  });
}

// A review runs on processes of its own; a new review, a cancel or the page's
// going ends them.
test("a review's engines end with a cancel, a new review and the page", async (t) => {
  const { port } = await serve(t);
  const ws = connect(port);
  await ws.until((m) => m.state === "idle");
  const deep = { type: "review", fen: START, moves: ["e2e4", "e7e5", "g1f3", "b8c6"], nodes: 50_000_000 };
  const engines = async (n) => {
    const end = Date.now() + 5000;
    while (running.size !== n) {
      if (Date.now() > end) throw new Error(`${running.size} engines run, not ${n}`);
      await new Promise((r) => setTimeout(r, 20));
    }
  };
  const workers = Math.min(4, os.cpus().length);
  ws.send(JSON.stringify({ ...deep, id: 1 }));
  await engines(1 + workers);
  ws.send(JSON.stringify({ type: "cancel-review", id: 2 }));
  await ws.until((m) => m.type === "superseded" && m.id === 1);
  await engines(1);
  ws.send(JSON.stringify({ ...deep, id: 3 }));
  await engines(1 + workers);
  ws.send(JSON.stringify({ ...deep, id: 4, plies: [1] }));
  await ws.until((m) => m.type === "superseded" && m.id === 3);
  await engines(2);
  ws.close();
  await engines(0);
});
