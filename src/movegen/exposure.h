// Which moves can leave the mover's own king attacked, so that perft and
// the searches test only those after making them.
#pragma once

#include "board/board.h"
#include "movegen/attacks.h"
#include "movegen/legality.h"

// For a side that is not in check, a move can expose its king only if it
// moves the king, takes en passant (which empties two squares), or leaves a
// line from the king on which an enemy slider of that line's kind stands.
// The squares returned are those from which a move must be tested: the
// king's own square and every line of the king that holds such a slider
// (the whole of its diagonals or of its files and ranks, a cheap superset).
inline Bitboard exposingSquares(const Board& board) {
    const int us = board.turn, king = kingSquare(board, us);
    const Bitboard enemy = board.colours[1 - us];
    Bitboard squares = squareBit(king);
    if (enemy & (board.pieces[BISHOP] | board.pieces[QUEEN]) & BishopRays[king]) squares |= BishopRays[king];
    if (enemy & (board.pieces[ROOK] | board.pieces[QUEEN]) & RookRays[king]) squares |= RookRays[king];
    return squares;
}

// Whether move, made by a side that is not in check, needs the test.
inline bool mayExposeKing(Bitboard exposing, Move move) {
    return (exposing & squareBit(moveFrom(move))) || moveType(move) == ENPASS_MOVE;
}
