// The rules of chess and of Chess960, by chessops, for the page and the
// server alike. A Game is one position and the moves that led to it, with
// the small interface the rest of the board uses (moves, move, undo,
// history, fen, the ends of a game).
//
// Castling: chessops plays it as the king taking its own rook. A standard
// game writes it as the king's two-square step (e1g1), as an engine without
// UCI_Chess960 reads it; a Chess960 game writes it as king takes rook (e1h1).
// FENs are written with X-FEN castling rights (KQkq for the outermost rook,
// else the rook's file). A standard game keeps only the castling rights of a
// king on e1/e8 with its rook in the corner.
import { Chess as Position, castlingSide } from "chessops/chess";
import { parseFen, makeFen } from "chessops/fen";
import { makeSan, parseSan } from "chessops/san";
import { SquareSet } from "chessops/squareSet";
import { parseSquare, makeSquare, roleToChar, charToRole } from "chessops/util";

const COLOUR = { white: "w", black: "b" };

// chessops's reasons, in words.
const WHY = {
  ERR_FEN: "the FEN cannot be read", ERR_BOARD: "the board cannot be read", ERR_POCKETS: "the board cannot be read",
  ERR_TURN: "the side to move must be w or b", ERR_CASTLING: "the castling rights cannot be read",
  ERR_EP_SQUARE: "the en-passant square cannot be read", ERR_HALFMOVES: "the halfmove clock cannot be read",
  ERR_FULLMOVES: "the move number cannot be read", ERR_EMPTY: "the board is empty",
  ERR_KINGS: "each side needs exactly one king", ERR_PAWNS_ON_BACKRANK: "a pawn stands on the first or last rank",
  ERR_OPPOSITE_CHECK: "the side not to move is in check",
};
const why = (error) => WHY[error.message] ?? String(error.message).toLowerCase();

// The squares of the standard castling rooks, for a king on e1 or e8.
const CORNERS = { w: ["a1", "h1"], b: ["a8", "h8"] };
const KING_HOME = { w: "e1", b: "e8" };

function standardRights(setup) {
  let kept = SquareSet.empty();
  for (const colour of ["w", "b"]) {
    const king = setup.board.get(parseSquare(KING_HOME[colour]));
    if (king?.role !== "king" || COLOUR[king.color] !== colour) continue;
    for (const corner of CORNERS[colour]) {
      const square = parseSquare(corner);
      if (setup.castlingRights.has(square)) kept = kept.with(square);
    }
  }
  return kept;
}

// The castling letters of a FEN that the position does not keep: a right
// whose king or rook is not where castling needs it.
function droppedRights(field, position) {
  if (field === "-") return [];
  const rooks = position.castles.rook;
  return [...new Set(field)].filter((c) => {
    const colour = c === c.toLowerCase() ? "black" : "white";
    const lower = c.toLowerCase();
    if (lower === "k") return rooks[colour].h === undefined;
    if (lower === "q") return rooks[colour].a === undefined;
    const square = parseSquare(`${lower}${colour === "white" ? 1 : 8}`);
    return rooks[colour].a !== square && rooks[colour].h !== square;
  });
}

// Reads a FEN (castling rights in KQkq, Shredder-FEN or X-FEN). Returns
// {position, dropped} (the castling letters left out) or throws an Error
// that says what is wrong.
function readFen(fen, chess960 = false) {
  const setup = parseFen(fen);
  if (setup.isErr) throw new Error(`Invalid FEN: ${why(setup.error)}.`);
  if (!chess960) setup.value.castlingRights = standardRights(setup.value);
  const position = Position.fromSetup(setup.value);
  if (position.isErr) throw new Error(`Invalid FEN: ${why(position.error)}.`);
  return { position: position.value, dropped: droppedRights(fen.split(" ")[2] ?? "-", position.value) };
}

export class Game {
  constructor(fen, { chess960 = false } = {}) {
    this.chess960 = chess960;
    ({ position: this.position, dropped: this.dropped } = readFen(fen, chess960));
    this.played = []; // {position, move}: the position before each move
  }

  fen() {
    return makeFen(this.position.toSetup());
  }

  turn() {
    return COLOUR[this.position.turn];
  }

  get(square) {
    const piece = this.position.board.get(parseSquare(square));
    return piece ? { type: roleToChar(piece.role), color: COLOUR[piece.color] } : undefined;
  }

  board() {
    const rows = [];
    for (let rank = 7; rank >= 0; rank--) {
      const row = [];
      for (let file = 0; file < 8; file++) {
        const square = makeSquare(rank * 8 + file);
        const piece = this.get(square);
        row.push(piece ? { square, ...piece } : null);
      }
      rows.push(row);
    }
    return rows;
  }

  findPiece({ type, color }) {
    return this.board().flat().filter((p) => p && p.type === type && p.color === color).map((p) => p.square);
  }

  // A chessops move of this.position, described for the board: colour,
  // piece, from, to (a standard castling's to is the king's square), long
  // algebraic text and, when asked, SAN.
  describe(move, withSan = true) {
    const piece = this.position.board.get(move.from);
    let to = move.to;
    const side = piece.role === "king" && castlingSide(this.position, move);
    if (side && !this.chess960) to = (move.from & ~7) + (side === "h" ? 6 : 2);
    const out = {
      color: COLOUR[piece.color], piece: roleToChar(piece.role),
      from: makeSquare(move.from), to: makeSquare(to),
    };
    if (withSan) out.san = makeSan(this.position, move);
    if (move.promotion) out.promotion = roleToChar(move.promotion);
    out.lan = out.from + out.to + (out.promotion ?? "");
    return { ...out, move };
  }

  // Every legal move, described.
  legal(withSan = true) {
    const moves = [];
    for (const [from, dests] of this.position.allDests()) {
      const pawn = this.position.board.get(from).role === "pawn";
      for (const to of dests) {
        const last = to >> 3 === 0 || to >> 3 === 7;
        if (pawn && last) {
          for (const promotion of ["queen", "rook", "bishop", "knight"]) {
            moves.push(this.describe({ from, to, promotion }, withSan));
          }
        } else {
          moves.push(this.describe({ from, to }, withSan));
        }
      }
    }
    return moves;
  }

  // The legal moves (of the piece on `square`), as SAN or described
  // (without SAN when withSan is false).
  moves({ square, verbose = false, withSan = true } = {}) {
    if (square !== undefined && parseSquare(square) === undefined) return [];
    const found = this.legal(!verbose || withSan).filter((m) => square === undefined || m.from === square)
      .map(({ move, ...m }) => m);
    return verbose ? found : found.map((m) => m.san);
  }

  // The chessops move for {from, to, promotion} (castling as in describe),
  // or null when it is not legal.
  find({ from, to, promotion }) {
    const move = { from: parseSquare(from ?? ""), to: parseSquare(to ?? "") };
    if (move.from === undefined || move.to === undefined) return null;
    const piece = this.position.board.get(move.from);
    if (!piece || piece.color !== this.position.turn) return null;
    if (promotion !== undefined) {
      move.promotion = charToRole(String(promotion));
      if (!["queen", "rook", "bishop", "knight"].includes(move.promotion)) return null;
    }
    if (piece.role === "king" && !this.chess960 && Math.abs(move.to - move.from) === 2) {
      // a standard castling, written as the king's step
      const side = castlingSide(this.position, move);
      const rook = this.position.castles.rook[this.position.turn][side];
      if (rook === undefined) return null;
      move.to = rook;
    } else if (piece.role === "king" && !this.chess960 && castlingSide(this.position, move)) {
      return null; // the king onto its rook is no move in a standard game
    }
    const last = move.to >> 3 === 0 || move.to >> 3 === 7;
    if ((piece.role === "pawn" && last) !== (move.promotion !== undefined)) return null;
    return this.position.dests(move.from).has(move.to) ? move : null;
  }

  // Plays a move {from, to, promotion} (castling as in describe) or a SAN;
  // returns the move described, or throws when it is not legal.
  move(move) {
    const chosen = typeof move === "string" ? parseSan(this.position, move) : this.find(move);
    if (!chosen) throw new Error(`Illegal move: ${JSON.stringify(move)}`);
    const { move: _, ...made } = this.describe(chosen);
    this.played.push({ position: this.position.clone(), move: made });
    this.position.play(chosen);
    return made;
  }

  undo() {
    const last = this.played.pop();
    if (!last) return null;
    this.position = last.position;
    return last.move;
  }

  history({ verbose = false } = {}) {
    const moves = this.played.map((p) => p.move);
    return verbose ? moves : moves.map((m) => m.san);
  }

  isCheck() {
    return this.position.isCheck();
  }

  isCheckmate() {
    return this.position.isCheckmate();
  }

  isStalemate() {
    return this.position.isStalemate();
  }

  isInsufficientMaterial() {
    return this.position.isInsufficientMaterial();
  }

  isDrawByFiftyMoves() {
    return this.position.halfmoves >= 100 && !this.isCheckmate();
  }

  // The same pieces, side to move, castling rights and en-passant capture a
  // third time.
  isThreefoldRepetition() {
    const key = (position) => makeFen(position.toSetup()).split(" ").slice(0, 4).join(" ");
    const now = key(this.position);
    return this.played.filter((p) => key(p.position) === now).length >= 2;
  }

  isGameOver() {
    return this.isCheckmate() || this.isStalemate() || this.isInsufficientMaterial() || this.isThreefoldRepetition()
      || this.isDrawByFiftyMoves();
  }
}
