// Attack, check and pseudo-legality tests.
#pragma once

#include "board/board.h"
#include "board/castling.h"
#include "movegen/attacks.h"

// Whether genAllMoves would list move for this board.
bool moveIsPsuedoLegal(const Board& board, Move move);
// Whether move is pseudo-legal and does not leave the mover's king attacked.
// Makes the move on a copy: for the commands, not for the search.
bool moveIsLegal(const Board& board, Move move);

// Whether the other colour attacks sq (with the board's own occupancy). Inline:
// it is the legality test after every move of perft and the searches.
inline bool squareIsAttacked(const Board& board, int colour, int sq) {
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

// Whether the king of colour is not attacked.
inline bool isNotInCheck(const Board& board, int colour) {
    return !squareIsAttacked(board, colour, kingSquare(board, colour));
}

// Whether castling's right is held, the squares its king and rook cross and
// land on are empty (but for the two of them) and the squares its king
// crosses are not attacked: all it needs but its king out of check, which
// the generator tests once for both of a side's castlings.
inline bool castlingPathIsClear(const Board& board, const Castling& castling, Bitboard occupied) {
    if (!(board.castleRights & castling.right) || (occupied & castling.mustBeEmpty)) return false;
    for (Bitboard crossed = castling.kingCrosses; crossed;)
        if (squareIsAttacked(board, castling.colour, popLowestSquare(crossed))) return false;
    return true;
}

// Every piece, of either colour, that attacks sq (with the board's own
// occupancy).
inline Bitboard attackersOf(const Board& board, int sq) {
    const Bitboard occupied = board.colours[WHITE] | board.colours[BLACK];
    const Bitboard queens = board.pieces[QUEEN];
    return (pawnAttacks(BLACK, sq) & board.pieces[PAWN] & board.colours[WHITE]) |
           (pawnAttacks(WHITE, sq) & board.pieces[PAWN] & board.colours[BLACK]) |
           (KnightMap[sq] & board.pieces[KNIGHT]) |
           (bishopAttacks(sq, occupied) & (board.pieces[BISHOP] | queens)) |
           (rookAttacks(sq, occupied) & (board.pieces[ROOK] | queens)) | (KingMap[sq] & board.pieces[KING]);
}
