// A per-thread cache of static evaluations. The search meets the same
// position many times over (re-searches, the next depth, transpositions
// among captures), and its evaluation depends on nothing but the position,
// so a score found once can be handed out again.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "evaluate/evaluate.h"

// 2^EVAL_CACHE_BITS slots of one 64-bit word each. The key's low
// EVAL_CACHE_BITS bits choose the slot, and the slot keeps the key's other
// bits above the score in as many bits (two's complement), so a match
// compares the whole 64-bit key. A score that does not fit is not kept
// (scores beyond a few thousand are rare), and neither is the lowest value of
// the field, which marks a slot without a score: an empty slot holds key
// bits 0 and that value, and no probe takes it for a score.
constexpr int EVAL_CACHE_BITS = 14;
constexpr int EVAL_CACHE_SIZE = 1 << EVAL_CACHE_BITS;
constexpr uint64_t EVAL_SCORE_MASK = EVAL_CACHE_SIZE - 1;
constexpr int EVAL_SCORE_LIMIT = EVAL_CACHE_SIZE / 2;  // scores kept: -limit < s < limit
constexpr uint64_t EMPTY_EVAL_SLOT = uint64_t(EVAL_SCORE_LIMIT);

struct EvalCache {  // 128 KB
    uint64_t slots[EVAL_CACHE_SIZE];
};

inline void clearEvalCache(EvalCache& cache) {
    for (uint64_t& slot : cache.slots) slot = EMPTY_EVAL_SLOT;
}

// evaluateBoard(board, pawnTable), from the cache when the position's key is
// there.
inline int cachedEvaluation(const Board& board, PawnTable& pawnTable, EvalCache& cache) {
    uint64_t& slot = cache.slots[board.hash & EVAL_SCORE_MASK];
    if (((slot ^ board.hash) & ~EVAL_SCORE_MASK) == 0 && slot != EMPTY_EVAL_SLOT) {
        // Sign-extend the field.
        return int((slot & EVAL_SCORE_MASK) ^ EVAL_SCORE_LIMIT) - EVAL_SCORE_LIMIT;
    }
    const int score = evaluateBoard(board, pawnTable);
    if (score > -EVAL_SCORE_LIMIT && score < EVAL_SCORE_LIMIT)
        slot = (board.hash & ~EVAL_SCORE_MASK) | (uint64_t(score) & EVAL_SCORE_MASK);
    return score;
}
