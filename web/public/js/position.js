// Positions and moves as both the page and the server understand them. The
// engine and chess.js must agree on every position, so a FEN is normalised
// before either of them sees it: castling rights whose king or rook is not on
// its home square are dropped (chess.js would otherwise allow such castling),
// and chess.js writes the en-passant square only where a capture is possible.
// A Chess960 game is played by chess960.js instead, which takes castling
// rights of any rook file and castling as the king taking its own rook.
// Runs in Node and in the browser (the page maps "chess.js" with an import map).
import { Chess, validateFen } from "chess.js";
import { Chess960 } from "./chess960.js";

export const START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
export const MAX_FEN_LENGTH = 100;
export const MAX_MOVES = 1000;

const UCI_MOVE = /^([a-h][1-8])([a-h][1-8])([qrbn])?$/;

function castlingRightsThatFit(board, rights) {
  const at = (square, piece) => {
    const p = board.get(square);
    return p && p.type === piece[1] && p.color === piece[0];
  };
  let kept = "";
  if (at("e1", "wk")) {
    if (rights.includes("K") && at("h1", "wr")) kept += "K";
    if (rights.includes("Q") && at("a1", "wr")) kept += "Q";
  }
  if (at("e8", "bk")) {
    if (rights.includes("k") && at("h8", "br")) kept += "k";
    if (rights.includes("q") && at("a8", "br")) kept += "q";
  }
  return kept || "-";
}

// A game at `fen` by the rules of standard chess or of Chess960.
export function newChess(fen, chess960 = false) {
  return chess960 ? new Chess960(fen) : new Chess(fen);
}

// Reads a FEN as typed by a person: surrounding blanks are dropped, runs of
// blanks count as one, and missing move counters default to "0 1".
// Returns {fen} (normalised) or {error} (a sentence for the page).
export function checkFen(text, chess960 = false) {
  if (typeof text !== "string") return { error: "The position must be FEN text." };
  if (text.length > MAX_FEN_LENGTH * 2) return { error: "The FEN is too long." };
  const fields = text.trim().split(/\s+/);
  if (fields.length === 4) fields.push("0", "1");
  else if (fields.length === 5) fields.push("1");
  // Many puzzle collections number the first move 0; it is move 1.
  if (fields.length === 6 && fields[5] === "0") fields[5] = "1";
  const fen = fields.join(" ");
  if (fen.length > MAX_FEN_LENGTH) return { error: "The FEN is too long." };
  if (chess960) {
    // chessops checks the kings, the pawns, the side not to move and the
    // castling rights (a right without its rook, or with the king off its
    // first rank, is dropped) and writes the en-passant square only where a
    // capture is possible.
    try {
      return { fen: new Chess960(fen).fen() };
    } catch (e) {
      return { error: e.message };
    }
  }
  const verdict = validateFen(fen);
  if (!verdict.ok) return { error: verdict.error };
  let chess;
  try {
    chess = new Chess(fen);
  } catch (e) {
    return { error: `Invalid FEN: ${e.message}` };
  }
  // The side that has just moved may not be in check.
  const other = fields.slice();
  other[1] = other[1] === "w" ? "b" : "w";
  other[3] = "-";
  try {
    const flipped = new Chess(other.join(" "), { skipValidation: true });
    if (flipped.isCheck()) return { error: "Invalid FEN: the side not to move is in check." };
  } catch {
    return { error: "Invalid FEN." };
  }
  const rights = castlingRightsThatFit(chess, fields[2]);
  const normal = chess.fen().split(" ");
  normal[2] = rights;
  const normalised = normal.join(" ");
  // Loading it again recomputes the en-passant field for the new rights.
  return { fen: new Chess(normalised).fen() };
}

export function parseUciMove(text) {
  const m = typeof text === "string" && UCI_MOVE.exec(text);
  if (!m) return null;
  return m[3] ? { from: m[1], to: m[2], promotion: m[3] } : { from: m[1], to: m[2] };
}

export function uciOf(move) {
  return move.from + move.to + (move.promotion || "");
}

// Plays one move in long algebraic form if it is legal; returns the chess.js
// move or null. chess.js would read "e7e8" as a queen promotion, so a
// promotion must name its piece and a non-promotion must not.
export function playUci(chess, text) {
  const m = parseUciMove(text);
  if (!m) return null;
  const legal = chess.moves({ square: m.from, verbose: true }).find(
    (x) => x.to === m.to && (x.promotion || undefined) === m.promotion);
  if (!legal) return null;
  return chess.move({ from: m.from, to: m.to, promotion: m.promotion });
}

// Sets up FEN plus moves; returns {chess, fen, moves} or {error}.
export function setUp(fenText, moves, chess960 = false) {
  const checked = checkFen(fenText, chess960);
  if (checked.error) return { error: checked.error };
  if (!Array.isArray(moves)) return { error: "The moves must be a list." };
  if (moves.length > MAX_MOVES) return { error: `At most ${MAX_MOVES} moves are allowed.` };
  const chess = newChess(checked.fen, chess960);
  for (let i = 0; i < moves.length; i++) {
    if (!playUci(chess, moves[i])) {
      const shown = typeof moves[i] === "string" ? moves[i].slice(0, 10) : typeof moves[i];
      return { error: `Move ${i + 1} (${shown}) is not legal in its position.` };
    }
  }
  return { chess, fen: checked.fen, moves: moves.slice() };
}

// Converts a line of long algebraic moves to SAN, up to its first move that is
// not legal. Returns the SAN moves.
export function sanLine(fen, line, chess960 = false) {
  const chess = newChess(fen, chess960);
  const out = [];
  for (const m of line) {
    const made = playUci(chess, m);
    if (!made) break;
    out.push(made.san);
  }
  return out;
}

// The engine's score ({cp} or {mate}: moves to mate, negative when the side
// to move is mated), from the side to move's view, turned to White's view.
// A mate already on the board ({mate: 0}) names the winner.
export function whiteView(score, turn) {
  const sign = turn === "w" ? 1 : -1;
  if (score.mate !== undefined) {
    if (score.mate === 0) return { mate: 0, winner: turn === "w" ? "b" : "w" };
    return { mate: score.mate * sign };
  }
  return { cp: score.cp * sign };
}
