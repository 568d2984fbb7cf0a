// The searches: the per-node stop test, the quiescence search and the
// principal variation search.
#pragma once

#include "search/clock.h"
#include "search/thread.h"
#include "search/ttable.h"

// Thrown by checkForStop and caught by iterative deepening at the start of
// the depth: a search is left from any height at once, with the board in
// the middle of the tree. The search frames hold nothing to clean up.
struct SearchAbort {
    int code;  // ABORT_RESTART or ABORT_STOP
};

// The clock is read once every 8,192 nodes (when the count before this node
// is 8191 modulo 8192), and only when the search has a time limit and is
// not pondering.
// A node limit is tested once every 512 nodes against the count of the
// whole pool, so one thread stops within 512 nodes of it.
inline void checkForStop(Thread& thread) {
    const SharedSearch& shared = *thread.shared;
    const Limits& limits = shared.request.limits;
    if (limits.byNodes && (thread.nodes.load(std::memory_order_relaxed) & 511) == 511 &&
        poolNodes(shared) >= limits.maxNodes)
        throw SearchAbort{ABORT_STOP};
    if ((limits.byClock || limits.byMoveTime) &&
        (thread.nodes.load(std::memory_order_relaxed) & 8191) == 8191 &&
        !shared.pondering.load(std::memory_order_relaxed) &&
        tickCount() >= shared.clockStart.load(std::memory_order_relaxed) + shared.request.maxTime)
        throw SearchAbort{ABORT_STOP};
    if (const int code = thread.abort.load(std::memory_order_relaxed); code != ABORT_NONE)
        throw SearchAbort{code};
}

// Counters that only their owner writes: a load and a store, no locked
// instruction.
inline void addToOwnCounter(std::atomic<uint64_t>& counter) {
    counter.store(counter.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

inline void countNode(Thread& thread) { addToOwnCounter(thread.nodes); }

// The deepest height of the thread's current depth, for the reports.
inline void noteHeight(Thread& thread, int height) {
    if (height > thread.seldepth.load(std::memory_order_relaxed))
        thread.seldepth.store(height, std::memory_order_relaxed);
}

// pv = move followed by the child's variation.
inline void extendVariation(PVariation& pv, Move move, const PVariation& child) {
    pv.moves[0] = move;
    for (int i = 0; i < child.length; i++) pv.moves[i + 1] = child.moves[i];
    pv.length = child.length + 1;
}

// Scores from the side to move's view, fail-soft.
int qsearch(Thread& thread, PVariation& pv, int alpha, int beta, int height);
int search(Thread& thread, PVariation& pv, int alpha, int beta, int depth, int height);
