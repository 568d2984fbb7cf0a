#include "search/liveness.h"

#include <mutex>

#include "search/clock.h"
#include "search/deepening.h"
#include "search/listener.h"

void announceRootMove(Thread& thread, int depth, Move move, int number) {
    const double now = tickCount();
    if (!livenessLineDue(thread, now, number == 1)) return;
    thread.livenessAt = now;
    std::lock_guard<std::mutex> guard(thread.shared->lock);
    thread.shared->listener->rootMoveStarted(depth, move, number);
}

void announceRootBound(Thread& thread, int depth, int value, bool lower) {
    SharedSearch& shared = *thread.shared;
    // With the root in the tables the lines show the tables' result, which
    // no window bounds.
    if (shared.rootInTables) return;
    const double now = tickCount();
    if (!livenessLineDue(thread, now, false)) return;
    thread.livenessAt = now;
    std::lock_guard<std::mutex> guard(shared.lock);
    // Above the window the variation starts with the move that got there;
    // below it the search has none, and the line is the one recorded last.
    const RootLine line{lower ? thread.pv : shared.info.bestLine, value};
    if (line.pv.length == 0) return;
    DepthReport report = poolReport(shared, depth, &line, 1);
    report.bound = lower ? SCORE_LOWER_BOUND : SCORE_UPPER_BOUND;
    shared.listener->rootBoundFound(report);
}
