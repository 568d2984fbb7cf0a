// A line of moves from a start position, as the move list and the board
// show it.
import { Chess } from "chess.js";
import { checkFen, playUci, uciOf } from "./position.js";

export class Line {
  constructor(startFen) {
    this.startFen = startFen;
    this.moves = []; // long algebraic
    this.sans = [];
    this.chess = new Chess(startFen); // the position after every move
  }

  get length() {
    return this.moves.length;
  }

  // Plays {from, to, promotion} if it is legal; returns the chess.js move or null.
  push(move) {
    const text = typeof move === "string" ? move : uciOf(move);
    const made = playUci(this.chess, text);
    if (!made) return null;
    this.moves.push(text);
    this.sans.push(made.san);
    return made;
  }

  pop() {
    if (!this.moves.length) return;
    this.chess.undo();
    this.moves.pop();
    this.sans.pop();
  }

  truncate(length) {
    while (this.moves.length > length) this.pop();
  }

  // A new chess.js game at the position after `ply` moves, with the history
  // that leads there (so repetitions count).
  chessAt(ply) {
    const chess = new Chess(this.startFen);
    for (const m of this.moves.slice(0, ply)) playUci(chess, m);
    return chess;
  }

  // The move number and side of the move at index i (0-based).
  numberOf(i) {
    const [, turn, , , , full] = this.startFen.split(" ");
    const plies = i + (turn === "b" ? 1 : 0);
    return { number: Number(full) + Math.floor(plies / 2), white: plies % 2 === 0 };
  }
}

// Why a position ends the game by the rules, or null.
export function gameEnd(chess) {
  if (chess.isCheckmate()) {
    const winner = chess.turn() === "w" ? "b" : "w";
    return { kind: "checkmate", winner, text: "Checkmate" };
  }
  if (chess.isStalemate()) return { kind: "stalemate", winner: null, text: "Draw by stalemate" };
  if (chess.isInsufficientMaterial()) {
    return { kind: "material", winner: null, text: "Draw by insufficient material" };
  }
  if (chess.isThreefoldRepetition()) return { kind: "repetition", winner: null, text: "Draw by threefold repetition" };
  if (chess.isDrawByFiftyMoves()) return { kind: "fifty", winner: null, text: "Draw by the fifty-move rule" };
  return null;
}

// Whether a side has anything that could ever mate (for a flag fall: the
// side whose clock ran out only loses if the other side could still mate).
export function canMate(chess, colour) {
  let minors = 0;
  for (const row of chess.board()) {
    for (const p of row) {
      if (!p || p.color !== colour || p.type === "k") continue;
      if (p.type === "n" || p.type === "b") minors++;
      else return true;
    }
  }
  return minors >= 2;
}

export function resultText(winner) {
  return winner === "w" ? "1-0" : winner === "b" ? "0-1" : "1/2-1/2";
}

// The game as PGN, with the tags a reader expects.
export function toPgn(line, tags) {
  const chess = new Chess(line.startFen);
  for (const m of line.moves) playUci(chess, m);
  const date = new Date();
  const pad = (n) => String(n).padStart(2, "0");
  chess.setHeader("Event", tags.event ?? "Tobrenne web board");
  chess.setHeader("Site", "local");
  chess.setHeader("Date", `${date.getFullYear()}.${pad(date.getMonth() + 1)}.${pad(date.getDate())}`);
  chess.setHeader("Round", "-");
  chess.setHeader("White", tags.white ?? "?");
  chess.setHeader("Black", tags.black ?? "?");
  chess.setHeader("Result", tags.result ?? "*");
  if (tags.timeControl) chess.setHeader("TimeControl", tags.timeControl);
  if (tags.termination) chess.setHeader("Termination", tags.termination);
  return chess.pgn({ maxWidth: 80 }) + "\n";
}

// Reads a PGN: returns a Line of its main line, or {error}.
export function fromPgn(text) {
  const chess = new Chess();
  try {
    chess.loadPgn(text);
  } catch (e) {
    return { error: `The PGN could not be read: ${e.message}` };
  }
  const headers = chess.getHeaders();
  const history = chess.history({ verbose: true });
  const checked = checkFen(history.length ? history[0].before : chess.fen());
  if (checked.error) return { error: `The PGN's start position cannot be used: ${checked.error}` };
  const line = new Line(checked.fen);
  for (const m of history) {
    if (!line.push(uciOf(m))) return { error: `The PGN's move ${m.san} cannot be played.` };
  }
  return { line, headers };
}
