/*
 * Fills the lookup tables behind the inline attack functions, so that a slider lookup at run time
 * is an index computation and one array read. Knight and king targets come from fixed offsets;
 * rook and bishop attacks are worked out ray by ray for every subset of blockers and stored. The
 * tables are plain globals that hold zeros until initializeAttackTables has run, so it must come
 * before any lookup.
 */
#include "movegen/attacks.h"

#include <cstddef>
#include <vector>

#include "board/bitutil.h"
#include "movegen/slider_rays.h"

Bitboard KnightMap[64];
Bitboard KingMap[64];
Bitboard OccupancyMaskRook[64];
Bitboard OccupancyMaskBishop[64];
int MagicRookIndexes[64];
int MagicBishopIndexes[64];
Bitboard MoveDatabaseRook[ROOK_DATABASE_SIZE];
Bitboard MoveDatabaseBishop[BISHOP_DATABASE_SIZE];
Bitboard RookRays[64];
Bitboard BishopRays[64];

namespace {

// File and rank are checked apart because a bare square number would wrap: from h1 the offset {1,
// 2} gives file 8, which is dropped instead of landing on a4.
Bitboard jumpTargets(int sq, const int (*offsets)[2], int count) {
    Bitboard targets = 0;
    for (int i = 0; i < count; i++) {
        int file = fileOf(sq) + offsets[i][0], rank = rankOf(sq) + offsets[i][1];
        if (file >= 0 && file < 8 && rank >= 0 && rank < 8) targets |= squareBit(makeSquare(file, rank));
    }
    return targets;
}

// Fills one piece kind's database: every subset of each square's mask,
// enumerated lowest mask square first, stored at its index (index(square,
// subset), the magic one or the extracted bits).
void buildDatabase(Bitboard* database, const int* indexes, const Bitboard* masks,
                   uint64_t (*index)(int, Bitboard), Bitboard (*rays)(int, Bitboard)) {
    std::vector<Bitboard> variations;  // scratch, gone when the build ends
    for (int sq = 0; sq < 64; sq++) {
        int bits = countSetBits(masks[sq]);
        variations.assign(std::size_t(1) << bits, 0);
        for (std::size_t i = 0; i < variations.size(); i++) {
            Bitboard rest = masks[sq];
            for (int j = 0; rest; j++) {
                const int maskSquare = popLowestSquare(rest);
                // Bit j of i selects the j-th lowest mask square, so i = 5 takes the first and
                // third.
                if (i & (std::size_t(1) << j)) variations[i] |= squareBit(maskSquare);
            }
        }
        // Subsets that share a magic index overwrite each other, so they must have equal attack
        // sets.
        for (Bitboard subset : variations) database[indexes[sq] + index(sq, subset)] = rays(sq, subset);
    }
}

}  // namespace

void initializeAttackTables() {
    const int knightOffsets[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
    const int kingOffsets[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    for (int sq = 0; sq < 64; sq++) {
        KnightMap[sq] = jumpTargets(sq, knightOffsets, 8);
        KingMap[sq] = jumpTargets(sq, kingOffsets, 8);
    }

    int rookTotal = 0, bishopTotal = 0;
    for (int sq = 0; sq < 64; sq++) {
        MagicRookIndexes[sq] = rookTotal;
        // A shift of 52 reserves 1 << 12 = 4096 entries. The shifts size the sub-tables in the
        // bit-extract build too.
        rookTotal += 1 << (64 - MagicShiftsRook[sq]);
    }
    for (int sq = 0; sq < 64; sq++) {
        MagicBishopIndexes[sq] = bishopTotal;
        bishopTotal += 1 << (64 - MagicShiftsBishop[sq]);
    }

    for (int sq = 0; sq < 64; sq++) {
        OccupancyMaskRook[sq] = rookOccupancyMask(sq);
        OccupancyMaskBishop[sq] = bishopOccupancyMask(sq);
        RookRays[sq] = rookRays(sq, 0);
        BishopRays[sq] = bishopRays(sq, 0);
    }

    // Needs the start indexes and masks from above: rookIndex and bishopIndex read the global
    // masks.
    buildDatabase(MoveDatabaseRook, MagicRookIndexes, OccupancyMaskRook, rookIndex, rookRays);
    buildDatabase(MoveDatabaseBishop, MagicBishopIndexes, OccupancyMaskBishop, bishopIndex, bishopRays);
}
