// Attack tables: knight and king maps, pawn attacks by shifts, and magic
// bitboard databases for the sliding pieces.
#pragma once

#include "board/types.h"

#ifdef TOBRENNE_PEXT
#include <immintrin.h>
#endif

extern Bitboard KnightMap[64];
extern Bitboard KingMap[64];

extern Bitboard OccupancyMaskRook[64];
extern Bitboard OccupancyMaskBishop[64];
extern const uint64_t MagicNumberRook[64];
extern const uint64_t MagicNumberBishop[64];
extern const int MagicShiftsRook[64];
extern const int MagicShiftsBishop[64];
extern int MagicRookIndexes[64];
extern int MagicBishopIndexes[64];
// One block per piece kind holding every square's sub-table back to back;
// the lengths follow from the shifts (one index bit per mask bit).
constexpr int ROOK_DATABASE_SIZE = 102400;
constexpr int BISHOP_DATABASE_SIZE = 5248;
extern Bitboard MoveDatabaseRook[ROOK_DATABASE_SIZE];
extern Bitboard MoveDatabaseBishop[BISHOP_DATABASE_SIZE];

// What a rook or bishop on each square sees on an empty board: a slider
// outside these lines cannot attack the square, whatever stands between.
extern Bitboard RookRays[64];
extern Bitboard BishopRays[64];

void initializeAttackTables();

inline Bitboard knightAttacks(int sq) { return KnightMap[sq]; }
inline Bitboard kingAttacks(int sq) { return KingMap[sq]; }

// The squares that the given pawns of colour attack: the masks drop the
// attacks that would wrap from one edge file to the other.
inline Bitboard pawnAttackSet(int colour, Bitboard pawns) {
    return colour == WHITE ? ((pawns << 7) & ~FILE_H) | ((pawns << 9) & ~FILE_A)
                           : ((pawns >> 7) & ~FILE_A) | ((pawns >> 9) & ~FILE_H);
}

// The squares a pawn of colour on sq attacks. A square is attacked by pawns
// of colour c when pawnAttacks(the other colour, square) meets them.
inline Bitboard pawnAttacks(int colour, int sq) { return pawnAttackSet(colour, squareBit(sq)); }

// The index of an occupancy in a square's sub-table, from the square's mask,
// magic and shift. The default build multiplies by the magic; a build for
// processors with a fast parallel bit extract (-DTOBRENNE_PEXT=ON) extracts
// the mask's bits instead, which numbers the subsets as the database build
// enumerates them (the magic and shift then go unused). Both give the same
// attack sets.
inline uint64_t sliderIndex(Bitboard occupied, Bitboard mask, [[maybe_unused]] uint64_t magic,
                            [[maybe_unused]] int shift) {
#ifdef TOBRENNE_PEXT
    return _pext_u64(occupied, mask);
#else
    return ((occupied & mask) * magic) >> shift;
#endif
}

inline uint64_t bishopIndex(int sq, Bitboard occupied) {
    return sliderIndex(occupied, OccupancyMaskBishop[sq], MagicNumberBishop[sq], MagicShiftsBishop[sq]);
}

inline uint64_t rookIndex(int sq, Bitboard occupied) {
    return sliderIndex(occupied, OccupancyMaskRook[sq], MagicNumberRook[sq], MagicShiftsRook[sq]);
}

inline Bitboard bishopAttacks(int sq, Bitboard occupied) {
    return MoveDatabaseBishop[MagicBishopIndexes[sq] + bishopIndex(sq, occupied)];
}

inline Bitboard rookAttacks(int sq, Bitboard occupied) {
    return MoveDatabaseRook[MagicRookIndexes[sq] + rookIndex(sq, occupied)];
}

inline Bitboard queenAttacks(int sq, Bitboard occupied) {
    return bishopAttacks(sq, occupied) | rookAttacks(sq, occupied);
}
