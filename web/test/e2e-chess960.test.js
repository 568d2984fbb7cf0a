// Chess960 games in the browser, with the engine: a numbered start position,
// castling by moving the king onto its rook, the engine told the rules, and
// its own castling shown as castling.
import { test } from "node:test";
import assert from "node:assert/strict";
import {
  useBrowser, openPage, clickSquare, drag, waitForMoves, startGame, loadPgn,
} from "./e2e-helpers.js";

useBrowser();

// Number 517 is RNBBQKNR: after Ng1-f3 the king on f1 can castle with the
// rook on h1, ending on g1 with the rook on f1.
const N517 = "rnbbqknr/pppppppp/8/8/8/8/PPPPPPPP/RNBBQKNR w KQkq - 0 1";

async function startChess960(page, number, options) {
  await page.selectOption("#start-from", "chess960");
  await page.fill("#chess960-number", number);
  await startGame(page, { ...options, from: "chess960" });
}

const pieceAt = (page, piece, square) => page.waitForSelector(`#board [data-piece="${piece}"][data-square="${square}"]`);

test("a numbered Chess960 game: the page castles king onto rook, and the engine plays on by the same rules", async (t) => {
  const page = await openPage(t);
  const written = [];
  const engine = page.session.engine;
  const write = engine.write.bind(engine);
  engine.write = (line) => {
    written.push(line);
    write(line);
  };
  await startChess960(page, "960", { colour: "w", level: "1400", clock: "5+3" });
  assert.match(await page.textContent("#play-message"), /numbered 0 to 959/);
  await startChess960(page, "517", { colour: "w", level: "1400", clock: "5+3" });
  assert.match(await page.textContent("#play-message"), /^Chess960 position 517\./);
  await pieceAt(page, "wq", "e1");
  await pieceAt(page, "wb", "d1");
  await drag(page, "g1", "f3");
  await waitForMoves(page, 2);
  // the king's legal moves include its rook's square; a click there castles
  await clickSquare(page, "f1");
  await page.waitForSelector('#board .markers [data-square="h1"]');
  await clickSquare(page, "h1");
  const moves = await waitForMoves(page, 4);
  assert.deepEqual(moves.slice(2, 3), [{ uci: "f1h1", san: "O-O" }]);
  await pieceAt(page, "wk", "g1");
  await pieceAt(page, "wr", "f1");
  await page.waitForSelector("#engine-state.state-idle");
  const positions = written.filter((l) => l.startsWith("position "));
  assert.equal(positions.at(-1), `position fen ${N517} moves ${moves.slice(0, 3).map((m) => m.uci).join(" ")}`);
  assert.ok(written.filter((l) => l.startsWith("setoption name UCI_Chess960")).every((l) => l.endsWith("true")));
  // a reload keeps the game by its rules, and it goes on
  await page.reload();
  await page.waitForSelector("#engine-state.state-idle");
  assert.deepEqual(await waitForMoves(page, 4), moves);
  await pieceAt(page, "wr", "f1");
  await drag(page, "b1", "c3");
  await waitForMoves(page, 6);
  // the game is a Chess960 game in its PGN, and in Analyse
  await page.click("#to-analysis");
  await waitForMoves(page, 6);
  assert.equal(await page.locator('#move-list .move[data-uci="f1h1"]').textContent(), "O-O");
  // and a reload in Analyse finds the shown position in the Chess960 analysis
  await page.keyboard.press("ArrowLeft");
  await page.waitForSelector('#move-list .move.current[data-ply="5"]');
  await page.reload();
  await page.waitForSelector("#engine-state.state-idle");
  await page.waitForSelector('#move-list .move.current[data-ply="5"]');
  assert.equal(await page.locator("#move-list .move").count(), 6);
  assert.deepEqual(page.errors, []);
});

test("the engine's own castling, king takes rook, is drawn as castling", async (t) => {
  // Black's only legal move is to castle: the king stays on g8, the rook goes to f8.
  const page = await openPage(t);
  await loadPgn(page, '[Variant "Chess960"]\n[SetUp "1"]\n[FEN "6kr/7p/7P/8/8/8/8/K4R2 b k - 0 1"]\n\n*');
  await pieceAt(page, "br", "h8");
  await startGame(page, { colour: "w", level: "1400", clock: "none", from: "analysis" });
  const moves = await waitForMoves(page, 1);
  assert.deepEqual(moves, [{ uci: "g8h8", san: "O-O" }]);
  await pieceAt(page, "bk", "g8");
  await pieceAt(page, "br", "f8");
  assert.equal(await page.locator('#board [data-square="h8"][data-piece]').count(), 0);
  assert.deepEqual(page.errors, []);
});

test("a Chess960 FEN in Analyse: Shredder-FEN and X-FEN with the Chess960 box, dropped castling rights said", async (t) => {
  const page = await openPage(t);
  const setFen960 = async (fen, chess960) => {
    await page.click("#tab-analyse");
    await page.setChecked("#fen-chess960", chess960);
    await page.fill("#fen-input", fen);
    await page.click("#fen-set");
  };
  // Shredder-FEN: the rook files; the position is written back as X-FEN
  await setFen960("rnbbqknr/pppppppp/8/8/8/8/PPPPPPPP/RNBBQK1R w HAha - 0 1", true);
  await page.waitForFunction(() => document.querySelector("#fen-input").value.includes(" w KQkq "));
  assert.equal(await page.textContent("#analyse-message"), "");
  await clickSquare(page, "f1");
  await clickSquare(page, "h1");
  assert.deepEqual((await waitForMoves(page, 1)).map((m) => [m.uci, m.san]), [["f1h1", "O-O"]]);
  // the arrow keys step through the moves also with the box in focus
  await page.focus("#fen-chess960");
  await page.keyboard.press("ArrowLeft");
  await page.waitForFunction(() => !document.querySelector("#move-list .move.current"));
  await page.keyboard.press("ArrowRight");
  await page.waitForSelector("#move-list .move.current");
  await pieceAt(page, "wk", "g1");
  await pieceAt(page, "wr", "f1");
  assert.equal(await page.isChecked("#fen-chess960"), true);
  // the engine analyses it by Chess960's rules
  await page.click("#analyse");
  await page.waitForSelector("#analysis-lines li");
  await page.click("#stop");
  // X-FEN with a right whose rook has gone: the right is dropped, and said
  await setFen960("rnbbqknr/pppppppp/8/8/8/8/PPPPPPPP/1NBBQK1R w KQkq - 0 1", true);
  await page.waitForFunction(() => document.querySelector("#fen-input").value.includes(" w Kkq "));
  assert.equal(await page.textContent("#analyse-message"),
    "Castling right Q dropped: castling needs the king on its first rank with a rook beside it.");
  // the same Shredder-FEN read by the standard rules keeps no castling, and says so
  await setFen960("rnbbqknr/pppppppp/8/8/8/8/PPPPPPPP/RNBBQK1R w HAha - 0 1", false);
  await page.waitForFunction(() => document.querySelector("#fen-input").value.includes(" w - "));
  assert.equal(await page.textContent("#analyse-message"), "Castling rights H, A, h, a dropped: castling needs the king "
    + "on e1/e8 with its rook in the corner (for Chess960 castling, tick Chess960).");
  // and a reload keeps the Chess960 position by its rules
  await setFen960("rnbbqknr/pppppppp/8/8/8/8/PPPPPPPP/RNBBQK1R w HAha - 0 1", true);
  await page.waitForFunction(() => /variant=chess960/.test(location.search));
  await page.reload();
  await page.waitForSelector("#engine-state.state-idle");
  assert.equal(await page.isChecked("#fen-chess960"), true);
  await clickSquare(page, "f1");
  await clickSquare(page, "h1");
  assert.deepEqual((await waitForMoves(page, 1)).map((m) => m.san), ["O-O"]);
  assert.deepEqual(page.errors, []);
});
