// Game review in the browser: every position searched, the graph, and the
// moves marked by the winning chances they lost.
import { test } from "node:test";
import assert from "node:assert/strict";
import path from "node:path";
import fs from "node:fs";
import { useBrowser, openPage, waitForMoves, loadPgn, overflowing, fakeServer, OPERA, SHOTS } from "./e2e-helpers.js";
import { ECO_FILE } from "../lib/openings.js";
import { KASPAROV_TOPALOV, BYRNE_FISCHER } from "./games.js";

useBrowser();

async function review(page, nodes = "100000") {
  await page.selectOption("#review-nodes", nodes);
  await page.click("#graph-run");
  await page.waitForFunction(() => document.querySelector("#graph-run").textContent === "Review the game"
    && document.querySelector("#review table"), null, { timeout: 60_000 });
}

const marks = (page) => page.$$eval("#move-list .move.main", (spans) =>
  Object.fromEntries(spans.filter((s) => s.querySelector(".mark")).map((s) => [s.dataset.ply, s.querySelector(".mark").textContent])));

test("the Opera game: one graph point per position, Black's losing moves marked, Morphy's sacrifices not", async (t) => {
  const page = await openPage(t);
  await loadPgn(page, OPERA);
  await waitForMoves(page, 33);
  await page.click("#pgn-box summary");
  await review(page);
  const points = await page.$$eval("#graph circle.point", (c) => c.map((p) => Number(p.dataset.ply)));
  assert.deepEqual(points, Array.from({ length: 34 }, (_, i) => i));
  // the final position is mate for White: the highest point
  const ys = await page.$$eval("#graph circle.point", (c) => c.map((p) => Number(p.getAttribute("cy"))));
  assert.equal(Math.min(...ys), ys[33]);
  const found = await marks(page);
  // 10.Nxb5, 13.Rxd7, 15.Bxd7+, 16.Qb8+ (plies 19, 25, 29, 31) are sound sacrifices
  for (const ply of ["19", "25", "29", "31"]) assert.equal(found[ply], undefined, `ply ${ply} marked ${found[ply]}`);
  // White's moves are hardly marked at all
  assert.ok(Object.keys(found).filter((p) => p % 2 === 1).length <= 2, JSON.stringify(found));
  // the summary per side, and the better move on a marked move
  const rows = await page.$$eval("#review tbody tr", (r) => r.map((tr) => [...tr.cells].map((c) => c.textContent)));
  assert.equal(rows.length, 2);
  assert.match(rows[0][1], /^\d+%$/);
  assert.ok(parseInt(rows[1][1], 10) < parseInt(rows[0][1], 10), "Black played worse");

  // a click on the graph at a position shows it; the arrow keys go on from there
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

  // the screenshot of analysis: review, graph, terms, and a running analysis of 10...cxb5
  if (await page.isEnabled("#multipv")) await page.selectOption("#multipv", "3");
  await page.keyboard.press("Home");
  for (let i = 0; i < 20; i++) await page.keyboard.press("ArrowRight");
  await page.waitForSelector('#move-list .move.current[data-ply="20"]');
  await page.click("#analyse");
  await page.waitForFunction(() => Number(document.querySelector("#analysis-lines li")?.dataset.depth) >= 9);
  await page.waitForSelector("#eval-chart g.term");
  await page.waitForSelector("#board[data-position]");
  await page.mouse.move(0, 0);
  await page.screenshot({ path: path.join(SHOTS, "analysis.png") });
  await page.click("#stop");
  await page.waitForSelector("#engine-state.state-stopped");
  // the review's table fits a phone too
  await page.setViewportSize({ width: 390, height: 844 });
  await page.waitForFunction(() => document.querySelector("#board svg").getBoundingClientRect().right <= 390);
  assert.deepEqual(await overflowing(page), []);
  // the terms drawn again for the narrow window, their text at the page's size
  await page.waitForFunction(() => [...document.querySelectorAll("#eval-chart text")]
    .every((t) => t.getBoundingClientRect().height >= 12));
  assert.deepEqual(page.errors, []);
});

test("blunders everyone knows are marked ?? with the better move", async (t) => {
  const page = await openPage(t);
  // 3...Nf6?? allows 4.Qxf7#
  await loadPgn(page, "1. e4 e5 2. Bc4 Nc6 3. Qh5 Nf6 4. Qxf7# 1-0");
  await waitForMoves(page, 7);
  await review(page);
  const found = await marks(page);
  assert.equal(found["6"], "??");
  assert.match(await page.getAttribute('#move-list .move[data-ply="6"]', "title"),
    /^blunder: \S+ to M1; better was (g6|Qe7|Qf6) \(confirmed at depth \d+, 1,000,000 nodes\)$/);
  assert.match(await page.textContent("#review .review-moves"), /3\.\.\. Nf6\?\? .*better (g6|Qe7|Qf6), depth \d+/);
  // the shown blunder on the board: its glyph on f6, the better move as an arrow
  await page.click('#move-list .move[data-ply="6"]');
  await page.waitForSelector('#board .board-mark.blunder[data-square="f6"]');
  assert.equal(await page.textContent("#board .board-mark"), "??");
  assert.equal(await page.locator("#board .arrow-better").count(), 1);
  await page.click('#move-list .move[data-ply="5"]');
  await page.waitForFunction(() => !document.querySelector("#board .board-mark") && !document.querySelector("#board .arrow-better"));
  // marks on the graph too
  assert.equal(await page.locator("#graph circle.point.blunder").count(), 1);

  // the Blackburne Shilling trap: after 4.Nxe5 Qg5, 5.Nxf7 loses at once
  await loadPgn(page, "1. e4 e5 2. Nf3 Nc6 3. Bc4 Nd4 4. Nxe5 Qg5 5. Nxf7 Qxg2 6. Rf1 Qxe4+ 7. Be2 Nf3# 0-1");
  await waitForMoves(page, 14);
  await review(page);
  const trap = await marks(page);
  assert.equal(trap["9"], "??", JSON.stringify(trap));
  assert.equal(trap["8"], undefined, JSON.stringify(trap)); // 4...Qg5 is the refutation
});

test("the same game reviewed on two pages, one after an analysis, gets the same marks and scores", async (t) => {
  const results = [];
  for (const analyseFirst of [false, true]) {
    const page = await openPage(t);
    await loadPgn(page, KASPAROV_TOPALOV);
    await waitForMoves(page, 87);
    if (analyseFirst) {
      // the page's own engine fills its table first; the review does not depend on it
      await page.click("#analyse");
      await page.waitForFunction(() => Number(document.querySelector("#analysis-lines li")?.dataset.depth) >= 10);
      await page.click("#stop");
      await page.waitForSelector("#engine-state.state-stopped");
    }
    await review(page);
    results.push({
      marks: await marks(page),
      points: await page.$$eval("#graph circle.point", (c) => c.map((p) => p.getAttribute("cy"))),
      summary: await page.textContent("#review"),
    });
  }
  assert.deepEqual(results[1], results[0]);
  // 24.Rxd4 and 33.c3+ (plies 47 and 65) are beyond this engine's horizon: it calls them bad
  assert.ok(results[0].marks["47"] && results[0].marks["65"], JSON.stringify(results[0].marks));
});

test("a pasted PGN's evaluations draw the graph and its clocks stand by the moves; Copy PGN carries the marks as NAGs", async (t) => {
  const page = await openPage(t);
  await page.context().grantPermissions(["clipboard-read", "clipboard-write"]);
  await loadPgn(page, '[White "A"]\n[Black "B"]\n\n1. e4 { [%eval 0.3] [%clk 0:05:00] } 1... e5 { [%eval 0.25] [%clk 0:04:58] Solid. }\n' +
    "2. Bc4 { [%eval 0.2] [%clk 0:04:50] } 2... Nc6 { [%eval 0.3] [%clk 0:04:41] } 3. Qh5 { [%eval 0.1] [%clk 0:04:30] }\n" +
    "3... Nf6 { [%eval #1] [%clk 0:04:02] } 4. Qxf7# 1-0");
  await waitForMoves(page, 7);
  // the graph from the given scores, before any review; no command shown as text
  assert.equal(await page.locator("#graph circle.point").count(), 6); // the positions after moves 1 to 6
  const list = await page.textContent("#move-list");
  assert.doesNotMatch(list, /%eval|%clk|\[/);
  assert.match(list, /Solid\./);
  assert.equal(await page.textContent('#move-list .move[data-ply="2"] .move-clock'), "4:58");
  await page.click('#move-list .move[data-ply="1"]');
  assert.equal(await page.getAttribute("#evalbar", "data-score"), "+0.30");

  await review(page);
  await page.click("#copy-pgn");
  const pgn = await page.evaluate(() => navigator.clipboard.readText());
  assert.match(pgn, /3\.\.\. Nf6 \$4\s\{\[%eval #1\] \[%clk 0:04:02\]\}/);
  assert.match(pgn, /1\. e4 \{\[%eval -?\d+\.\d\d\] \[%clk 0:05:00\]\}/);
  assert.deepEqual(page.errors, []);
});

test("the opening's name by the move list and in the review, found by position; without the file, a quiet line",
  { skip: !fs.existsSync(ECO_FILE) && "scid-data is not installed" }, async (t) => {
    const page = await openPage(t);
    // the Nimzo-Indian by the English move order
    await loadPgn(page, "1. c4 e6 2. Nc3 Nf6 3. d4 Bb4 4. e3 O-O 5. Bd3 d5 *");
    await waitForMoves(page, 10);
    await page.click('#move-list .move[data-ply="6"]');
    await page.waitForFunction(() => document.querySelector("#opening").textContent === "E20 Nimzo-Indian Defence");
    await page.click('#move-list .move[data-ply="1"]');
    await page.waitForFunction(() => document.querySelector("#opening").textContent === "A10 English");
    await page.click('#move-list .move[data-ply="10"]');
    const deepest = await page.textContent("#opening");
    assert.match(deepest, /^E4\d Nimzo-Indian/);
    await review(page, "30000");
    assert.equal(await page.textContent("#review-opening"), `Opening: ${deepest}`);
    assert.match(await page.textContent("#about-openings"), /^Opening names from Scid's ECO file \(10,\d{3} named lines\)\.$/);

    const bare = await fakeServer(t, "normal", { ecoFile: path.join(SHOTS, "no-scid.eco") });
    const other = await openPage(t, { url: bare.url, app: bare.app });
    await loadPgn(other, "1. e4 e5 2. Nf3 Nc6 3. Bc4 *");
    await waitForMoves(other, 5);
    await other.waitForFunction(() => document.querySelector("#about-openings").textContent !== "");
    assert.equal(await other.textContent("#opening"), "");
    assert.equal(await other.textContent("#about-openings"),
      "No opening names: they come with Debian's scid-data package, which is not installed.");
    assert.deepEqual(page.errors, []);
  });

test("the review's screenshot: Byrne-Fischer reviewed, 18.Bxb6 shown with its mark on the board and the list", async (t) => {
  const page = await openPage(t, { viewport: { width: 1280, height: 1330 } });
  await loadPgn(page, BYRNE_FISCHER);
  await waitForMoves(page, 82);
  await page.click("#pgn-box summary");
  await review(page);
  const found = await marks(page);
  assert.equal(found["35"], "??", JSON.stringify(found)); // 18.Bxb6 lets the attack through
  await page.click('#move-list .move[data-ply="35"]');
  await page.waitForSelector('#board .board-mark.blunder[data-square="b6"]');
  await page.waitForSelector("#board .arrow-better", { state: "attached" });
  assert.equal(await page.textContent("#opening"), "D96 Gruenfeld: Russian, 7.Bf4 c6"); // 6.Qb3 dxc4 7.Qxc4 c6: the Russian system by transposition
  await page.waitForSelector("#board[data-position]");
  await page.mouse.move(0, 0);
  await page.screenshot({ path: path.join(SHOTS, "review.png") });
  assert.deepEqual(page.errors, []);
});
