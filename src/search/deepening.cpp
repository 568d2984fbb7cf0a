// Iterative deepening, the body of every search thread: depth 1, 2, 3, ...
// each inside an aspiration window. The first thread to complete a depth
// records and reports it, sends the threads still at that depth or below on
// to the next one, and decides whether the search stops.
#include "search/deepening.h"

#include <algorithm>
#include <mutex>

#include "search/aspiration.h"
#include "search/clock.h"
#include "search/listener.h"
#include "search/liveness.h"
#include "search/search.h"
#include "search/tablescore.h"
#include "search/ttable.h"
#include "tablebase/probe.h"

namespace {

constexpr int SCORE_DROP = 8;
constexpr double SCORE_DROP_FACTOR = 1.1;
constexpr double BEST_MOVE_CHANGE_FACTOR = 1.35;
constexpr int FIRST_TIME_ADJUSTMENT_DEPTH = 4;

}  // namespace

bool skipsDepth(int threadCount, int depth, int othersAtOrBeyond, int searchersAtOrBeyond) {
    return threadCount > 1 && depth != 1 && othersAtOrBeyond >= threadCount / 2 && searchersAtOrBeyond > 0;
}

double adjustedIdealTime(double idealTime, double maxTime, int previousScore, Move previousMove, int value,
                         Move bestMove) {
    if (previousScore > value + SCORE_DROP) idealTime = std::min(maxTime, idealTime * SCORE_DROP_FACTOR);
    if (previousMove != bestMove) idealTime = std::min(maxTime, idealTime * BEST_MOVE_CHANGE_FACTOR);
    return idealTime;
}

namespace {

// Whether this thread leaves depth to the others: enough of them already
// search it or a deeper one. The caller holds the lock.
bool leaveDepthToOthers(const Thread& thread, int depth) {
    const SharedSearch& shared = *thread.shared;
    int othersAtOrBeyond = 0, searchersAtOrBeyond = 0;
    for (int i = 0; i < shared.threadCount; i++) {
        const Thread& other = shared.threads[i];
        if (&other == &thread || other.depth < depth) continue;
        othersAtOrBeyond += 1;
        searchersAtOrBeyond += !other.skipped;
    }
    return skipsDepth(shared.threadCount, depth, othersAtOrBeyond, searchersAtOrBeyond);
}

int recordedScore(Thread& thread, int depth, int line) {
    std::lock_guard<std::mutex> guard(thread.shared->lock);
    return thread.shared->info.lineScores[depth][line];
}

// One line of depth inside windows built from that line's earlier scores.
int aspirationSearch(Thread& thread, int depth, int line) {
    int scores[MAX_DEPTH];
    {
        std::lock_guard<std::mutex> guard(thread.shared->lock);
        for (int d = 0; d < MAX_DEPTH; d++) scores[d] = thread.shared->info.lineScores[d][line];
    }
    int window = firstAspirationWindow(depth, scores);
    int centre = scores[depth - 1];
    while (window != FULL_WINDOW) {
        const int alpha = centre - window, beta = centre + window;
        const int value = search(thread, thread.pv, alpha, beta, depth, 0);
        if (value > alpha && value < beta) return value;
        if (line == 0) announceRootBound(thread, depth, value, value >= beta);
        window = nextAspirationWindow(window, value);
        // Another thread may have recorded the previous depth anew.
        if (window != FULL_WINDOW) centre = recordedScore(thread, depth - 1, line);
    }
    return search(thread, thread.pv, -MATE, MATE, depth, 0);
}

// The tables' rank of a root move (the root in the tables).
int rootRank(const SharedSearch& shared, Move move) {
    for (int i = 0; i < shared.rootMoveCount; i++)
        if (shared.rootMoves[i] == move) return shared.rootRanks[i];
    return -WIN_RANK - 1;
}

// The best rank among the root moves the thread's earlier lines of the
// depth did not take (the root moves are best first).
int bestRankLeft(const Thread& thread) {
    const SharedSearch& shared = *thread.shared;
    for (int i = 0; i < shared.rootMoveCount; i++) {
        bool taken = false;
        for (int line = 0; line < thread.currentLine && !taken; line++)
            taken = thread.lines[line].pv.moves[0] == shared.rootMoves[i];
        if (!taken) return shared.rootRanks[i];
    }
    return shared.rootRanks[shared.rootMoveCount - 1];
}

// With the root in the tables, a line shows the tables' result of its move
// (as the search scores it one ply from the root) unless the search has
// proved a mate. The lines are put by rank first, then by score.
void showTableResults(const SharedSearch& shared, RootLine* lines, int count) {
    const bool rule50 = shared.request.tablebases.rule50;
    const auto rankOf = [&](const RootLine& line) {
        return line.pv.length > 0 ? rootRank(shared, line.pv.moves[0]) : 0;
    };
    for (int i = 0; i < count; i++) {
        RootLine& line = lines[i];
        if (line.pv.length == 0 || std::abs(line.score) >= MIN_MATE_SCORE) continue;
        line.score = tableScore(rankVerdict(rankOf(line), rule50), rule50, 1).value;
    }
    std::stable_sort(lines, lines + count, [&](const RootLine& a, const RootLine& b) {
        const int rankA = rankOf(a), rankB = rankOf(b);
        return rankA != rankB ? rankA > rankB : a.score > b.score;
    });
}

// Every line of depth: line i is the best of the root moves that lines 0
// to i-1 did not take. The lines end early when the root has no move to
// search (a draw or no legal move: one line with an empty variation).
// They are then put best first (a later line, searched in a window of its
// own, may score above an earlier one), the best in the thread's pv.
// Returns the best score. With one line this is one aspiration search.
int searchLines(Thread& thread, int depth) {
    const SharedSearch& shared = *thread.shared;
    const int wanted = shared.request.lines;
    int count = 0;
    for (int line = 0; line < wanted; line++) {
        thread.currentLine = line;
        if (shared.rootInTables) thread.lineRank = bestRankLeft(thread);
        const int value = aspirationSearch(thread, depth, line);
        if (line > 0 && thread.pv.length == 0) break;
        thread.lines[count++] = {thread.pv, value};
        if (thread.pv.length == 0) break;
    }
    thread.currentLine = 0;
    thread.lineCount = count;
    if (shared.rootInTables) {
        showTableResults(shared, thread.lines, count);
    } else {
        std::stable_sort(thread.lines, thread.lines + count,
                         [](const RootLine& a, const RootLine& b) { return a.score > b.score; });
    }
    thread.pv = thread.lines[0].pv;
    return thread.lines[0].score;
}

// Longer thinking when the score drops or the best move changes, with
// clock timing only, and not while pondering (the budget starts afresh at
// the ponderhit). Under the lock.
void adjustIdealTime(SharedSearch& shared, int depth, int value, Move bestMove) {
    SearchRequest& request = shared.request;
    if (!request.limits.byClock || depth < FIRST_TIME_ADJUSTMENT_DEPTH) return;
    if (shared.pondering.load(std::memory_order_relaxed)) return;
    const SearchInfo& info = shared.info;
    const int previous = info.completedDepth;
    request.idealTime = adjustedIdealTime(request.idealTime, request.maxTime, info.lineScores[previous][0],
                                          info.bestMoves[previous], value, bestMove);
}

// Under the lock, right after a depth was recorded.
bool searchShouldStop(const SharedSearch& shared, int depth) {
    const SearchRequest& request = shared.request;
    const Limits& limits = request.limits;
    if (limits.byDepth && limits.maxDepth <= depth) return true;
    if (limits.byNodes && poolNodes(shared) >= limits.maxNodes) return true;
    if (limits.mateIn > 0 && shared.info.lineScores[depth][0] >= MATE - (2 * limits.mateIn - 1)) return true;
    // A pondering search watches no clock; ponderHit starts it.
    if (shared.pondering.load(std::memory_order_relaxed)) return false;
    const double start = shared.clockStart.load(std::memory_order_relaxed);
    if (limits.byMoveTime && tickCount() - start > limits.moveTime) return true;
    if (limits.byClock && tickCount() - start > request.maxTime) return true;
    if (limits.byClock && tickCount() - start > request.idealTime) return true;
    return false;
}

// Records depth with its score and best move, reports it, restarts the
// threads at or below it, and applies the stop tests. Returns whether the
// search is over. The caller holds the lock.
bool recordDepth(Thread& thread, int depth, int value) {
    // An empty variation (a draw or no legal move at the root) records no move.
    SharedSearch& shared = *thread.shared;
    const Move bestMove = thread.pv.length > 0 ? thread.pv.moves[0] : NONE_MOVE;
    adjustIdealTime(shared, depth, value, bestMove);

    SearchInfo& info = shared.info;
    info.completedDepth = depth;
    info.bestMoves[depth] = bestMove;
    info.bestLine = thread.pv;
    info.lastLineCount = thread.lineCount;
    for (int line = 0; line < thread.lineCount; line++) {
        const PVariation& pv = thread.lines[line].pv;
        info.lineScores[depth][line] = thread.lines[line].score;
        info.lastLineMoves[line] = pv.length > 0 ? pv.moves[0] : NONE_MOVE;
    }
    shared.listener->depthCompleted(
        poolReport(shared, depth, thread.lines, std::min(thread.lineCount, shared.request.shownLines)));

    for (int i = 0; i < shared.threadCount; i++) {
        Thread& other = shared.threads[i];
        if (&other != &thread && other.depth <= depth)
            other.abort.store(ABORT_RESTART, std::memory_order_relaxed);
    }

    if (depth < MAX_DEPTH - 1 && !searchShouldStop(shared, depth)) return false;
    info.endedWithDepth = true;
    signalStop(shared);
    return true;
}

}  // namespace

SearchFigures poolFigures(const SharedSearch& shared) {
    SearchFigures figures;
    figures.nodes = poolNodes(shared);
    figures.elapsed = tickCount() - shared.request.startTime;
    figures.hashfull = hashfullPermill(poolTableFills(shared));
    figures.tbhits = poolTbHits(shared);
    figures.tablebases = shared.request.tablebases.pieces > 0;
    return figures;
}

DepthReport poolReport(const SharedSearch& shared, int depth, const RootLine* lines, int lineCount) {
    DepthReport report;
    report.depth = depth;
    report.seldepth = std::max(depth, poolSeldepth(shared));
    report.lines = lines;
    report.lineCount = lineCount;
    report.figures = poolFigures(shared);
    return report;
}

void iterativeDeepening(Thread& thread) {
    for (int depth = 1; depth < MAX_DEPTH; depth++) {
        // Step 1. Skip a depth enough others already search.
        {
            std::lock_guard<std::mutex> guard(thread.shared->lock);
            thread.depth = depth;
            // A depth another thread has already recorded is not searched
            // again (its result would be dropped).
            thread.skipped = depth <= thread.shared->info.completedDepth || leaveDepthToOthers(thread, depth);
            if (thread.skipped) {
                thread.depth = depth + 1;
                continue;
            }
            // A restart sent while this thread only waited for a depth it
            // skipped to was meant for that depth, not for this one: left
            // pending, it would end this search at its first node, and the
            // depth would go unsearched by every thread.
            if (thread.abort.load(std::memory_order_relaxed) == ABORT_RESTART)
                thread.abort.store(ABORT_NONE, std::memory_order_relaxed);
        }

        // Steps 2 and 3. Search the depth; a restart or stop lands here.
        int value;
        thread.seldepth.store(0, std::memory_order_relaxed);
        try {
            value = searchLines(thread, depth);
        } catch (const SearchAbort& abort) {
            if (abort.code == ABORT_STOP) return;
            std::lock_guard<std::mutex> guard(thread.shared->lock);
            // A stop that came after the restart must not be lost.
            if (thread.abort.load(std::memory_order_relaxed) == ABORT_STOP) return;
            thread.abort.store(ABORT_NONE, std::memory_order_relaxed);
            thread.board = thread.shared->root;  // left in the middle of the tree
            continue;
        }

        // Steps 4 and 5. Record, report and decide, all under the lock.
        std::lock_guard<std::mutex> guard(thread.shared->lock);
        const int signal = thread.abort.load(std::memory_order_relaxed);
        if (signal == ABORT_STOP) return;
        if (signal == ABORT_RESTART) {
            // Another thread completed this depth or a deeper one meanwhile.
            thread.abort.store(ABORT_NONE, std::memory_order_relaxed);
            continue;
        }
        // Only a deeper depth is recorded: a thread that started this depth
        // after another had already completed it drops its result, as for a
        // restart, so the reported depths always increase and the answer
        // comes from the deepest one.
        if (depth <= thread.shared->info.completedDepth) continue;
        if (recordDepth(thread, depth, value)) return;
    }
}
