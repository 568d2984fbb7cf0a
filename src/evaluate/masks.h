// File, rank and pawn-structure masks used by the evaluation and by the
// board's en-passant rule.
#pragma once

#include "board/types.h"

extern const Bitboard Ranks[8];
extern const Bitboard Files[8];

extern Bitboard IsolatedPawnMasks[64];
extern Bitboard PassedPawnMasks[2][64];
extern Bitboard OutpostSquareMasks[2][64];
extern Bitboard OutpostRanks[2];
extern Bitboard PawnConnectedMasks[2][64];

void initializeEvalMasks();
