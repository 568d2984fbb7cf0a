// Playing against the engine in the browser: moves by mouse, the ends of a
// game, the sides and clocks on the right edges of the board, resigning.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { Game } from "#shared/rules.js";
import { START_FEN } from "#shared/position.js";
import { readWithChessops } from "./other-reader.js";
import {
  useBrowser, openPage, fakeServer, clickSquare, drag, squareCentre, movesPlayed, waitForMoves, setFen, startGame, SHOTS,
} from "./e2e-helpers.js";

useBrowser();

test("1.e4 by mouse gets a legal reply from the engine on the board and in the move list", async (t) => {
  const page = await openPage(t);
  await startGame(page, { level: "1400", clock: "5+3" });
  // legal-move hints appear when the pawn is picked up
  await clickSquare(page, "e2");
  await page.waitForSelector('#board .markers [data-square="e4"]');
  await clickSquare(page, "e2"); // put it down again
  await drag(page, "e2", "e4");
  const moves = await waitForMoves(page, 2);
  assert.equal(moves[0].uci, "e2e4");
  assert.equal(moves[0].san, "e4");
  const chess = new Game(START_FEN);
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
  // no score and no variation buttons in a game
  assert.equal(await page.isVisible("#evalbar-text"), false);
  assert.equal(await page.isVisible("#promote"), false);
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
  await startGame(page, { level: "1400", clock: "none", from: "analysis" });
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
  const game = readWithChessops(pgn);
  assert.deepEqual(game.sans, played.map((m) => m.san));
  assert.equal(game.headers.Result, "1-0");
  assert.equal(game.headers.FEN, "k7/8/1K6/8/8/8/8/7R w - - 0 1");
  assert.match(pgn, /\[White "You"\]/);
  assert.match(pgn, /\[Black "Tobrenne Elo 1400"\]/);
  assert.match(pgn, /\[BlackElo "1400"\]/);
  assert.ok(game.position.isCheckmate());
});

test("the levels are the engine's Elo steps and full strength; a level sets the engine's UCI_Elo", async (t) => {
  const page = await openPage(t);
  assert.deepEqual(await page.$$eval("#level option", (o) => o.map((x) => [x.value, x.textContent])),
    [["1400", "Elo 1400"], ["1600", "Elo 1600"], ["1800", "Elo 1800"], ["2000", "Elo 2000"], ["full", "Full strength"]]);
  await page.selectOption("#level", "1400");
  assert.match(await page.textContent("#level-note"), /^Elo 1400, on the scale of Stockfish 15\.1's own UCI_Elo/);
  // what the server writes to the engine, and the depths the engine reports
  const session = page.session;
  const written = [];
  const write = session.engine.write.bind(session.engine);
  session.engine.write = (line) => {
    written.push(line);
    write(line);
  };
  const nodes = [];
  const send = session.send;
  session.send = (m) => {
    if (m.type === "info") nodes.push(m.nodes);
    send(m);
  };
  await startGame(page, { colour: "b", level: "1400", clock: "1+0" });
  assert.equal(await page.textContent("#name-top"), "Tobrenne Elo 1400 (White)");
  await waitForMoves(page, 1);
  const beforeGo = written.slice(0, written.findIndex((l) => l.startsWith("go ")));
  for (const line of ["setoption name UCI_LimitStrength value true", "setoption name UCI_Elo value 1400"]) {
    assert.ok(beforeGo.includes(line), line);
  }
  // the strength limit's node budget at 1400 is a few thousand nodes
  assert.ok(Math.max(...nodes) < 10_000, `nodes: ${nodes}`);

  written.length = 0;
  nodes.length = 0;
  await startGame(page, { colour: "b", level: "full", clock: "1+0" });
  await page.waitForFunction(() => document.querySelectorAll("#move-list .move").length === 1);
  assert.ok(written.includes("setoption name UCI_LimitStrength value false"));
  assert.ok(!written.some((l) => l.includes("UCI_Elo")));
  assert.ok(Math.max(...nodes) > 10_000, `nodes: ${nodes}`);
  assert.deepEqual(page.errors, []);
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

// Where the names and the board stand: the name shown at the bottom, and
// whether the board has White at the bottom (rank 1 below rank 8).
async function sides(page) {
  const e1 = await squareCentre(page, "e1");
  const e8 = await squareCentre(page, "e8");
  return { bottom: await page.textContent("#name-bottom"), top: await page.textContent("#name-top"), whiteBelow: e1.y > e8.y };
}

test("names and clocks stand by their side of the board at once, after New game as Black and after every flip", async (t) => {
  const page = await openPage(t);
  await startGame(page, { colour: "b", level: "1400", clock: "5+3" });
  // before the engine's first move: you are at the bottom, your clock there too
  assert.equal(await page.textContent("#name-bottom"), "You (Black)");
  assert.match(await page.textContent("#name-top"), /^Tobrenne Elo 1400 \(White\)$/);
  assert.equal(await page.getAttribute("#player-bottom", "data-colour"), "b");
  await page.waitForFunction(() => document.querySelector("#board").dataset.orientation === "b");
  await page.waitForFunction(() => document.querySelectorAll("#move-list .move").length === 1);
  await page.waitForSelector("#board[data-position]");
  assert.deepEqual(await sides(page), { bottom: "You (Black)", top: "Tobrenne Elo 1400 (White)", whiteBelow: false });
  // one flip: names follow at once; two quick flips: back where it was
  await page.click("#flip");
  assert.equal(await page.textContent("#name-bottom"), "Tobrenne Elo 1400 (White)");
  await page.waitForTimeout(400);
  assert.deepEqual(await sides(page), { bottom: "Tobrenne Elo 1400 (White)", top: "You (Black)", whiteBelow: true });
  await page.click("#flip");
  await page.click("#flip");
  await page.click("#flip");
  await page.waitForTimeout(600);
  assert.deepEqual(await sides(page), { bottom: "You (Black)", top: "Tobrenne Elo 1400 (White)", whiteBelow: false });
  // clocks: the running one (yours) at the bottom
  await page.waitForSelector("#clock-bottom.running");
  assert.deepEqual(page.errors, []);
});

test("Resign asks first; only a confirmed resignation ends the game", async (t) => {
  const page = await openPage(t);
  await startGame(page, { colour: "w", level: "1400", clock: "none" });
  await page.click("#resign");
  await page.waitForSelector("#resign-confirm:not([hidden])");
  assert.equal(await page.textContent("#result"), "");
  await page.click("#resign-no");
  await page.waitForSelector("#resign-confirm", { state: "hidden" });
  await drag(page, "e2", "e4");
  await waitForMoves(page, 2);
  assert.equal(await page.textContent("#result"), "");
  await page.click("#resign");
  await page.click("#resign-yes");
  assert.equal(await page.textContent("#result"), "White resigns: Black wins (0-1)");
  assert.equal(await page.isDisabled("#resign"), true);
});

test("a page over the connection limit says so and cannot start a game", async (t) => {
  const { app, url } = await fakeServer(t, "normal", { maxConnections: 1 });
  await openPage(t, { url, app });
  const refused = await openPage(t, { url, app, wait: false });
  await refused.waitForSelector("#banner:not([hidden])");
  assert.match(await refused.textContent("#banner-text"), /At most 1 pages may use the engine at once/);
  assert.equal(await refused.textContent("#engine-state"), "no connection");
  for (const id of ["#new-game", "#analyse", "#graph-run"]) assert.equal(await refused.isDisabled(id), true, id);
  assert.equal(await refused.textContent("#turn"), "Choose your side, level and clock, then press New game.");
});

test("New game during a game asks first; the game goes on until the person agrees", async (t) => {
  const page = await openPage(t);
  await startGame(page, { colour: "w", level: "1400", clock: "none" });
  // no move yet: nothing to lose, no question
  await page.click("#new-game");
  assert.equal(await page.isVisible("#new-game-confirm"), false);
  await drag(page, "e2", "e4");
  await waitForMoves(page, 2);
  await page.click("#new-game");
  await page.waitForSelector("#new-game-confirm:not([hidden])");
  assert.equal(await page.locator("#move-list .move").count(), 2);
  await page.click("#new-game-no");
  await page.waitForSelector("#new-game-confirm", { state: "hidden" });
  assert.equal(await page.locator("#move-list .move").count(), 2);
  await page.click("#new-game");
  await page.click("#new-game-yes");
  await page.waitForFunction(() => document.querySelectorAll("#move-list .move").length === 0);
  assert.equal(await page.isVisible("#new-game-confirm"), false);
  // a finished game is left without a question
  await page.click("#resign");
  await page.click("#resign-yes");
  await page.click("#new-game");
  assert.equal(await page.isVisible("#new-game-confirm"), false);
  assert.equal(await page.textContent("#result"), "");
  assert.deepEqual(page.errors, []);
});

test("Take back is offered only where it takes a move of yours back, and not once the game has ended", async (t) => {
  const page = await openPage(t);
  // as Black: the engine's first move is no move of yours
  await startGame(page, { colour: "b", level: "1400", clock: "none" });
  await waitForMoves(page, 1);
  await page.waitForSelector("#engine-state.state-idle");
  assert.equal(await page.isDisabled("#takeback"), true);
  const first = (await movesPlayed(page))[0];
  const reply = first.uci.startsWith("e") ? ["d7", "d5"] : ["e7", "e5"];
  await drag(page, ...reply);
  await waitForMoves(page, 3);
  await page.waitForSelector("#engine-state.state-idle");
  assert.equal(await page.isDisabled("#takeback"), false);
  await page.click("#takeback");
  await page.waitForFunction(() => document.querySelectorAll("#move-list .move").length === 1);
  assert.equal(await page.isDisabled("#takeback"), true);
  assert.deepEqual(page.errors, []);
  // a game ended by mate: nothing to take back (on a page of its own, whose board need not turn round first)
  const mate = await openPage(t);
  await setFen(mate, "k7/8/1K6/8/8/8/8/7R w - - 0 1");
  await startGame(mate, { level: "1400", clock: "none", from: "analysis" });
  await drag(mate, "h1", "h7");
  await waitForMoves(mate, 2);
  await mate.waitForSelector('#board [data-piece="bk"][data-square="b8"]');
  assert.equal(await mate.isDisabled("#takeback"), false);
  await drag(mate, "h7", "h8");
  await mate.waitForFunction(() => /Checkmate/.test(document.querySelector("#result").textContent));
  assert.equal(await mate.isDisabled("#takeback"), true);
  assert.deepEqual(mate.errors, []);
});

test("Analyse during the engine's turn says the game is paused, and the game goes on back in Play", async (t) => {
  const page = await openPage(t);
  await startGame(page, { colour: "b", level: "full", clock: "1+0" });
  await page.waitForSelector("#engine-state.state-thinking");
  await page.click("#tab-analyse");
  await page.waitForSelector("#game-paused:not([hidden])");
  assert.equal(await page.textContent("#game-paused"),
    "Your game against Tobrenne is paused while you analyse, its clocks stopped; back in Play it goes on with Tobrenne's move.");
  await page.waitForSelector("#engine-state.state-stopped, #engine-state.state-idle");
  await page.click("#tab-play");
  await waitForMoves(page, 1);
  // without a game there is nothing to pause
  await page.click("#resign");
  await page.click("#resign-yes");
  await page.click("#tab-analyse");
  assert.equal(await page.isVisible("#game-paused"), false);
  assert.deepEqual(page.errors, []);
});
