// Positions and moves as both the page and the server understand them: a
// FEN as a person types it, checked and written back the one way the
// engine reads it; moves in long algebraic form; scores from White's side.
import { Game } from "./rules.js";

export const START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
export const MAX_FEN_LENGTH = 100;
export const MAX_MOVES = 1000;

const UCI_MOVE = /^([a-h][1-8])([a-h][1-8])([qrbn])?$/;

// A game at `fen` by the rules of standard chess or of Chess960.
export function newChess(fen, chess960 = false) {
  return new Game(fen, { chess960 });
}

// Reads a FEN as typed by a person: surrounding blanks are dropped, runs of
// blanks count as one, and missing move counters default to "0 1"; a move
// number of 0, as many puzzle collections write it, is move 1. Castling
// rights may be KQkq, Shredder-FEN (rook files) or X-FEN.
// Returns {fen, dropped} (the normalised FEN, and the castling letters it
// left out because their king or rook is not where castling needs it) or
// {error} (a sentence for the page).
export function checkFen(text, chess960 = false) {
  if (typeof text !== "string") return { error: "The position must be FEN text." };
  if (text.length > MAX_FEN_LENGTH * 2) return { error: "The FEN is too long." };
  const fields = text.trim().split(/\s+/);
  if (fields.length === 4) fields.push("0", "1");
  else if (fields.length === 5) fields.push("1");
  if (fields.length === 6 && fields[5] === "0") fields[5] = "1";
  if (fields.length !== 6) return { error: "Invalid FEN: a FEN has six fields (four at least)." };
  const fen = fields.join(" ");
  if (fen.length > MAX_FEN_LENGTH) return { error: "The FEN is too long." };
  try {
    const game = new Game(fen, { chess960 });
    return { fen: game.fen(), dropped: game.dropped };
  } catch (e) {
    return { error: e.message };
  }
}

// The sentence that says which castling rights a FEN lost, or "".
export function droppedText(dropped, chess960 = false) {
  if (!dropped?.length) return "";
  const rights = dropped.join(", ");
  const where = chess960 ? "the king on its first rank with a rook beside it"
    : "the king on e1/e8 with its rook in the corner (for Chess960 castling, tick Chess960)";
  return `Castling right${dropped.length > 1 ? "s" : ""} ${rights} dropped: castling needs ${where}.`;
}

export function parseUciMove(text) {
  const m = typeof text === "string" && UCI_MOVE.exec(text);
  if (!m) return null;
  return m[3] ? { from: m[1], to: m[2], promotion: m[3] } : { from: m[1], to: m[2] };
}

export function uciOf(move) {
  return move.from + move.to + (move.promotion || "");
}

// Plays one move in long algebraic form if it is legal; returns the move
// or null. A promotion must name its piece and a non-promotion must not.
export function playUci(chess, text) {
  const m = parseUciMove(text);
  if (!m) return null;
  try {
    return chess.move(m);
  } catch {
    return null;
  }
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
  const white = { cp: score.cp * sign };
  // An endgame table's verdict ("win", "loss", "draw") turns with the score.
  if (score.tb) white.tb = sign > 0 || score.tb === "draw" ? score.tb : score.tb === "win" ? "loss" : "win";
  return white;
}
