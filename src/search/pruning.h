// The margins and reductions of the principal variation search, as plain
// functions of the node's figures.
#pragma once

#include <algorithm>

// depth x 0.95 first, then x 93.0, in double precision: 88.35 at depth 1,
// 176.7 at 2, about 265.05 at 3.
inline double futilityMargin(int depth) { return depth * 0.95 * 93.0; }

// Sums with a margin are truncated toward zero after the addition.
inline int withMargin(int eval, double margin) { return int(eval + margin); }

// The null move's reduction: 4, one more per 6 plies of depth and per 400
// centipawns that eval stands above beta (200 of them free), at most 7.
inline int nullMoveReduction(int depth, int eval, int beta) {
    return std::min(7, 4 + depth / 6 + (eval - beta + 200) / 400);
}

// The reduction of a late quiet move (played moves before it at least 3,
// depth above 2): more for depth, for lateness and off the principal line,
// one more when a noisy table move is the best so far, less for a good
// history (hist 0 to 128). At least 1; at most depth - 1.
inline int lateMoveReduction(int depth, int played, bool isPV, bool noisyTableMoveIsBest, int hist) {
    const int reduction =
        2 + (depth - 4) / 6 + (played - 3) / 8 + (isPV ? 0 : 2) + (noisyTableMoveIsBest ? 1 : 0) - hist / 24;
    return std::clamp(reduction, 1, depth - 1);
}
