// The "info" line of a completed depth:
//   info depth D score cp S time T nodes N nps P hashfull H pv m1 m2 ...
// every move followed by a blank, so the line ends in a blank.
#pragma once

#include <cstdint>

#include "search/thread.h"

// The line as text, newline included, for the given figures (elapsed in
// milliseconds); the moves are written with the game's castling rules.
void formatDepthLine(char* out, int depth, int score, double elapsed, uint64_t nodes, int hashfull,
                     const PVariation& pv, const CastlingRules& rules);

// Room for the longest line formatDepthLine writes.
constexpr int DEPTH_LINE_SIZE = 128 + 6 * MAX_HEIGHT;

// The line of the depth a search thread has just recorded, with the pool's
// node count, the time since the search started and the table's fill.
void formatDepthLine(char* out, const Thread& thread, int depth, int score);
