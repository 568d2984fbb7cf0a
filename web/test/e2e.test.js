// End-to-end tests: the real server with the real engine, and the page in
// headless Chromium, used with the mouse and keyboard as a person would.
// UPDATE_SCREENSHOTS=1 writes the README's screenshots to docs/.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { Chess } from "chess.js";
import { createApp } from "../lib/http-server.js";
import { running } from "../lib/engine.js";
import { launch } from "./browser.js";

const HERE = path.dirname(fileURLToPath(import.meta.url));
const REPO = path.resolve(HERE, "..", "..");
const ENGINE = process.env.TOBRENNE_ENGINE || path.join(REPO, "build", "tobrenne");
const SHOTS = process.env.UPDATE_SCREENSHOTS ? path.join(REPO, "docs") : fs.mkdtempSync(path.join(os.tmpdir(), "tobrenne-shots-"));

let app;
let url;
let browser;

before(async () => {
  assert.ok(fs.existsSync(ENGINE), `build the engine first: ${ENGINE} is missing`);
  app = createApp({ port: 0, engine: ENGINE, maxConnections: 8 });
  const address = await app.listen();
  url = `http://127.0.0.1:${address.port}/`;
  browser = await launch();
});

after(async () => {
  await browser?.close();
  await app?.close();
  if (!process.env.UPDATE_SCREENSHOTS) fs.rmSync(SHOTS, { recursive: true, force: true });
});

// Opens the page (closed again when the test ends) and finds the server's
// session for it.
async function openPage(t, viewport) {
  const page = await browser.context.newPage();
  t.after(() => page.close());
  if (viewport) await page.setViewportSize(viewport);
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  page.errors = errors;
  const earlier = new Set(app.sessions);
  await page.goto(url);
  await page.waitForSelector("#engine-state.state-idle");
  page.session = [...app.sessions].find((s) => !earlier.has(s));
  return page;
}

// The board is redrawn when it resizes or turns, so a square is looked up
// again until it can be measured.
async function squareCentre(page, square) {
  for (let i = 0; ; i++) {
    const box = await page.locator(`#board rect[data-square="${square}"]`).boundingBox();
    if (box) return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    if (i > 40) throw new Error(`square ${square} is not on the board`);
    await page.waitForTimeout(50);
  }
}

async function clickSquare(page, square) {
  const c = await squareCentre(page, square);
  await page.mouse.click(c.x, c.y);
}

async function drag(page, from, to) {
  const a = await squareCentre(page, from);
  const b = await squareCentre(page, to);
  await page.mouse.move(a.x, a.y);
  await page.mouse.down();
  await page.mouse.move(b.x, b.y, { steps: 8 });
  await page.mouse.up();
}

const movesPlayed = (page) =>
  page.$$eval("#move-list .move", (spans) => spans.map((s) => ({ uci: s.dataset.uci, san: s.textContent })));

async function waitForMoves(page, count) {
  await page.waitForFunction((n) => document.querySelectorAll("#move-list .move").length >= n, count);
  return movesPlayed(page);
}

async function setFen(page, fen) {
  await page.click("#tab-analyse");
  await page.fill("#fen-input", fen);
  await page.click("#fen-set");
}

async function startGame(page, { colour = "w", level = "1", clock = "5+3", from = "start" } = {}) {
  await page.click("#tab-play");
  await page.selectOption("#colour", colour);
  await page.selectOption("#level", level);
  await page.selectOption("#clock", clock);
  await page.selectOption("#start-from", from);
  await page.click("#new-game");
}

const enginePids = () => [...running].map((c) => c.pid);
const processExists = (pid) => fs.existsSync(`/proc/${pid}`) && !/\) Z /.test(readStat(pid));
function readStat(pid) {
  try {
    return fs.readFileSync(`/proc/${pid}/stat`, "utf8");
  } catch {
    return ") Z ";
  }
}

async function until(condition, ms = 5000, what = "condition") {
  const end = Date.now() + ms;
  while (!(await condition())) {
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 25));
  }
}

test("1.e4 by mouse gets a legal reply from the engine on the board and in the move list", async (t) => {
  const page = await openPage(t);
  await startGame(page, { level: "2", clock: "5+3" });
  // legal-move hints appear when the pawn is picked up
  await clickSquare(page, "e2");
  await page.waitForSelector('#board .markers [data-square="e4"]');
  await clickSquare(page, "e2"); // put it down again
  await drag(page, "e2", "e4");
  const moves = await waitForMoves(page, 2);
  assert.equal(moves[0].uci, "e2e4");
  assert.equal(moves[0].san, "e4");
  const chess = new Chess();
  chess.move("e4");
  const reply = chess.move({ from: moves[1].uci.slice(0, 2), to: moves[1].uci.slice(2, 4), promotion: moves[1].uci[4] });
  assert.equal(reply.san, moves[1].san);
  // the board shows the reply: the moved piece stands on its square
  await page.waitForSelector(`#board [data-piece="b${reply.piece}"][data-square="${reply.to}"]`);
  assert.equal(await page.locator(`#board [data-piece][data-square="${reply.from}"]`).count(), 0);
  // both clocks are shown; the engine's clock has run, White's got its increment
  const clocks = await page.$$eval(".clock", (c) => c.map((x) => x.textContent));
  assert.equal(clocks.length, 2);
  for (const c of clocks) assert.match(c, /^\d+:\d\d$/);
  // a second move by clicks, then the screenshot of play
  await clickSquare(page, "g1");
  await clickSquare(page, "f3");
  await waitForMoves(page, 4);
  await page.waitForSelector("#engine-state.state-idle");
  await page.waitForSelector("#board[data-position]");
  await page.mouse.move(0, 0);
  await page.screenshot({ path: path.join(SHOTS, "play.png") });
  // take back: the last move pair goes, the person is to move again
  await page.click("#takeback");
  await page.waitForFunction(() => document.querySelectorAll("#move-list .move").length === 2);
  assert.deepEqual(page.errors, []);
});

test("a fixed line to mate ends the game, shows the result, and downloads as the PGN of the moves", async (t) => {
  const page = await openPage(t);
  // Black's only reply to 1.Rh7 is Kb8, and 2.Rh8 mates.
  await setFen(page, "k7/8/1K6/8/8/8/8/7R w - - 0 1");
  await startGame(page, { level: "1", clock: "none", from: "analysis" });
  await clickSquare(page, "h1");
  await clickSquare(page, "h7");
  await waitForMoves(page, 2);
  await page.waitForSelector('#board [data-piece="bk"][data-square="b8"]');
  await drag(page, "h7", "h8");
  await page.waitForFunction(() => /Checkmate/.test(document.querySelector("#result").textContent));
  assert.equal(await page.textContent("#result"), "Checkmate: White wins (1-0)");
  const played = await movesPlayed(page);
  assert.deepEqual(played.map((m) => m.san), ["Rh7", "Kb8", "Rh8#"]);
  assert.equal(await page.isDisabled("#resign"), true);

  const [download] = await Promise.all([page.waitForEvent("download"), page.click("#download-pgn")]);
  const pgn = fs.readFileSync(await download.path(), "utf8");
  const game = new Chess();
  game.loadPgn(pgn);
  assert.deepEqual(game.history(), played.map((m) => m.san));
  assert.equal(game.getHeaders().Result, "1-0");
  assert.equal(game.getHeaders().FEN, "k7/8/1K6/8/8/8/8/7R w - - 0 1");
  assert.match(pgn, /\[White "You"\]/);
  assert.match(pgn, /\[Black "Tobrenne level 1"\]/);
  assert.ok(game.isCheckmate());
});

test("a promotion asks for the piece and plays the one chosen", async (t) => {
  const page = await openPage(t);
  await setFen(page, "8/P6k/8/8/8/8/8/K7 w - - 0 1");
  await clickSquare(page, "a7");
  await clickSquare(page, "a8");
  await page.waitForSelector('.promotion-dialog-button[data-piece="wn"]');
  await page.click('.promotion-dialog-button[data-piece="wn"]');
  const moves = await waitForMoves(page, 1);
  assert.deepEqual(moves, [{ uci: "a7a8n", san: "a8=N" }]);
  await page.waitForSelector('#board [data-piece="wn"][data-square="a8"]');
});

test("analysis shows depth lines as they arrive, restarts on a new position and stops", async (t) => {
  const page = await openPage(t);
  await setFen(page, "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
  // the evaluation terms of the shown position, one group of bars per term
  await page.waitForSelector("#eval-chart g.term");
  assert.equal(await page.locator("#eval-chart g.term").count(), 9);
  await page.click("#analyse");
  await page.waitForSelector("#engine-state.state-thinking");
  await page.waitForFunction(() => document.querySelectorAll("#analysis-lines li").length >= 5);
  const depth = Number(await page.textContent("#analysis-depth"));
  assert.ok(depth >= 5);
  assert.match(await page.textContent("#analysis-lines li"), /^[+-]?\d+\.\d\d\s*3\. /);
  assert.notEqual(await page.getAttribute("#evalbar", "data-score"), "");

  // a move on the board: the old search ends, a new one starts for Black
  await drag(page, "f1", "c4");
  await waitForMoves(page, 1);
  await page.waitForFunction(() => {
    const li = document.querySelector("#analysis-lines li");
    return li && /3\.\.\. /.test(li.textContent);
  });
  await page.waitForSelector("#engine-state.state-thinking");

  // and back with the arrow key: analysis of the first position again
  await page.keyboard.press("ArrowLeft");
  await page.waitForFunction(() => /3\. /.test(document.querySelector("#analysis-lines li")?.textContent ?? ""));

  await page.click("#stop");
  await page.waitForSelector("#engine-state.state-stopped");
  const count = await page.locator("#analysis-lines li").count();
  await page.waitForTimeout(400);
  assert.equal(await page.locator("#analysis-lines li").count(), count);
  assert.deepEqual(page.errors, []);
});

test("a loaded PGN gets one graph point per position, and the graph and arrow keys move through it", async (t) => {
  const page = await openPage(t);
  const pgn = `[Event "Paris"]\n[White "Morphy"]\n[Black "Duke Karl / Count Isouard"]\n[Result "1-0"]\n\n` +
    "1. e4 e5 2. Nf3 d6 3. d4 Bg4 4. dxe5 Bxf3 5. Qxf3 dxe5 6. Bc4 Nf6 7. Qb3 Qe7 8. Nc3 c6 9. Bg5 b5 " +
    "10. Nxb5 cxb5 11. Bxb5+ Nbd7 12. O-O-O Rd8 13. Rxd7 Rxd7 14. Rd1 Qe6 15. Bxd7+ Nxd7 16. Qb8+ Nxb8 " +
    "17. Rd8# 1-0\n";
  await page.click("#tab-analyse");
  await page.click("#pgn-box summary");
  await page.fill("#pgn-input", pgn);
  await page.click("#pgn-load");
  await waitForMoves(page, 33);
  await page.click("#pgn-box summary");
  await page.selectOption("#graph-depth", "6");
  await page.click("#graph-run");
  await page.waitForFunction(() => document.querySelectorAll("#graph circle.point").length === 34);
  await page.waitForFunction(() => document.querySelector("#graph-run").textContent.startsWith("Evaluate"));
  const points = await page.$$eval("#graph circle.point", (c) => c.map((p) => Number(p.dataset.ply)));
  assert.deepEqual(points, Array.from({ length: 34 }, (_, i) => i));
  // the final position is mate for White: the highest point
  const ys = await page.$$eval("#graph circle.point", (c) => c.map((p) => Number(p.getAttribute("cy"))));
  assert.equal(Math.min(...ys), ys[33]);

  // a click on the graph at a position shows it
  const box = await page.locator("#graph svg").boundingBox();
  const point = await page.locator('#graph circle.point[data-ply="19"]').boundingBox();
  await page.mouse.click(point.x + point.width / 2, box.y + box.height / 2);
  await page.waitForSelector('#move-list .move.current[data-ply="19"]');
  await page.keyboard.press("ArrowRight");
  await page.waitForSelector('#move-list .move.current[data-ply="20"]');
  await page.keyboard.press("Home");
  await page.waitForFunction(() => !document.querySelector("#move-list .move.current"));
  await page.keyboard.press("End");
  await page.waitForSelector('#move-list .move.current[data-ply="33"]');

  // the screenshot of analysis: graph, terms, and a running analysis of 10...cxb5
  await page.keyboard.press("Home");
  for (let i = 0; i < 20; i++) await page.keyboard.press("ArrowRight");
  await page.waitForSelector('#move-list .move.current[data-ply="20"]');
  await page.click("#analyse");
  await page.waitForFunction(() => document.querySelectorAll("#analysis-lines li").length >= 10);
  await page.waitForSelector("#eval-chart g.term");
  await page.waitForSelector("#board[data-position]");
  await page.mouse.move(0, 0);
  await page.screenshot({ path: path.join(SHOTS, "analysis.png") });
  await page.click("#stop");
  await page.waitForSelector("#engine-state.state-stopped");
});

test("a phone-sized window shows the whole board without sideways scrolling", async (t) => {
  const page = await openPage(t, { width: 390, height: 844 });
  const board = await page.locator("#board").boundingBox();
  assert.ok(board.width > 250 && board.x >= 0 && board.x + board.width <= 390, JSON.stringify(board));
  assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth));
});

test("closing the page ends its engine process, even in the middle of a search", async (t) => {
  const page = await openPage(t);
  await until(() => enginePids().length > 0, 5000, "an engine");
  const before = new Set(enginePids());
  await setFen(page, "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
  await page.click("#analyse");
  await page.waitForSelector("#engine-state.state-thinking");
  const pid = page.session.engine.pid;
  assert.ok(before.has(pid) && processExists(pid));
  await page.close();
  await until(() => !app.sessions.has(page.session), 5000, "the session to end");
  await until(() => !processExists(pid), 5000, "the engine process to exit");
  assert.ok(!enginePids().includes(pid));
});

test("a crashed engine is reported in words and can be restarted from the page", async (t) => {
  const page = await openPage(t);
  process.kill(page.session.engine.pid, "SIGKILL");
  await page.waitForSelector("#banner:not([hidden])");
  assert.match(await page.textContent("#banner-text"), /crashed \(signal SIGKILL\)/);
  assert.equal(await page.textContent("#engine-state"), "crashed");
  await page.click("#restart-engine");
  await page.waitForSelector("#engine-state.state-idle");
  await page.waitForSelector("#banner", { state: "hidden" });
  // and it plays again
  await startGame(page, { level: "1", clock: "none" });
  await drag(page, "d2", "d4");
  await waitForMoves(page, 2);
});

test("a missing engine binary is reported in words", async (t) => {
  const other = createApp({ port: 0, engine: path.join(os.tmpdir(), "no-such-engine-binary") });
  const address = await other.listen();
  t.after(() => other.close());
  const page = await browser.context.newPage();
  t.after(() => page.close());
  await page.goto(`http://127.0.0.1:${address.port}/`);
  await page.waitForSelector("#banner:not([hidden])");
  assert.match(await page.textContent("#banner-text"), /engine binary .*no-such-engine-binary is missing/);
  assert.equal(await page.textContent("#engine-state"), "failed");
});
