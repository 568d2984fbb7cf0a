// Opening names by position, from the ECO file of Debian's scid-data
// package. Each entry of that file is a code, a quoted name and the moves
// that lead to it, ended by "*" ('C50a "Italian Game"  1.e4 e5 2.Nf3 Nc6
// 3.Bc4 *'); "#" starts a comment line. Positions are keyed by their FEN
// without the move counters, so an opening reached by another order of
// moves is found too. The file is read once; without it there are no names.
import fs from "node:fs";
import { Chess } from "chessops/chess";
import { makeFen } from "chessops/fen";
import { parseSan } from "chessops/san";

export const ECO_FILE = "/usr/share/scid/data/scid.eco";

export const positionKey = (fen) => fen.split(" ").slice(0, 4).join(" ");

const ENTRY = /([A-E]\d\d[a-z]?\d?)\s+"([^"]*)"\s+([^*"]*)\*/g;

// Returns {positions: Map(key -> [eco, name]), lines} from the file's text;
// an entry whose moves cannot be played is skipped. The first entry of a
// position names it.
export function parseEco(text) {
  const body = text.split("\n").filter((l) => !l.trimStart().startsWith("#")).join("\n");
  const positions = new Map();
  let lines = 0;
  for (const [, code, name, moves] of body.matchAll(ENTRY)) {
    const pos = Chess.default();
    let ok = true;
    for (const word of moves.split(/\s+/)) {
      const san = word.replace(/^\d+\.+/, "");
      if (!san) continue;
      const move = parseSan(pos, san);
      if (!move) {
        ok = false;
        break;
      }
      pos.play(move);
    }
    if (!ok) continue;
    lines++;
    const key = positionKey(makeFen(pos.toSetup()));
    if (!positions.has(key)) positions.set(key, [code.slice(0, 3), name]);
  }
  return { positions, lines };
}

const texts = new Map();
const books = new Map();

// Reads `file` once per process (the server does so as it starts); null
// when it cannot be read.
export function readEcoFile(file = ECO_FILE) {
  if (!texts.has(file)) {
    let text = null;
    try {
      text = fs.readFileSync(file, "utf8");
    } catch {
      // no names
    }
    texts.set(file, text);
  }
  return texts.get(file);
}

// The names of `file` as the page receives them, as JSON text: {available,
// lines, positions: {key: [eco, name]}}. Parsed once, when first asked
// for (it takes most of a second).
export function openingBook(file = ECO_FILE) {
  if (!books.has(file)) {
    const text = readEcoFile(file);
    const { positions, lines } = text === null ? { positions: new Map(), lines: 0 } : parseEco(text);
    books.set(file, JSON.stringify({ available: positions.size > 0, lines, positions: Object.fromEntries(positions) }));
  }
  return books.get(file);
}
