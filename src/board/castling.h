// Everything the engine knows about castling, in one table: the four rights
// (the bits of castleRights) and, for each castling, where its king and rook
// stand and go, which squares must be empty and which must not be attacked.
// The FEN reader and writer, the maker's rights mask and rook squares, the
// generator and the stored-move test all read it.
#pragma once

#include <array>

#include "board/types.h"

constexpr int WHITE_KING_SIDE = 1;   // "K"
constexpr int WHITE_QUEEN_SIDE = 2;  // "Q"
constexpr int BLACK_KING_SIDE = 4;   // "k"
constexpr int BLACK_QUEEN_SIDE = 8;  // "q"
constexpr int ALL_CASTLING_RIGHTS = 15;

struct Castling {
    int right;    // the castleRights bit it needs
    char letter;  // its letter in a FEN castling field
    int colour;
    int kingFrom, kingTo;
    int rookFrom, rookTo;
    Bitboard mustBeEmpty;  // the squares between king and rook
    // The square the king crosses; neither it nor the king's own square may
    // be attacked. The square the king lands on is left to the legality test
    // after the move, as for every move.
    int kingCrosses;
};

// In FEN order, which is also the order in which the generator appends a
// side's castlings (king side first) and in which the rights' keys are drawn.
constexpr Castling Castlings[4] = {
    {WHITE_KING_SIDE, 'K', WHITE, 4, 6, 7, 5, squareBit(5) | squareBit(6), 5},
    {WHITE_QUEEN_SIDE, 'Q', WHITE, 4, 2, 0, 3, squareBit(1) | squareBit(2) | squareBit(3), 3},
    {BLACK_KING_SIDE, 'k', BLACK, 60, 62, 63, 61, squareBit(61) | squareBit(62), 61},
    {BLACK_QUEEN_SIDE, 'q', BLACK, 60, 58, 56, 59, squareBit(57) | squareBit(58) | squareBit(59), 59},
};

// The castling whose king lands on kingTo (g1, c1, g8 or c8).
constexpr const Castling& castlingTo(int kingTo) {
    return Castlings[(kingTo >> 4 & 2) | ((kingTo & 4) ? 0 : 1)];
}

constexpr std::array<int, 64> castleMaskOfSquares() {
    std::array<int, 64> mask{};
    for (int& m : mask) m = ALL_CASTLING_RIGHTS;
    for (const Castling& castling : Castlings) {
        mask[castling.kingFrom] &= ~castling.right;
        mask[castling.rookFrom] &= ~castling.right;
    }
    return mask;
}

// castleRights &= CastleMask[from] & CastleMask[to] takes away every right
// whose king or rook moves or whose rook is captured.
constexpr std::array<int, 64> CastleMask = castleMaskOfSquares();
