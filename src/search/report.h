// The one place the search's progress becomes protocol text.
#pragma once

#include "search/thread.h"

// The info line of a completed depth:
//   info depth D score cp S time T nodes N nps P hashfull H pv m1 m2 ...
// every move followed by a blank, so the line ends in a blank. Written and
// flushed at once; the caller holds the search lock.
void reportDepth(const Thread& thread, int depth, int score);

// The same line as text, for the given figures (elapsed in milliseconds).
void formatDepthLine(char* out, int depth, int score, double elapsed, uint64_t nodes, int hashfull,
                     const PVariation& pv);

// Room for the longest line formatDepthLine writes.
constexpr int DEPTH_LINE_SIZE = 128 + 6 * MAX_HEIGHT;
