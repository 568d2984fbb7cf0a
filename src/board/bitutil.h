// Bit utilities: counting set bits and walking a set lowest square first.
#pragma once

#include <bit>
#include <cstdint>

#include "board/types.h"

// Number of set bits of every 16-bit value. Nothing in the engine reads it:
// countSetBits below uses the processor's instruction (std::popcount, the
// same result). It is kept as the start-up's bit-count table, built right
// after the attack tables, and a unit test checks it.
extern uint8_t BitCounts[65536];
void initializeBitCounts();

inline int countSetBits(Bitboard b) { return std::popcount(b); }
inline int lowestSquare(Bitboard b) { return std::countr_zero(b); }
inline int popLowestSquare(Bitboard& b) {
    int sq = std::countr_zero(b);
    b &= b - 1;
    return sq;
}
inline bool several(Bitboard b) { return (b & (b - 1)) != 0; }

// The squares left and right of sq on its rank (one on the edge files).
constexpr Bitboard squaresBeside(int sq) {
    return ((squareBit(sq) << 1) & ~FILE_A) | ((squareBit(sq) >> 1) & ~FILE_H);
}
