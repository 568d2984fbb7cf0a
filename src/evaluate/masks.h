// Pawn-structure masks used by the evaluation (the file and rank masks are
// in board/types.h).
#pragma once

#include "board/types.h"

extern Bitboard IsolatedPawnMasks[64];
extern Bitboard PassedPawnMasks[2][64];
extern Bitboard OutpostSquareMasks[2][64];
extern Bitboard OutpostRanks[2];
extern Bitboard PawnConnectedMasks[2][64];

void initializeEvalMasks();
