// Pawn structure (isolated, stacked, backward, connected and passed pawns)
// and the per-thread cache that spares recomputing it for a pawn placement
// already seen.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "movegen/attacks.h"

// What one pawn placement scores, keyed by the Board's pawnHash.
struct PawnEntry {
    uint64_t key;     // pawnHash of the placement; 0 in a cleared entry
    Bitboard passed;  // passed pawns of both colours
    int32_t mg;       // pawn-structure midgame score, white minus black
    int32_t eg;       // the same for the endgame
};
static_assert(sizeof(PawnEntry) == 24);

// Indexed by the top 16 bits of pawnHash. A cleared table (all zeros) is
// also correct for positions without pawns: pawnHash 0 finds key 0 at
// index 0 with a zero score and no passed pawns.
constexpr int PAWN_TABLE_SIZE = 65536;
struct PawnTable {
    PawnEntry entries[PAWN_TABLE_SIZE];
};
static_assert(sizeof(PawnTable) == 1572864);

void clearPawnTable(PawnTable& pawnTable);

// The pawn-structure entry of the board's pawn placement: found in the table
// when its key matches the whole pawnHash, otherwise computed and stored in
// place of whatever the slot held.
const PawnEntry& evaluatePawns(const Board& board, PawnTable& pawnTable);

// Starts loading the entry of a pawn key into the cache, for an evaluation
// soon to come: the table is larger than a core's own cache.
inline void prefetchPawnEntry(const PawnTable& pawnTable, uint64_t pawnHash) {
    __builtin_prefetch(&pawnTable.entries[pawnHash >> 48]);
}

// The structure score of each colour on its own (score[colour][MG or EG]),
// as evaluatePawns sums it; for the evaluation breakdown. Returns the passed
// pawns of both colours.
Bitboard pawnStructureByColour(const Board& board, int score[2][2]);
