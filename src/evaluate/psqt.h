// The full piece-square tables: material and placement of every piece code
// on every square, the terms of the Board's running midgame and endgame sums.
#pragma once

// Indexed by piece code, then square; material included, black negated; the
// rows of EMPTY and of the other non-piece codes are zero.
extern int PSQTMidgame[32][64];
extern int PSQTEndgame[32][64];

// Builds both from the piece values and the half-board tables of weights.h.
void initializePSQT();
