// Files of many games in Analyse: a game that cannot be read costs only
// itself, and a large file is listed at once, each game read when chosen.
import { test } from "node:test";
import assert from "node:assert/strict";
import { useBrowser, openPage, loadPgn, waitForMoves, OPERA } from "./e2e-helpers.js";

useBrowser();

const game = (event, white, black, moves) =>
  `[Event "${event}"]\n[White "${white}"]\n[Black "${black}"]\n[Result "*"]\n\n${moves} *\n`;
const BAD_MOVE = "1. e4 e5 2. Ke3 Kd7"; // 2.Ke3 is no move
const options = (page) => page.$$eval("#pgn-games option", (os) => os.map((o) => o.textContent));

test("a file with one game that cannot be read loads the others and marks that one", async (t) => {
  const page = await openPage(t);
  const file = [game("One", "A", "B", BAD_MOVE), game("Two", "C", "D", "1. d4 d5 2. c4"), OPERA].join("\n");
  await loadPgn(page, file);
  // the first game cannot be read: the next one is shown, and the first is marked
  await waitForMoves(page, 3);
  assert.equal(await page.textContent("#name-bottom"), "C (White)");
  assert.deepEqual(await options(page), ["1. \u2717 A - B (One) * (cannot be read)", "2. C - D (Two) *",
    "3. Morphy - Duke Karl / Count Isouard (Paris) 1-0"]);
  assert.match(await page.textContent("#analyse-message"),
    /^Loaded a game of 2 moves \(C - D\)\. The PGN has 3 games: choose one under Game\. Game 1 cannot be read: The PGN's move 2\. Ke3 cannot be played\.$/);
  await page.selectOption("#pgn-games", "2");
  await waitForMoves(page, 33);
  // choosing the bad one again says why and keeps the game shown
  await page.selectOption("#pgn-games", "0");
  await page.waitForFunction(() => /Game 1 cannot be read/.test(document.querySelector("#analyse-message").textContent));
  assert.equal(await page.inputValue("#pgn-games"), "2");
  assert.equal(await page.locator("#move-list .move").count(), 33);
  assert.deepEqual(page.errors, []);
});

test("a file of 1,000 games is listed within a second, and a game is read only when it is chosen", async (t) => {
  const page = await openPage(t);
  const games = [];
  for (let i = 0; i < 1000; i++) {
    games.push(i === 500 ? game("Round 501", "Bad", "Game", BAD_MOVE) : OPERA.replace('"Paris"', `"Round ${i + 1}"`));
  }
  const file = games.join("\n");
  await page.click("#tab-analyse");
  await page.click("#pgn-box summary");
  // the file is opened from the disk; the time is from its choice to its list
  const ms = await page.evaluate(async (text) => {
    const input = document.querySelector("#pgn-file");
    const files = new DataTransfer();
    files.items.add(new File([text], "games.pgn", { type: "application/x-chess-pgn" }));
    input.files = files.files;
    const start = performance.now();
    input.dispatchEvent(new Event("change"));
    const list = document.querySelector("#pgn-games");
    while (list.options.length < 1000) await new Promise((r) => setTimeout(r, 5));
    return performance.now() - start;
  }, file);
  assert.ok(ms < 1000, `listed in ${ms.toFixed(0)} ms`);
  assert.equal(await page.locator("#move-list .move").count(), 33);
  // game 501 cannot be read, but nothing knows it until it is chosen
  assert.equal(await page.locator("#pgn-games option.unreadable").count(), 0);
  await page.selectOption("#pgn-games", "500");
  await page.waitForSelector("#pgn-games option.unreadable", { state: "attached" });
  assert.match(await page.textContent("#analyse-message"), /Game 501 cannot be read/);
  await page.selectOption("#pgn-games", "999");
  await page.waitForFunction(() => /Round 1000/.test(document.querySelector("#pgn-games").selectedOptions[0].textContent));
  await waitForMoves(page, 33);
  assert.deepEqual(page.errors, []);
});

test("a file opened from the disk is read as UTF-8, or as Latin-1 when it is not UTF-8", async (t) => {
  const page = await openPage(t);
  await page.click("#tab-analyse");
  await page.click("#pgn-box summary");
  const cases = [
    [Buffer.from(game("Carlsbad", "Réti", "Nimzowitsch", "1. Nf3 d5"), "utf8"), "Réti - Nimzowitsch"],
    [Buffer.from(game("Carlsbad", "Réti", "Grünfeld", "1. Nf3 d5"), "latin1"), "Réti - Grünfeld"],
  ];
  for (const [buffer, players] of cases) {
    await page.setInputFiles("#pgn-file", { name: "game.pgn", mimeType: "application/x-chess-pgn", buffer });
    const [white, black] = players.split(" - ");
    await page.waitForFunction((n) => document.querySelector("#name-top").textContent === n, `${black} (Black)`);
    assert.equal(await page.textContent("#name-bottom"), `${white} (White)`);
    assert.equal(await page.locator("#move-list .move").count(), 2);
  }
  assert.deepEqual(page.errors, []);
});
