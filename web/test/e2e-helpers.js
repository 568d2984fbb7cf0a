// What the end-to-end tests share: the real server with the real engine (or
// the stand-in engine), headless Chromium, and the page used with the mouse
// and keyboard as a person would.
import { before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { createApp } from "../lib/http-server.js";
import { launch } from "./browser.js";

const HERE = path.dirname(fileURLToPath(import.meta.url));
export const REPO = path.resolve(HERE, "..", "..");
export const ENGINE = process.env.TOBRENNE_ENGINE || path.join(REPO, "build", "tobrenne");
export const FAKE = path.join(HERE, "fake-engine.js");
// UPDATE_SCREENSHOTS=1 writes the screenshots of the README and docs/web.md to docs/.
export const SHOTS = process.env.UPDATE_SCREENSHOTS ? path.join(REPO, "docs") : fs.mkdtempSync(path.join(os.tmpdir(), "tobrenne-shots-"));

export const env = { app: null, url: null, browser: null };

// Starts the server and the browser for the tests of one file.
export function useBrowser({ maxConnections = 8 } = {}) {
  before(async () => {
    assert.ok(fs.existsSync(ENGINE), `build the engine first: ${ENGINE} is missing`);
    env.app = createApp({ port: 0, engine: ENGINE, maxConnections });
    const address = await env.app.listen();
    env.url = `http://127.0.0.1:${address.port}/`;
    env.browser = await launch();
  });
  after(async () => {
    await env.browser?.close();
    await env.app?.close();
    if (!process.env.UPDATE_SCREENSHOTS) fs.rmSync(SHOTS, { recursive: true, force: true });
  });
}

// A server of its own for one test, with the stand-in engine in `mode`;
// received() gives the lines its engines were sent.
export async function fakeServer(t, mode, options = {}) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "tobrenne-fake-"));
  const script = path.join(dir, "engine.sh");
  const log = path.join(dir, "received.log");
  fs.writeFileSync(log, "");
  fs.writeFileSync(script, `#!/bin/sh\nexec "${process.execPath}" "${FAKE}" ${mode} "${log}"\n`, { mode: 0o755 });
  const app = createApp({ port: 0, engine: script, ...options });
  const address = await app.listen();
  t.after(async () => {
    await app.close();
    // An engine may still be writing its log as it ends; what cannot be
    // removed yet is removed when the tests end. Clean-up never fails a test.
    const remove = () => fs.rmSync(dir, { recursive: true, force: true, maxRetries: 10, retryDelay: 50 });
    try {
      remove();
    } catch {
      process.once("exit", () => {
        try {
          remove();
        } catch {}
      });
    }
  });
  const received = () => fs.readFileSync(log, "utf8").split("\n").filter(Boolean);
  return { app, url: `http://127.0.0.1:${address.port}/`, received };
}

// Opens the page (closed again when the test ends) and finds the server's
// session for it.
export async function openPage(t, { viewport, url = env.url, app = env.app, wait = true } = {}) {
  const page = await env.browser.newPage(viewport);
  page.setDefaultTimeout(10_000);
  t.after(() => page.close());
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  page.errors = errors;
  const earlier = new Set(app.sessions);
  await page.goto(url);
  if (wait) await page.waitForSelector("#engine-state.state-idle");
  page.session = [...app.sessions].find((s) => !earlier.has(s));
  return page;
}

// The board is redrawn when it resizes or turns, so a square is looked up
// again until it can be measured.
export async function squareCentre(page, square) {
  for (let i = 0; ; i++) {
    const box = await page.locator(`#board rect[data-square="${square}"]`).boundingBox();
    if (box) return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    if (i > 40) throw new Error(`square ${square} is not on the board`);
    await page.waitForTimeout(50);
  }
}

export async function clickSquare(page, square) {
  const c = await squareCentre(page, square);
  await page.mouse.click(c.x, c.y);
}

// A drag while the pieces still move is lost, so it waits for the board.
export async function drag(page, from, to) {
  await page.waitForSelector("#board[data-position]");
  const a = await squareCentre(page, from);
  const b = await squareCentre(page, to);
  await page.mouse.move(a.x, a.y);
  await page.mouse.down();
  await page.mouse.move(b.x, b.y, { steps: 8 });
  await page.mouse.up();
}

export const movesPlayed = (page, selector = "#move-list .move") =>
  page.$$eval(selector, (spans) => spans.map((s) => ({ uci: s.dataset.uci, san: s.firstChild.textContent })));

export async function waitForMoves(page, count, selector = "#move-list .move") {
  await page.waitForFunction(([n, sel]) => document.querySelectorAll(sel).length >= n, [count, selector]);
  return movesPlayed(page, selector);
}

export async function setFen(page, fen) {
  await page.click("#tab-analyse");
  await page.fill("#fen-input", fen);
  await page.click("#fen-set");
}

export async function loadPgn(page, pgn) {
  await page.click("#tab-analyse");
  if (!(await page.locator("#pgn-box").evaluate((d) => d.open))) await page.click("#pgn-box summary");
  await page.fill("#pgn-input", pgn);
  await page.click("#pgn-load");
}

export async function startGame(page, { colour = "w", level = "1400", clock = "5+3", from = "start" } = {}) {
  await page.click("#tab-play");
  await page.selectOption("#colour", colour);
  await page.selectOption("#level", level);
  await page.selectOption("#clock", clock);
  await page.selectOption("#start-from", from);
  await page.click("#new-game");
  // a game going on is abandoned for the new one
  if (await page.isVisible("#new-game-confirm")) await page.click("#new-game-yes");
}

export async function until(condition, ms = 5000, what = "condition") {
  const end = Date.now() + ms;
  while (!(await condition())) {
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 25));
  }
}

// Elements that stick out of the panel that holds them, or out of the window.
export const overflowing = (page) => page.evaluate(() => {
  const out = [];
  for (const panel of document.querySelectorAll(".panel:not([hidden])")) {
    const p = panel.getBoundingClientRect();
    for (const el of panel.querySelectorAll("select, button, input, textarea, svg, table")) {
      const r = el.getBoundingClientRect();
      if (r.width && (r.right > p.right + 0.5 || r.left < p.left - 0.5)) out.push(`${el.id || el.tagName} ${r.left}-${r.right} in ${p.left}-${p.right}`);
    }
  }
  if (document.documentElement.scrollWidth > window.innerWidth) {
    const wide = [...document.querySelectorAll("body *")].filter((el) => el.getBoundingClientRect().right > window.innerWidth + 0.5
      && getComputedStyle(el.parentElement).overflowX === "visible");
    out.push(`the page scrolls sideways: ${wide.slice(0, 3).map((el) => `${el.tagName}#${el.id}.${el.className?.baseVal ?? el.className}`)}`);
  }
  return out;
});

// The Opera game, Paris 1858: White's sacrifices are sound, Black's 9...b5
// and 16...Nxb8 are not.
export const OPERA = `[Event "Paris"]\n[White "Morphy"]\n[Black "Duke Karl / Count Isouard"]\n[Result "1-0"]\n\n` +
  "1. e4 e5 2. Nf3 d6 3. d4 Bg4 4. dxe5 Bxf3 5. Qxf3 dxe5 6. Bc4 Nf6 7. Qb3 Qe7 8. Nc3 c6 9. Bg5 b5 " +
  "10. Nxb5 cxb5 11. Bxb5+ Nbd7 12. O-O-O Rd8 13. Rxd7 Rxd7 14. Rd1 Qe6 15. Bxd7+ Nxd7 16. Qb8+ Nxb8 " +
  "17. Rd8# 1-0\n";
