// Telling whether a quiet move gives check without making it, for the moves
// that late move pruning skips unless they give check.
#pragma once

#include "board/board.h"
#include "movegen/attacks.h"
#include "movegen/legality.h"

// For a quiet move other than castling (a pawn push or a piece move to an
// empty square): whether the other king is attacked once it is made. Either
// the moved piece attacks the king from its new square, or a slider of the
// mover does through the square the piece left (no other line can open).
inline bool quietMoveGivesCheck(const Board& board, Move move) {
    const int us = board.turn, from = moveFrom(move), to = moveTo(move);
    const int king = kingSquare(board, 1 - us);
    const Bitboard kingBit = squareBit(king);
    const Bitboard occupied = (board.colours[WHITE] | board.colours[BLACK]) ^ squareBit(from) ^ squareBit(to);
    switch (pieceType(board.squares[from])) {
        case PAWN:
            if (pawnAttacks(us, to) & kingBit) return true;
            break;
        case KNIGHT:
            if (knightAttacks(to) & kingBit) return true;
            break;
        // A slider off the king's lines cannot attack it, whatever stands
        // between: most moves are told without a lookup.
        case BISHOP:
            if ((BishopRays[king] & squareBit(to)) && (bishopAttacks(to, occupied) & kingBit)) return true;
            break;
        case ROOK:
            if ((RookRays[king] & squareBit(to)) && (rookAttacks(to, occupied) & kingBit)) return true;
            break;
        case QUEEN:
            if (((BishopRays[king] | RookRays[king]) & squareBit(to)) &&
                (queenAttacks(to, occupied) & kingBit))
                return true;
            break;
        default:  // a king next to the other one: illegal, but attacking it
            if (kingAttacks(to) & kingBit) return true;
            break;
    }
    if (!((BishopRays[king] | RookRays[king]) & squareBit(from))) return false;
    const Bitboard ours = board.colours[us] & ~squareBit(from);
    const Bitboard diagonal = ours & (board.pieces[BISHOP] | board.pieces[QUEEN]);
    const Bitboard straight = ours & (board.pieces[ROOK] | board.pieces[QUEEN]);
    return (bishopAttacks(king, occupied) & diagonal) || (rookAttacks(king, occupied) & straight);
}
