// Analysing in the browser: the engine's lines and arrows, mates, a FEN as
// puzzle collections write it, and the evaluation bar.
import { test } from "node:test";
import assert from "node:assert/strict";
import { useBrowser, openPage, fakeServer, drag, waitForMoves, setFen, loadPgn } from "./e2e-helpers.js";

useBrowser();

const ITALIAN = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3";

test("analysis: one line updated in place per depth, a new search on a new position, and stop", async (t) => {
  const page = await openPage(t);
  await setFen(page, ITALIAN);
  await page.waitForSelector("#eval-chart g.term");
  assert.equal(await page.locator("#eval-chart g.term").count(), 9);
  await page.click("#analyse");
  await page.waitForSelector("#engine-state.state-thinking");
  await page.waitForFunction(() => Number(document.querySelector("#analysis-lines li")?.dataset.depth) >= 6);
  assert.equal(await page.locator("#analysis-lines li").count(), 1);
  assert.match(await page.textContent("#analysis-lines li"), /^[+-]?\d+\.\d\d\s*3\. /);
  assert.notEqual(await page.getAttribute("#evalbar", "data-score"), "");
  // an arrow for the line's first move
  const first = await page.getAttribute("#analysis-lines li", "data-depth");
  assert.ok(first);
  assert.equal(await page.locator("#board g.arrow-pv1").count(), 1);

  // opening the terms asks the engine for them, and the analysis goes on after
  await page.click("#eval-box summary");
  await page.click("#eval-box summary");
  await page.waitForSelector("#eval-chart g.term");
  await page.waitForSelector("#engine-state.state-thinking");
  await page.waitForFunction(() => Number(document.querySelector("#analysis-lines li")?.dataset.depth) >= 5);

  // a move on the board: the old search ends, a new one starts for Black
  await drag(page, "f1", "c4");
  await waitForMoves(page, 1);
  await page.waitForFunction(() => /3\.\.\. /.test(document.querySelector("#analysis-lines li")?.textContent ?? ""));
  await page.keyboard.press("ArrowLeft");
  await page.waitForFunction(() => /^\S+\s*3\. /.test(document.querySelector("#analysis-lines li")?.textContent ?? ""));

  await page.click("#stop");
  await page.waitForSelector("#engine-state.state-stopped");
  const text = await page.textContent("#analysis-lines");
  await page.waitForTimeout(300);
  assert.equal(await page.textContent("#analysis-lines"), text);
  assert.deepEqual(page.errors, []);
});

test("a mate in 2: the score reads M2, one line, and the badge says idle once the engine is done", async (t) => {
  const page = await openPage(t);
  await setFen(page, "k7/8/2K5/8/8/8/8/7R w - - 0 1");
  await page.click("#analyse");
  await page.waitForSelector("#engine-state.state-idle", { timeout: 5000 });
  await page.waitForFunction(() => document.querySelector("#analysis-score").textContent === "M2");
  assert.equal(await page.textContent("#analysis-wdl"), "W 100% D 0% L 0%");
  assert.equal(await page.locator("#analysis-lines li").count(), 1);
  assert.match(await page.textContent("#analysis-lines li"), /^M2\s*1\. /);
  assert.equal(await page.getAttribute("#evalbar", "data-score"), "M2");
  assert.match(await page.textContent("#analyse-message"), /complete/);
});

test("several lines from the engine: each row updated in place, mates as M3 and -M2, one arrow per line", async (t) => {
  const { app, url } = await fakeServer(t, "mate");
  const page = await openPage(t, { url, app });
  await page.click("#tab-analyse");
  await page.selectOption("#multipv", "3");
  await page.click("#analyse");
  await page.waitForFunction(() => Number(document.querySelector('#analysis-lines li[data-line="3"]')?.dataset.depth) >= 4);
  const rows = await page.$$eval("#analysis-lines li", (l) => l.map((li) => li.querySelector(".score").textContent));
  assert.deepEqual(rows, ["M3", "-M2", rows[2]]);
  assert.match(rows[2], /^[+-]\d+\.\d\d$/);
  assert.equal(await page.locator("#board g.arrow-pv").count(), 3);
  assert.equal(await page.locator("#board g.arrow-pv1").count(), 1);
  // a click on a line plays its first move (the stand-in's second line starts with its second legal move)
  const second = await page.$eval('#analysis-lines li[data-line="2"] .pv', (e) => e.textContent.split(" ")[1]);
  await page.click('#analysis-lines li[data-line="2"]');
  assert.deepEqual((await waitForMoves(page, 1)).map((m) => m.san), [second]);
  await page.keyboard.press("ArrowLeft");
  // fewer lines: the rows and arrows follow
  await page.selectOption("#multipv", "1");
  await page.waitForFunction(() => Number(document.querySelector("#analysis-lines li")?.dataset.depth) >= 2);
  await page.waitForTimeout(100);
  assert.equal(await page.locator("#analysis-lines li").count(), 1);
  assert.equal(await page.locator("#board g.arrow-pv").count(), 1);
});

test("Lines 3 with the engine: three different first moves, best first, three arrows", async (t) => {
  const page = await openPage(t);
  await setFen(page, ITALIAN);
  await page.selectOption("#multipv", "3");
  await page.click("#analyse");
  await page.waitForFunction(() => [...document.querySelectorAll("#analysis-lines li")]
    .filter((li) => Number(li.dataset.depth) >= 8).length === 3);
  await page.click("#stop");
  // Lines still on their way when stop went out are drawn first: read the rows once the search has ended, not
  // between the lines of one depth.
  await page.waitForSelector("#engine-state.state-idle, #engine-state.state-stopped");
  const rows = await page.$$eval("#analysis-lines li", (l) => l.map((li) => ({
    score: li.querySelector(".score").textContent, first: li.querySelector(".pv").textContent.split(" ")[1],
  })));
  assert.equal(rows.length, 3);
  assert.equal(new Set(rows.map((r) => r.first)).size, 3, JSON.stringify(rows));
  const pawns = rows.map((r) => Number(r.score.replace(/^M/, "99").replace(/^-M/, "-99")));
  assert.ok(pawns[0] >= pawns[1] && pawns[1] >= pawns[2], JSON.stringify(rows));
  assert.equal(await page.locator("#board g.arrow-pv").count(), 3);
  assert.equal(await page.textContent("#analysis-score"), rows[0].score);
});

test("a FEN numbered from move 0, as puzzle collections write it, is taken", async (t) => {
  const page = await openPage(t);
  await setFen(page, "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 1 0");
  await page.waitForSelector('#board [data-piece="wp"][data-square="e4"]');
  assert.equal(await page.inputValue("#fen-input"), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 1 1");
  assert.equal(await page.textContent("#analyse-message"), "");
});

test("the evaluation bar shows the shown position's score or nothing, and keeps it through a flip", async (t) => {
  const page = await openPage(t);
  await loadPgn(page, `[Result "0-1"]\n\n1. f3 e5 2. g4 Qh4# 0-1`);
  await waitForMoves(page, 4);
  // the start position: no score known yet (not the mate at the end)
  assert.equal(await page.getAttribute("#evalbar", "data-score"), "");
  await page.keyboard.press("End");
  await page.waitForFunction(() => document.querySelector("#evalbar").dataset.score === "0-1");
  await page.keyboard.press("ArrowLeft");
  await page.waitForFunction(() => document.querySelector("#evalbar").dataset.score === "");
  // while analysing, a flip keeps the score
  await page.click("#analyse");
  await page.waitForFunction(() => document.querySelector("#evalbar").dataset.score !== "");
  await page.click("#stop");
  await page.waitForSelector("#engine-state.state-idle, #engine-state.state-stopped");
  const score = await page.getAttribute("#evalbar", "data-score");
  assert.equal(score, "-M1");
  await page.click("#flip");
  assert.equal(await page.getAttribute("#evalbar", "data-score"), score);
  assert.equal(await page.textContent("#evalbar-text"), score.replace(/^\+/, ""));
  // legible: level, at least 12 px
  const style = await page.$eval("#evalbar-text", (e) => {
    const s = getComputedStyle(e);
    return { size: parseFloat(s.fontSize), transform: s.transform };
  });
  assert.ok(style.size >= 12, JSON.stringify(style));
  assert.equal(style.transform, "none");
});

test("a reload during an analysis goes on analysing the same position", async (t) => {
  const page = await openPage(t);
  await setFen(page, ITALIAN);
  await page.click("#analyse");
  await page.waitForFunction(() => Number(document.querySelector("#analysis-lines li")?.dataset.depth) >= 4);
  await page.reload();
  await page.waitForSelector("#analyse[aria-pressed='true']");
  await page.waitForSelector("#engine-state.state-thinking");
  await page.waitForFunction(() => Number(document.querySelector("#analysis-lines li")?.dataset.depth) >= 4);
  assert.equal(await page.inputValue("#fen-input"), ITALIAN);
  // stopped, it stays stopped over a reload
  await page.click("#stop");
  await page.waitForSelector("#analyse[aria-pressed='false']");
  await page.reload();
  await page.waitForSelector("#engine-state.state-idle");
  await page.waitForTimeout(300);
  assert.equal(await page.getAttribute("#analyse", "aria-pressed"), "false");
  assert.equal(await page.locator("#analysis-lines li").count(), 0);
  assert.deepEqual(page.errors, []);
});

test("a position without a score shows an unknown score, not an equal one", async (t) => {
  const page = await openPage(t);
  await setFen(page, ITALIAN);
  await page.waitForSelector("#board[data-position]");
  // the white part's length, as set (its drawing follows in a short transition)
  const bar = () => page.$eval("#evalbar", (b) => ({
    unknown: b.classList.contains("unknown"), text: b.querySelector(".evalbar-text").textContent,
    white: parseFloat(b.style.getPropertyValue("--white-share")),
  }));
  assert.deepEqual(await bar(), { unknown: true, text: "?", white: 0 });
  assert.match(await page.getAttribute("#evalbar", "title"), /none yet/);
  // a drawn end is a known score: even
  await setFen(page, "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1");
  await page.waitForFunction(() => document.querySelector("#evalbar").dataset.score === "0.00");
  assert.deepEqual(await bar(), { unknown: false, text: "0.00", white: 50 });
});

test("a finished position says so in the terms view instead of charting a score", async (t) => {
  const page = await openPage(t);
  const cases = [
    ["rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3",
      "Checkmate: Black wins. The game is over in this position, so there is nothing to evaluate."],
    ["7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",
      "Draw by stalemate. The game is over in this position, so there is nothing to evaluate."],
  ];
  for (const [fen, text] of cases) {
    await setFen(page, fen);
    await page.waitForSelector("#eval-chart p.finished");
    assert.equal(await page.textContent("#eval-chart"), text);
    assert.equal(await page.locator("#eval-chart g.term").count(), 0);
    assert.equal(await page.textContent("#eval-notes"), "");
  }
  // one move back the terms are charted again
  await setFen(page, "7k/8/6K1/8/8/8/8/5Q2 w - - 0 1");
  await page.waitForSelector("#eval-chart g.term");
});
