// Slow ray walking for sliding pieces: used only to build the magic
// databases (and by the tool that searched for the multipliers).
#pragma once

#include "board/types.h"

inline Bitboard slidingAttacks(int sq, Bitboard occupied, const int (*directions)[2]) {
    Bitboard attacks = 0;
    for (int d = 0; d < 4; d++) {
        int file = fileOf(sq) + directions[d][0], rank = rankOf(sq) + directions[d][1];
        while (file >= 0 && file < 8 && rank >= 0 && rank < 8) {
            int target = makeSquare(file, rank);
            attacks |= squareBit(target);
            if (occupied & squareBit(target)) break;
            file += directions[d][0];
            rank += directions[d][1];
        }
    }
    return attacks;
}

constexpr int RookDirections[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
constexpr int BishopDirections[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

inline Bitboard rookRays(int sq, Bitboard occupied) { return slidingAttacks(sq, occupied, RookDirections); }
inline Bitboard bishopRays(int sq, Bitboard occupied) {
    return slidingAttacks(sq, occupied, BishopDirections);
}

// The relevant occupancy: the rays without their last square, since a piece
// on the board edge never hides anything behind it.
inline Bitboard rookOccupancyMask(int sq) {
    Bitboard mask = 0;
    const int file = fileOf(sq), rank = rankOf(sq);
    for (int r = rank + 1; r < 7; r++) mask |= squareBit(makeSquare(file, r));
    for (int r = rank - 1; r > 0; r--) mask |= squareBit(makeSquare(file, r));
    for (int f = file + 1; f < 7; f++) mask |= squareBit(makeSquare(f, rank));
    for (int f = file - 1; f > 0; f--) mask |= squareBit(makeSquare(f, rank));
    return mask;
}

inline Bitboard bishopOccupancyMask(int sq) {
    constexpr Bitboard ring = FILE_A | FILE_H | RANK_1 | RANK_8;
    return bishopRays(sq, 0) & ~ring;
}
