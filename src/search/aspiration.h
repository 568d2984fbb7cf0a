// The aspiration window of each depth, from the scores of the depths
// before it. Pure functions, so the window sequence can be checked alone.
#pragma once

#include "board/types.h"

// The half-width of the first window of depth, or FULL_WINDOW when the
// depth searches with the full window: always up to depth 4, after a score
// outside -7,999..7,999, and when the score has swung by too much.
// scores[d] is the score recorded for depth d.
constexpr int FULL_WINDOW = 0;
int firstAspirationWindow(int depth, const int* scores);

// The half-width after a result at or beyond a bound of the window: twice
// the old one, or FULL_WINDOW once it passes 640 or the result is beyond
// +-8,000 (a mate is near; widening slowly would waste searches).
int nextAspirationWindow(int window, int result);
