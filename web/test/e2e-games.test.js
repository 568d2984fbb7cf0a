// Games in the browser's Analyse tab: variations, PGN files of several
// games, and the position and game copied or downloaded.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import { useBrowser, openPage, drag, waitForMoves, loadPgn, OPERA } from "./e2e-helpers.js";
import { readPgn } from "../public/js/pgn.js";

useBrowser();

test("a different move inside a loaded game starts a variation; it can be promoted and deleted", async (t) => {
  const page = await openPage(t);
  await loadPgn(page, OPERA);
  await waitForMoves(page, 33);
  await page.keyboard.press("End");
  assert.equal(await page.textContent("#move-list-result"), "1-0");
  await page.keyboard.press("Home");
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
  assert.equal(await page.locator("#move-list-result").count(), 0, "the game's result is not the variation's");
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
