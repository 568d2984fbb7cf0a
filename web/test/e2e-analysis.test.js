// Analysing in the browser: the engine's lines, FEN and PGN in and out,
// variations, and the evaluation bar.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import { useBrowser, openPage, fakeServer, drag, waitForMoves, setFen, loadPgn, OPERA } from "./e2e-helpers.js";
import { readPgn } from "../public/js/pgn.js";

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

test("a different move inside a loaded game starts a variation; it can be promoted and deleted", async (t) => {
  const page = await openPage(t);
  await loadPgn(page, OPERA);
  await waitForMoves(page, 33);
  for (let i = 0; i < 4; i++) await page.keyboard.press("ArrowRight"); // after 2...d6
  await page.waitForSelector('#move-list .move.current[data-ply="4"]');
  await drag(page, "f1", "c4"); // 3.Bc4 instead of 3.d4
  await page.waitForSelector("#move-list .variation .move.current");
  assert.equal(await page.locator("#move-list .move.main").count(), 33, "the game's moves stay");
  assert.equal(await page.textContent("#move-list .variation"), "(3.Bc4)");
  // Black answers in the variation; the main line is untouched
  await drag(page, "c8", "g4");
  await page.waitForFunction(() => document.querySelector("#move-list .variation")?.textContent === "(3.Bc4 Bg4)");
  // promote: the variation becomes the main line, the game's 3.d4 its variation
  await page.click("#promote");
  await page.waitForFunction(() => document.querySelectorAll("#move-list .move.main").length === 6);
  assert.match(await page.textContent("#move-list .variation"), /^\(3\.d4 Bg4 4\.dxe5/);
  assert.equal(await page.isDisabled("#promote"), true, "the main line cannot be promoted");
  // back: 3.d4 is the main line again after promoting it; delete the side line
  await page.click('#move-list .variation .move[data-ply="5"]');
  await page.click("#promote");
  await page.waitForFunction(() => document.querySelectorAll("#move-list .move.main").length === 33);
  await page.click('#move-list .variation .move[data-ply="5"]');
  await page.click("#delete-move");
  await page.waitForFunction(() => !document.querySelector("#move-list .variation"));
  assert.equal(await page.locator('#move-list .move.current[data-ply="4"]').count(), 1);
  // the PGN keeps a variation and comment, written back as read
  const pgn = `[White "A"]\n[Black "B"]\n\n1. e4 {the king's pawn} e5 (1... c5 2. Nf3) 2. Nf3 *`;
  await loadPgn(page, pgn);
  await page.waitForSelector("#move-list .variation");
  assert.equal(await page.textContent("#move-list .comment"), "the king's pawn");
  const [download] = await Promise.all([page.waitForEvent("download"), page.click("#download-analysis")]);
  const back = readPgn(fs.readFileSync(await download.path(), "utf8")).games[0];
  assert.deepEqual(back.tree.mainline().map((n) => n.san), ["e4", "e5", "Nf3"]);
  assert.deepEqual(back.tree.root.children[0].children.map((n) => n.san), ["e5", "c5"]);
  assert.equal(back.tree.root.children[0].comment, "the king's pawn");
  assert.deepEqual(page.errors, []);
});

test("a PGN of two games offers both, shows the players, and says how many moves in sight", async (t) => {
  const page = await openPage(t);
  const second = `[Event "Casual"]\n[White "Anderssen"]\n[Black "Kieseritzky"]\n[Result "1-0"]\n\n1. e4 e5 2. f4 exf4 1-0\n`;
  await loadPgn(page, `${OPERA}\n${second}`);
  await page.waitForSelector("#pgn-games-label:not([hidden])");
  const options = await page.$$eval("#pgn-games option", (o) => o.map((x) => x.textContent));
  assert.deepEqual(options, ["1. Morphy - Duke Karl / Count Isouard (Paris) 1-0", "2. Anderssen - Kieseritzky (Casual) 1-0"]);
  await waitForMoves(page, 33);
  assert.equal(await page.textContent("#analyse-message"),
    "Loaded a game of 17 moves (Morphy - Duke Karl / Count Isouard). The PGN has 2 games: choose one under Game.");
  // the message is in sight, beside the PGN box
  const box = await page.locator("#analyse-message").boundingBox();
  assert.ok(box && box.y + box.height <= 800, JSON.stringify(box));
  assert.equal(await page.textContent("#name-bottom"), "Morphy (White)");
  assert.equal(await page.textContent("#name-top"), "Duke Karl / Count Isouard (Black)");
  await page.selectOption("#pgn-games", "1");
  await page.waitForFunction(() => document.querySelectorAll("#move-list .move").length === 4);
  assert.equal(await page.textContent("#name-bottom"), "Anderssen (White)");
  assert.equal(await page.textContent("#analyse-message"), "Loaded a game of 2 moves (Anderssen - Kieseritzky). The PGN has 2 games: choose one under Game.");
});

test("Copy FEN and Copy PGN put the position and the game on the clipboard", async (t) => {
  const page = await openPage(t);
  await loadPgn(page, OPERA);
  await waitForMoves(page, 33);
  await page.keyboard.press("ArrowRight");
  await page.click("#copy-fen");
  await page.waitForFunction(() => /Copied the FEN/.test(document.querySelector("#analyse-message").textContent));
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()),
    "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1");
  await page.click("#copy-pgn");
  await page.waitForFunction(() => /Copied the PGN/.test(document.querySelector("#analyse-message").textContent));
  const pgn = await page.evaluate(() => navigator.clipboard.readText());
  const game = readPgn(pgn).games[0];
  assert.equal(game.tree.mainline().length, 33);
  assert.equal(game.headers.White, "Morphy");
  assert.equal(game.result, "1-0");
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
