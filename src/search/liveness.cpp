#include "search/liveness.h"

#include <algorithm>
#include <mutex>

#include "search/clock.h"
#include "search/listener.h"
#include "search/ttable.h"

void announceRootMove(Thread& thread, int depth, Move move, int number) {
    const double now = tickCount();
    if (!livenessLineDue(thread, now, number == 1)) return;
    thread.livenessAt = now;
    std::lock_guard<std::mutex> guard(thread.shared->lock);
    thread.shared->listener->rootMoveStarted(depth, move, number);
}

void announceRootBound(Thread& thread, int depth, int value, bool lower) {
    const double now = tickCount();
    if (!livenessLineDue(thread, now, false)) return;
    thread.livenessAt = now;
    SharedSearch& shared = *thread.shared;
    std::lock_guard<std::mutex> guard(shared.lock);
    // Above the window the variation starts with the move that got there;
    // below it the search has none, and the line is the one recorded last.
    RootLine line{lower ? thread.pv : shared.info.bestLine, value};
    // With the root in the tables the lines show the tables' result, which
    // no window bounds.
    if (line.pv.length == 0 || shared.rootInTables) return;
    DepthReport report;
    report.depth = depth;
    report.seldepth = std::max(depth, poolSeldepth(shared));
    report.lines = &line;
    report.lineCount = 1;
    report.nodes = poolNodes(shared);
    report.elapsed = now - shared.request.startTime;
    report.hashfull = hashfullPermill(poolTableFills(shared));
    report.tbhits = poolTbHits(shared);
    report.tablebases = shared.request.tablebases.pieces > 0;
    report.bound = lower ? SCORE_LOWER_BOUND : SCORE_UPPER_BOUND;
    shared.listener->rootBoundFound(report);
}
