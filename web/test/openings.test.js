// Opening names by position from Scid's ECO file (Debian's scid-data).
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { openingBook, parseEco, positionKey, ECO_FILE } from "../lib/openings.js";
import { Game } from "#shared/rules.js";
import { START_FEN } from "#shared/position.js";

const fenAfter = (moves) => {
  const game = new Game(START_FEN);
  for (const m of moves.split(" ").filter(Boolean)) game.move(m);
  return game.fen();
};

test("well-known openings are named by their position, also when reached by another move order",
  { skip: !fs.existsSync(ECO_FILE) && "scid-data is not installed" }, () => {
    const book = JSON.parse(openingBook());
    assert.ok(book.available && book.lines > 10_000, String(book.lines));
    const name = (moves) => book.positions[positionKey(fenAfter(moves))]?.join(" ");
    const cases = [
      ["e4 e5 Nf3 Nc6 Bc4", "C50 Italian Game"],
      ["e4 e5 Nf3 Nc6 Bb5", "C60 Spanish (Ruy Lopez)"],
      ["e4 c5", "B20 Sicilian Defence"],
      ["d4 d5 c4 e6", "D30 Queen's Gambit Declined (QGD)"],
      ["d4 Nf6 c4 e6 Nc3 Bb4", "E20 Nimzo-Indian Defence"],
      // transpositions: the English and Reti orders reach the same positions
      ["c4 e6 Nc3 Nf6 d4 Bb4", "E20 Nimzo-Indian Defence"],
      ["c4 e6 d4 d5", "D30 Queen's Gambit Declined (QGD)"],
      ["Nf3 Nf6 c4 g6 Nc3 Bg7 d4 O-O Bf4 d5", "D92 Gruenfeld: 5.Bf4 O-O"],
    ];
    for (const [moves, expected] of cases) assert.equal(name(moves), expected, moves);
  });

test("the file's format: comments, entries over two lines, lines that cannot be played skipped; no file, no names", () => {
  const text = [
    "# A comment with \"quotes\" and 1.e4 *",
    'A00b "Barnes Opening"  1.f3 *',
    'B20 "Sicilian: Wing Gambit, Marienbad Variation"',
    "  1.e4 c5 2.b4 cxb4 3.a3 d5 4.exd5 Qxd5 5.Bb2 *",
    'C99 "Broken"  1.e4 e5 2.Ke3 *',
    'C20 "Open Game"  1.e4 e5 *',
  ].join("\n");
  const { positions, lines } = parseEco(text);
  assert.equal(lines, 3);
  assert.deepEqual(positions.get(positionKey(fenAfter("f3"))), ["A00", "Barnes Opening"]);
  assert.deepEqual(positions.get(positionKey(fenAfter("e4 c5 b4 cxb4 a3 d5 exd5 Qxd5 Bb2"))),
    ["B20", "Sicilian: Wing Gambit, Marienbad Variation"]);
  const missing = JSON.parse(openingBook(path.join(os.tmpdir(), "no-such-dir", "scid.eco")));
  assert.deepEqual(missing.positions, {});
  assert.equal(missing.available, false);
});
