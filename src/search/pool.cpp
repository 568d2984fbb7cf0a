#include "search/pool.h"

#include <chrono>
#include <cstdio>
#include <system_error>
#include <vector>

#include "movegen/legality.h"
#include "movegen/movegen.h"
#include "search/search.h"

namespace {

// The owner thread's whole life: thread 0's iterative deepening with the
// others beside it, then (for "go infinite") the wait for a stop, then the
// reply.
void ownSearch(SearchPool& pool) {
    const int count = pool.threads[0].threadCount;
    std::vector<std::thread> workers;
    workers.reserve(size_t(count - 1));
    try {
        for (int i = 1; i < count; i++) workers.emplace_back(iterativeDeepening, std::ref(pool.threads[i]));
    } catch (const std::system_error&) {
        // The records that did not start keep depth 0 and count for
        // nothing; the search goes on with the threads that run.
        char text[96];
        std::snprintf(text, sizeof(text), "info string only %d of %d search threads could be started\n",
                      int(workers.size()) + 1, count);
        pool.listener->message(text);
    }
    iterativeDeepening(pool.threads[0]);
    for (std::thread& worker : workers) worker.join();
    addPoolTableFills(pool.threads[0]);

    if (pool.waitForStop) {
        std::unique_lock<std::mutex> state(pool.stateLock);
        pool.stateChanged.wait(state, [&] { return pool.stopRequested; });
    }
    pool.listener->searchFinished(pool.info, replyMove(pool.root, pool.info));
    {
        std::lock_guard<std::mutex> state(pool.stateLock);
        pool.running = false;
    }
    pool.stateChanged.notify_all();
    if (pool.idleHook) pool.idleHook();
}

}  // namespace

void resizeSearchPool(SearchPool& pool, int count) {
    Thread* threads = createThreadPool(count, &pool.lock);
    if (pool.threads) destroyThreadPool(pool.threads);
    pool.threads = threads;
}

namespace {

// Everything of starting a search but the owner thread.
void prepareSearch(SearchPool& pool, const Board& root, const Limits& limits, double startTime,
                   double idealTime, double maxTime, bool waitForStop, SearchListener& listener) {
    waitForSearch(pool);
    pool.root = root;
    pool.limits = limits;
    pool.info = SearchInfo{};
    pool.idealTime = idealTime;
    pool.waitForStop = waitForStop;
    pool.listener = &listener;
    for (int i = 0; i < pool.threads[0].threadCount; i++)
        prepareThreadForSearch(pool.threads[i], pool.root, pool.limits, pool.info, pool.idealTime, startTime,
                               maxTime, &listener);
    {
        std::lock_guard<std::mutex> state(pool.stateLock);
        pool.running = true;
        pool.stopRequested = false;
    }
}

}  // namespace

void startSearch(SearchPool& pool, const Board& root, const Limits& limits, double startTime,
                 double idealTime, double maxTime, bool waitForStop, SearchListener& listener) {
    prepareSearch(pool, root, limits, startTime, idealTime, maxTime, waitForStop, listener);
    pool.owner = std::thread(ownSearch, std::ref(pool));
}

void stopSearch(SearchPool& pool) {
    {
        std::lock_guard<std::mutex> state(pool.stateLock);
        if (!pool.running) return;
        pool.stopRequested = true;
    }
    pool.stateChanged.notify_all();
    std::lock_guard<std::mutex> guard(pool.lock);
    signalStop(pool.threads[0]);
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

void runSearch(SearchPool& pool, const Board& root, const Limits& limits, double startTime, double idealTime,
               double maxTime, SearchListener& listener) {
    // The caller waits anyway, so the owner's work runs on its thread: no
    // thread to start and hand over to for every search, which on a busy
    // machine cost bench a tenth of its time waiting to be scheduled.
    prepareSearch(pool, root, limits, startTime, idealTime, maxTime, false, listener);
    ownSearch(pool);
}

Move replyMove(const Board& root, const SearchInfo& info) {
    const Move recorded = info.bestMoves[info.completedDepth];
    if (recorded != NONE_MOVE && moveIsLegal(root, recorded)) return recorded;
    Move moves[MAX_MOVES];
    int count = 0;
    genAllMoves(root, moves, count);
    for (int i = 0; i < count; i++)
        if (moveIsLegal(root, moves[i])) return moves[i];
    return NONE_MOVE;
}
