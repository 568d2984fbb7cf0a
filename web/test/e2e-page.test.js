// The page as a whole: a phone-sized window, nothing lost on a reload, the
// position in the address, the evaluation terms, and the engine's life.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { createApp } from "../lib/http-server.js";
import { running } from "../lib/engine.js";
import {
  env, useBrowser, openPage, fakeServer, drag, waitForMoves, setFen, loadPgn, startGame, until, overflowing, OPERA, SHOTS,
} from "./e2e-helpers.js";

useBrowser();

const enginePids = () => [...running].map((c) => c.pid);
const processExists = (pid) => {
  try {
    return !/\) Z /.test(fs.readFileSync(`/proc/${pid}/stat`, "utf8"));
  } catch {
    return false;
  }
};

test("a phone-sized window: the board across the width, the engine's lines right under it, terms readable, "
  + "every control inside its panel", async (t) => {
  const page = await openPage(t, { viewport: { width: 390, height: 844 } });
  const board = await page.locator("#board").boundingBox();
  assert.ok(board.width >= 380 && board.x >= 0 && board.x + board.width <= 390, JSON.stringify(board));
  assert.deepEqual(await overflowing(page), []);
  await loadPgn(page, OPERA);
  await waitForMoves(page, 33);
  await page.waitForSelector("#eval-chart g.term");
  assert.deepEqual(await overflowing(page), []);
  await page.click("#analyse");
  await page.waitForSelector("#analysis-lines li");
  // below the board: its bar, the names and step buttons, then the lines before any other control
  const box = (sel) => page.locator(sel).boundingBox();
  await page.evaluate(() => window.scrollTo(0, 0));
  const [shown, bar, lines, fen, moves] = [await box("#board"), await box("#evalbar"), await box("#analysis-lines"),
    await box("#fen-input"), await box("#move-list")];
  assert.ok(bar.y >= shown.y + shown.height - 1 && bar.width >= board.width - 1, JSON.stringify(bar));
  assert.ok(lines.y - (shown.y + shown.height) < 240, `lines at ${lines.y}, board ends at ${shown.y + shown.height}`);
  assert.ok(lines.y < fen.y && lines.y < moves.y, JSON.stringify({ lines, fen, moves }));
  // the terms' text at the page's own size, not shrunk with the chart
  const sizes = await page.$$eval("#eval-chart text", (ts) => ts.map((t) => t.getBoundingClientRect().height));
  assert.ok(Math.min(...sizes) >= 12, `text heights ${sizes}`);
  // the screenshot of the phone layout: three lines of 10.Nxb5 at depth 12 or more
  await page.click("#stop");
  await page.keyboard.press("Home");
  for (let i = 0; i < 19; i++) await page.keyboard.press("ArrowRight");
  await page.waitForSelector('#move-list .move.current[data-ply="19"]');
  if (await page.isEnabled("#multipv")) await page.selectOption("#multipv", "3");
  await page.click("#analyse");
  await page.waitForFunction(() => document.querySelectorAll("#analysis-lines li").length === 3
    && Number(document.querySelector("#analysis-lines li").dataset.depth) >= 12, null, { timeout: 20_000 });
  await page.waitForSelector("#board[data-position]");
  await page.mouse.move(0, 0);
  await page.evaluate(() => window.scrollTo(0, 0));
  await page.waitForTimeout(400); // the bar's transition
  await page.screenshot({ path: path.join(SHOTS, "phone.png") });
  await page.click("#stop");
  await page.keyboard.press("ArrowRight");
  await page.keyboard.press("ArrowRight");
  await page.waitForSelector('#move-list .move.current[data-ply="21"]');
  // every term's name whole, left of every bar (after 11.Bxb5+ the material's bar is the longest, to the left)
  await page.waitForFunction(() => document.querySelector('#eval-chart g.term[data-term="Material and placement"] text.value')
    ?.textContent.startsWith("\u2212"));
  const clipped = await page.$eval("#eval-chart svg", (svg) => {
    const barsFrom = Math.min(...[...svg.querySelectorAll("rect.bar")].map((r) => r.getBoundingClientRect().x));
    return [...svg.querySelectorAll("text.label")].filter((t) => t.getBoundingClientRect().right > barsFrom).map((t) => t.textContent);
  });
  assert.deepEqual(clipped, []);
});

test("the game, the analysis with its variations, and the settings survive a reload; the FEN is in the address", async (t) => {
  const page = await openPage(t);
  await startGame(page, { colour: "w", level: "1400", clock: "3+2" });
  await drag(page, "d2", "d4");
  await waitForMoves(page, 2);
  await page.waitForSelector("#engine-state.state-idle");
  const game = await page.$$eval("#move-list .move", (m) => m.map((x) => x.textContent));
  await loadPgn(page, OPERA);
  await waitForMoves(page, 33);
  for (let i = 0; i < 4; i++) await page.keyboard.press("ArrowRight");
  await drag(page, "f1", "c4"); // a variation
  await page.waitForSelector("#move-list .variation");
  await page.selectOption("#review-nodes", "300000");
  const fen = "rnbqkbnr/ppp2ppp/3p4/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 1 3";
  await page.waitForFunction((f) => new URLSearchParams(location.search).get("fen") === f, fen);
  // a step back just before the reload is kept too
  await page.keyboard.press("ArrowLeft");
  await page.reload();
  await page.waitForSelector("#engine-state.state-idle");
  assert.equal(await page.isHidden("#analyse-panel"), false, "the Analyse tab again");
  assert.equal(await page.locator("#move-list .move.main").count(), 33);
  assert.equal(await page.textContent("#move-list .variation"), "(3.Bc4)");
  assert.equal(await page.locator('#move-list .move.main.current[data-ply="4"]').count(), 1);
  assert.equal(await page.inputValue("#fen-input"), "rnbqkbnr/ppp2ppp/3p4/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 0 3");
  assert.equal(await page.inputValue("#review-nodes"), "300000");
  assert.equal(await page.textContent("#name-bottom"), "Morphy (White)");
  await page.click("#tab-play");
  assert.deepEqual(await page.$$eval("#move-list .move", (m) => m.map((x) => x.textContent)), game);
  assert.equal(await page.inputValue("#clock"), "3+2");
  assert.equal(await page.inputValue("#level"), "1400");
  await page.waitForSelector("#clock-bottom.running");
  // the game goes on
  await drag(page, "c2", "c4");
  await waitForMoves(page, 4);
  assert.deepEqual(page.errors, []);
});

test("after a reload the new engine gets the options the page shows", async (t) => {
  const { app, url, received } = await fakeServer(t, "normal");
  const page = await openPage(t, { url, app });
  await page.click("#tab-analyse");
  await page.selectOption("#hash", "64");
  await page.selectOption("#multipv", "3");
  await until(() => received().includes("setoption name MultiPV value 3"), 5000, "the options");
  await page.waitForTimeout(100);
  await page.reload();
  await page.waitForSelector("#engine-state.state-idle");
  // what the second engine was sent (the first one's last lines may come in between)
  const second = () => received().slice(received().lastIndexOf("uci"));
  await until(() => second().includes("setoption name MultiPV value 3"), 5000, "the options again");
  for (const line of ["setoption name Hash value 64", "setoption name Threads value 1"]) assert.ok(second().includes(line), line);
});

test("a FEN in the address opens that position in Analyse", async (t) => {
  const fen = "8/8/8/4k3/8/8/4P3/4K3 w - - 0 1";
  const page = await env.browser.newPage();
  t.after(() => page.close());
  await page.goto(`${env.url}?fen=${encodeURIComponent(fen)}`);
  await page.waitForSelector("#engine-state.state-idle");
  assert.equal(await page.isHidden("#analyse-panel"), false);
  assert.equal(await page.inputValue("#fen-input"), fen);
  await page.waitForSelector('#board [data-piece="wp"][data-square="e2"]');
});

test("a FEN in the address that cannot be read shows why, as Set FEN does", async (t) => {
  const page = await env.browser.newPage();
  t.after(() => page.close());
  const bad = "8/8/8/4k3/8/8/4P3/4K3 w - - 0 1 junk";
  await page.goto(`${env.url}?fen=${encodeURIComponent(bad)}`);
  await page.waitForSelector("#engine-state.state-idle");
  assert.equal(await page.isHidden("#analyse-panel"), false);
  assert.equal(await page.textContent("#analyse-message"),
    "The position in the address cannot be shown. Invalid FEN: a FEN has six fields (four at least).");
  assert.equal(await page.getAttribute("#analyse-message", "class"), "message error");
  // the text stands in the FEN field, where Set FEN says the same
  assert.equal(await page.inputValue("#fen-input"), bad);
  await page.click("#fen-set");
  assert.equal(await page.textContent("#analyse-message"), "Invalid FEN: a FEN has six fields (four at least).");
});

test("the evaluation terms: one signed bar per term in pawns, numbers clear of the bars, the phase in words", async (t) => {
  const page = await openPage(t);
  await setFen(page, "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4");
  await page.waitForSelector("#eval-chart g.term");
  const terms = await page.$$eval("#eval-chart g.term", (gs) => gs.map((g) => {
    const box = (e) => {
      const b = e.getBBox();
      return { x: b.x, y: b.y, width: b.width, height: b.height };
    };
    const value = g.querySelector("text.value");
    return { bars: [...g.querySelectorAll("rect")].map(box), value: value.textContent, box: box(value), label: box(g.querySelector("text.label")) };
  }));
  const width = await page.$eval("#eval-chart svg", (s) => s.viewBox.baseVal.width);
  for (const t of terms) {
    assert.equal(t.bars.length, 1);
    assert.match(t.value, /^[+\u2212]?\d+\.\d\d$/);
    const bar = t.bars[0];
    assert.ok(bar.x + bar.width <= t.box.x && bar.x >= t.label.x + t.label.width, JSON.stringify(t));
    assert.ok(t.box.x + t.box.width <= width);
  }
  const notes = await page.textContent("#eval-notes");
  assert.match(notes, /Game phase \d+ on a scale from 0 \(all pieces on the board\) to 24 \(only kings and pawns left\)/);
  assert.match(notes, /in pawns/);
  const clipped = await page.$$eval("#eval-notes p", (ps) => ps.filter((p) => p.scrollWidth > p.clientWidth).length);
  assert.equal(clipped, 0);
});

test("closing the page ends its engine process, even in the middle of a search", async (t) => {
  const page = await openPage(t);
  await until(() => enginePids().length > 0, 5000, "an engine");
  await setFen(page, "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
  await page.click("#analyse");
  await page.waitForSelector("#engine-state.state-thinking");
  const pid = page.session.engine.pid;
  assert.ok(processExists(pid));
  await page.close();
  await until(() => !env.app.sessions.has(page.session), 5000, "the session to end");
  await until(() => !processExists(pid), 5000, "the engine process to exit");
  await until(() => !enginePids().includes(pid), 5000, "the server to see the exit");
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
  await startGame(page, { level: "1400", clock: "none" });
  await drag(page, "d2", "d4");
  await waitForMoves(page, 2);
});

test("a missing engine binary is reported in words", async (t) => {
  const other = createApp({ port: 0, engine: path.join(os.tmpdir(), "no-such-engine-binary") });
  const address = await other.listen();
  t.after(() => other.close());
  const page = await env.browser.newPage();
  t.after(() => page.close());
  await page.goto(`http://127.0.0.1:${address.port}/`);
  await page.waitForSelector("#banner:not([hidden])");
  assert.match(await page.textContent("#banner-text"), /engine binary .*no-such-engine-binary is missing/);
  assert.equal(await page.textContent("#engine-state"), "failed");
});
