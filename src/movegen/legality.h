// Attack, check and pseudo-legality tests.
#pragma once

#include "board/board.h"
#include "movegen/attacks.h"

// 1 exactly when genAllMoves would list move for this board.
int moveIsPsuedoLegal(const Board& board, Move move);
// 1 when move is pseudo-legal and does not leave the mover's king attacked.
// Makes the move on a copy: for the commands, not for the search.
int moveIsLegal(const Board& board, Move move);

// 1 if the other colour attacks sq (with the board's own occupancy). Inline:
// it is the legality test after every move of perft and the searches.
inline int squareIsAttacked(const Board& board, int colour, int sq) {
    const Bitboard enemy = board.colours[1 - colour];
    const Bitboard occupied = board.colours[WHITE] | board.colours[BLACK];
    // Sliders off the square's lines are left out before any lookup.
    const Bitboard diagonal = enemy & (board.pieces[BISHOP] | board.pieces[QUEEN]) & BishopRays[sq];
    const Bitboard straight = enemy & (board.pieces[ROOK] | board.pieces[QUEEN]) & RookRays[sq];

    return (pawnAttacks(colour, sq) & enemy & board.pieces[PAWN]) ||
           (KnightMap[sq] & enemy & board.pieces[KNIGHT]) ||
           (diagonal && (bishopAttacks(sq, occupied) & diagonal)) ||
           (straight && (rookAttacks(sq, occupied) & straight)) || (KingMap[sq] & enemy & board.pieces[KING]);
}

// 1 if the king of colour is not attacked.
inline int isNotInCheck(const Board& board, int colour) {
    return !squareIsAttacked(board, colour, kingSquare(board, colour));
}
