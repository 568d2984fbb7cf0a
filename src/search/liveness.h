// The lines that show a long search is alive between its depths: the root
// move the search starts on ("currmove"), and a root search whose score fell
// outside its aspiration window (a bound). Only the thread a search started
// on (thread 0) sends them, none in the first LIVENESS_DELAY milliseconds of
// the search, and at most one every LIVENESS_INTERVAL milliseconds, so that
// no GUI is flooded: a late root move can take microseconds. The first root
// move of each line is always shown (at most one more line per depth): the
// first move takes most of a depth's time, and without it a GUI would show
// the previous depth's last move all that while.
#pragma once

#include "search/thread.h"

constexpr double LIVENESS_DELAY = 3000;
constexpr double LIVENESS_INTERVAL = 100;

// Whether thread may send a liveness line now (tick count now), first
// telling whether it is the first move of a line; the thread's own record,
// read without the lock.
inline bool livenessLineDue(const Thread& thread, double now, bool first) {
    const SharedSearch& shared = *thread.shared;
    return &thread == shared.threads && now - shared.request.startTime >= LIVENESS_DELAY &&
           (first || now - thread.livenessAt >= LIVENESS_INTERVAL);
}

// Thread 0 starts root move move, the number-th searched (from 1) of the
// line it is on, at depth.
void announceRootMove(Thread& thread, int depth, Move move, int number);

// Line 0's root search at depth ended outside its window with value: above
// it (lower is set, value a lower bound) or below it (an upper bound).
void announceRootBound(Thread& thread, int depth, int value, bool lower);
