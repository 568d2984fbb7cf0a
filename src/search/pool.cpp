#include "search/pool.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <system_error>
#include <vector>

#include "movegen/legality.h"
#include "search/clock.h"
#include "search/deepening.h"
#include "search/reply.h"
#include "search/strength.h"
#include "search/ttable.h"
#include "tablebase/probe.h"

namespace {

// Thread 0's iterative deepening with the others beside it.
void searchOnEveryThread(SharedSearch& shared) {
    const int count = shared.threadCount;
    std::vector<std::thread> workers;
    workers.reserve(size_t(count - 1));
    try {
        for (int i = 1; i < count; i++) workers.emplace_back(iterativeDeepening, std::ref(shared.threads[i]));
    } catch (const std::system_error&) {
        // The records that did not start keep depth 0 and count for
        // nothing; the search goes on with the threads that run.
        char text[96];
        std::snprintf(text, sizeof(text), "info string only %d of %d search threads could be started\n",
                      int(workers.size()) + 1, count);
        shared.listener->message(text);
    }
    iterativeDeepening(shared.threads[0]);
    for (std::thread& worker : workers) worker.join();
    addPoolTableFills(shared);
}

// A root with no legal move has nothing to search: it is reported once, as
// depth 0 with the game's result (mated, or a stalemate), and the search
// ends with it.
void reportNoLegalMove(SharedSearch& shared) {
    const RootLine line{PVariation{{}, 0}, isNotInCheck(shared.root, shared.root.turn) ? 0 : -MATE};
    std::lock_guard<std::mutex> guard(shared.lock);
    const DepthReport report = poolReport(shared, 0, &line, 1);
    shared.info.endedWithDepth = true;
    shared.listener->depthCompleted(report);
}

// The owner thread's whole life: the search, then (for "go infinite" and
// pondering) the wait for a stop, then the reply.
void ownSearch(SearchPool& pool) {
    SharedSearch& shared = pool.shared;
    if (shared.rootMoveCount > 0)
        searchOnEveryThread(shared);
    else
        reportNoLegalMove(shared);

    {
        std::unique_lock<std::mutex> state(pool.stateLock);
        pool.stateChanged.wait(state, [&] { return pool.stopRequested || !pool.waitForStop; });
    }
    Move best = replyMove(shared.root, shared.info, shared.rootMoves, shared.rootMoveCount);
    const SearchRequest& request = shared.request;
    if (request.choice.active) best = weakerReplyMove(shared.root, shared.info, request.choice, best);
    SearchResult result;
    result.bestMove = best;
    result.ponderMove =
        request.wantPonderMove ? ponderMove(shared.root, best, shared.info.bestLine) : NONE_MOVE;
    result.completedDepth = shared.info.completedDepth;
    result.figures = poolFigures(shared);
    result.endedInsideDepth = !shared.info.endedWithDepth;
    shared.listener->searchFinished(result);
    {
        std::lock_guard<std::mutex> state(pool.stateLock);
        pool.running = false;
    }
    pool.stateChanged.notify_all();
    if (pool.idleHook) pool.idleHook();
}

// Everything of starting a search but the owner thread.
void prepareSearch(SearchPool& pool, const Board& root, const SearchRequest& request,
                   SearchListener& listener) {
    waitForSearch(pool);
    setUpSearch(pool.shared, root, request, listener);
    std::lock_guard<std::mutex> state(pool.stateLock);
    pool.running = true;
    pool.stopRequested = false;
    pool.waitForStop = request.waitForStop || request.ponder;
}

// Whether a position since the last capture or pawn move (the root
// included) occurred twice: the tables then rank wins by their distance to
// zeroing, so that the game makes progress instead of repeating.
bool rootHasRepeated(const Board& root) {
    const int oldest = std::max(0, root.numMoves - root.fiftyMoveRule);
    for (int i = root.numMoves - 1; i >= oldest; i--) {
        if (root.keyHistory[i] == root.hash) return true;
        for (int j = i - 2; j >= oldest; j -= 2)
            if (root.keyHistory[j] == root.keyHistory[i]) return true;
    }
    return false;
}

// Ranks the root moves by the tables when the root is within them, and puts
// them best first; the search then keeps the tables' result. Runs before
// the search threads start: it sets up the distance tables it reads.
void rankRootByTables(SharedSearch& shared) {
    const TablebaseUse& tables = shared.request.tablebases;
    const Board& root = shared.root;
    shared.rootInTables = false;
    if (tables.pieces == 0 || root.castleRights != 0 || shared.rootMoveCount == 0 ||
        countSetBits(root.colours[WHITE] | root.colours[BLACK]) > tables.pieces)
        return;
    int ranks[MAX_MOVES];
    if (!rankRootMoves(root, tables.rule50, rootHasRepeated(root), shared.rootMoves, shared.rootMoveCount,
                       ranks))
        return;
    int order[MAX_MOVES];
    for (int i = 0; i < shared.rootMoveCount; i++) order[i] = i;
    std::stable_sort(order, order + shared.rootMoveCount, [&](int a, int b) { return ranks[a] > ranks[b]; });
    Move moves[MAX_MOVES];
    std::copy_n(shared.rootMoves, shared.rootMoveCount, moves);
    for (int i = 0; i < shared.rootMoveCount; i++) {
        shared.rootMoves[i] = moves[order[i]];
        shared.rootRanks[i] = ranks[order[i]];
    }
    shared.rootInTables = true;
}

}  // namespace

void setUpSearch(SharedSearch& shared, const Board& root, const SearchRequest& request,
                 SearchListener& listener) {
    shared.root = root;
    shared.request = request;
    shared.restrictsRoot = request.searchMoveCount > 0;
    if (shared.restrictsRoot) {
        shared.rootMoveCount = request.searchMoveCount;
        std::copy_n(request.searchMoves, request.searchMoveCount, shared.rootMoves);
    } else {
        shared.rootMoveCount = legalRootMoves(root, shared.rootMoves);
    }
    rankRootByTables(shared);
    int& lines = shared.request.lines;
    lines = std::max(1, std::min({request.lines, shared.rootMoveCount, MAX_LINES}));
    shared.request.shownLines = request.shownLines > 0 ? std::min(request.shownLines, lines) : lines;
    shared.clockStart.store(request.startTime, std::memory_order_relaxed);
    shared.pondering.store(request.ponder, std::memory_order_relaxed);
    shared.info = SearchInfo{};
    shared.listener = &listener;
    for (int i = 0; i < shared.threadCount; i++) prepareThreadForSearch(shared.threads[i]);
    // The root's reads count with the first thread's.
    if (shared.rootInTables)
        shared.threads[0].tbHits.store(uint64_t(shared.rootMoveCount), std::memory_order_relaxed);
}

void clearSearchMemory(SearchPool& pool) {
    for (int i = 0; i < pool.shared.threadCount; i++) clearThreadMemory(pool.shared.threads[i]);
}

void resizeSearchPool(SearchPool& pool, int count) {
    Thread* threads = createThreadPool(count, pool.shared);
    if (pool.shared.threads) destroyThreadPool(pool.shared.threads);
    pool.shared.threads = threads;
    pool.shared.threadCount = count;
}

void startSearch(SearchPool& pool, const Board& root, const SearchRequest& request,
                 SearchListener& listener) {
    prepareSearch(pool, root, request, listener);
    pool.owner = std::thread(ownSearch, std::ref(pool));
}

void stopSearch(SearchPool& pool) {
    {
        std::lock_guard<std::mutex> state(pool.stateLock);
        if (!pool.running) return;
        pool.stopRequested = true;
    }
    pool.stateChanged.notify_all();
    std::lock_guard<std::mutex> guard(pool.shared.lock);
    signalStop(pool.shared);
}

void ponderHit(SearchPool& pool) {
    SharedSearch& shared = pool.shared;
    {
        std::lock_guard<std::mutex> state(pool.stateLock);
        if (!pool.running || !shared.pondering.load(std::memory_order_relaxed)) return;
        {
            // Under the search lock, so that no depth is judged half by the
            // old state and half by the new.
            std::lock_guard<std::mutex> guard(shared.lock);
            shared.clockStart.store(tickCount(), std::memory_order_relaxed);
            shared.pondering.store(false, std::memory_order_relaxed);
        }
        pool.waitForStop = shared.request.waitForStop;
    }
    pool.stateChanged.notify_all();
}

bool searchIsRunning(SearchPool& pool) {
    std::lock_guard<std::mutex> state(pool.stateLock);
    return pool.running;
}

void waitForSearch(SearchPool& pool) {
    {
        std::unique_lock<std::mutex> state(pool.stateLock);
        pool.stateChanged.wait(state, [&] { return !pool.running; });
    }
    if (pool.owner.joinable()) pool.owner.join();
}

bool waitForSearchFor(SearchPool& pool, int milliseconds) {
    {
        std::unique_lock<std::mutex> state(pool.stateLock);
        if (!pool.stateChanged.wait_for(state, std::chrono::milliseconds(milliseconds),
                                        [&] { return !pool.running; }))
            return false;
    }
    if (pool.owner.joinable()) pool.owner.join();
    return true;
}

void runSearch(SearchPool& pool, const Board& root, const SearchRequest& request, SearchListener& listener) {
    // The caller waits anyway, so the owner's work runs on its thread: no
    // thread to start and hand over to for every search, which on a busy
    // machine cost bench a tenth of its time waiting to be scheduled.
    prepareSearch(pool, root, request, listener);
    ownSearch(pool);
}
