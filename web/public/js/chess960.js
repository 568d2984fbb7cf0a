// Chess960 games. chess.js knows only the standard castling, so a Chess960
// game is played by chessops, behind the part of chess.js's interface that
// the board and the server use (moves, move, undo, history, fen, game ends).
// Castling is written as the king taking its own rook ("e1h1", "b1a1"), as
// chessops and the engine with UCI_Chess960 write it; FENs are written with
// X-FEN castling rights (KQkq for the outermost rook, else the rook's file).
// Runs in Node and in the browser (the page maps the modules with an import map).
import { Chess as Position } from "chessops/chess";
import { parseFen, makeFen } from "chessops/fen";
import { makeSan, parseSan } from "chessops/san";
import { parseSquare, makeSquare, roleToChar, charToRole } from "chessops/util";

export const POSITIONS = 960;

// The start position of number n (0 to 959) in the usual numbering, in which
// 518 is the standard start: the light-squared bishop, the dark-squared
// bishop, the queen and the knights are placed in turn on the squares left
// free, and rook, king, rook take the last three.
export function startFen(n) {
  if (!Number.isSafeInteger(n) || n < 0 || n >= POSITIONS) throw new RangeError("a Chess960 position is 0 to 959");
  const rank = new Array(8).fill(null);
  rank[2 * (n % 4) + 1] = "b";
  n = Math.floor(n / 4);
  rank[2 * (n % 4)] = "b";
  n = Math.floor(n / 4);
  const free = () => rank.flatMap((p, i) => (p ? [] : [i]));
  rank[free()[n % 6]] = "q";
  n = Math.floor(n / 6);
  const KNIGHTS = [[0, 1], [0, 2], [0, 3], [0, 4], [1, 2], [1, 3], [1, 4], [2, 3], [2, 4], [3, 4]];
  const squares = free();
  for (const k of KNIGHTS[n]) rank[squares[k]] = "n";
  free().forEach((square, i) => {
    rank[square] = "rkr"[i];
  });
  const black = rank.join("");
  return `${black}/pppppppp/8/8/8/8/PPPPPPPP/${black.toUpperCase()} w KQkq - 0 1`;
}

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

// Reads a FEN (castling rights in KQkq, Shredder-FEN or X-FEN); returns the
// chessops position or throws an Error that says what is wrong.
function readFen(fen) {
  const setup = parseFen(fen);
  if (setup.isErr) throw new Error(`Invalid FEN: ${why(setup.error)}.`);
  const position = Position.fromSetup(setup.value);
  if (position.isErr) throw new Error(`Invalid FEN: ${why(position.error)}.`);
  return position.value;
}

export class Chess960 {
  constructor(fen) {
    this.position = readFen(fen);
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

  // A move as chess.js describes it, made in this.position.
  describe(move) {
    const piece = this.position.board.get(move.from);
    const out = {
      color: COLOUR[piece.color], piece: roleToChar(piece.role),
      from: makeSquare(move.from), to: makeSquare(move.to), san: makeSan(this.position, move),
    };
    if (move.promotion) out.promotion = roleToChar(move.promotion);
    out.lan = out.from + out.to + (out.promotion ?? "");
    return out;
  }

  legal() {
    const moves = [];
    for (const [from, dests] of this.position.allDests()) {
      const pawn = this.position.board.get(from).role === "pawn";
      for (const to of dests) {
        const last = to >> 3 === 0 || to >> 3 === 7;
        if (pawn && last) for (const promotion of ["queen", "rook", "bishop", "knight"]) moves.push({ from, to, promotion });
        else moves.push({ from, to });
      }
    }
    return moves;
  }

  moves({ square, verbose = false } = {}) {
    const from = square === undefined ? undefined : parseSquare(square);
    if (square !== undefined && from === undefined) return [];
    const found = this.legal().filter((m) => from === undefined || m.from === from).map((m) => this.describe(m));
    return verbose ? found : found.map((m) => m.san);
  }

  // A move {from, to, promotion} (castling as the king onto its rook) or a
  // SAN; returns the chess.js-like move, or throws when it is not legal.
  move(move) {
    let chosen;
    if (typeof move === "string") {
      chosen = parseSan(this.position, move);
    } else {
      const promotion = move.promotion ? charToRole(move.promotion) : undefined;
      chosen = this.legal().find((m) => makeSquare(m.from) === move.from && makeSquare(m.to) === move.to
        && m.promotion === promotion);
    }
    if (!chosen || !this.position.isLegal(chosen)) throw new Error(`Illegal move: ${JSON.stringify(move)}`);
    const made = this.describe(chosen);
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
