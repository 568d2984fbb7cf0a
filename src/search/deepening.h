// Iterative deepening, the body of every search thread, and the decisions
// it makes between depths, as plain functions: which depths a thread leaves
// to the others, and how the ideal time grows when the search is unsure.
#pragma once

#include "board/types.h"
#include "search/listener.h"

struct Thread;

// The pool's figures now: nodes, time since the search started, hashfull,
// tbhits.
SearchFigures poolFigures(const SharedSearch& shared);

// A report of lines at depth with the pool's seldepth and figures now.
// Under the search lock.
DepthReport poolReport(const SharedSearch& shared, int depth, const RootLine* lines, int lineCount);

// Searches the thread's root position depth after depth until a stop test
// holds, another thread stops it, or depth 63 is done.
void iterativeDeepening(Thread& thread);

// A thread skips depth (above 1, in a pool of more than one thread) when at
// least threadCount / 2 other threads already work on it or deeper, and at
// least one of those searches (rather than only waits for the depth it
// skipped to): two threads that each count the other's skip would otherwise
// skip every depth to the last one, and the search would end without them.
bool skipsDepth(int threadCount, int depth, int othersAtOrBeyond, int searchersAtOrBeyond);

// The ideal time after a depth with score value and best move bestMove,
// against the depth recorded before it: 1.1 times when the score dropped by
// more than 8, then 1.35 times when the best move changed, each step capped
// at maxTime.
double adjustedIdealTime(double idealTime, double maxTime, int previousScore, Move previousMove, int value,
                         Move bestMove);
