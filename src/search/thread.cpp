#include "search/thread.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include "search/hugepages.h"
#include "search/ttable.h"

Thread* createThreadPool(int count, std::mutex* lock) {
    if (size_t(count) > SIZE_MAX / sizeof(Thread)) throw std::bad_alloc();
    auto* threads = static_cast<Thread*>(allocateLargeBlock(size_t(count) * sizeof(Thread)));
    for (int i = 0; i < count; i++) {
        Thread& thread = *new (&threads[i]) Thread;
        thread.threads = threads;
        thread.threadCount = count;
        thread.lock = lock;
        thread.depth = 0;
        thread.nodes.store(0, std::memory_order_relaxed);
        thread.tableFills.store(0, std::memory_order_relaxed);
        thread.abort.store(ABORT_NONE, std::memory_order_relaxed);
        clearThreadMemory(thread);
    }
    return threads;
}

// The records need no destruction: nothing in them owns anything.
static_assert(std::is_trivially_destructible_v<Thread>);
void destroyThreadPool(Thread* threads) { freeLargeBlock(threads); }

void clearThreadMemory(Thread& thread) {
    clearPawnTable(thread.pawnTable);
    clearEvalCache(thread.evalCache);
    std::memset(thread.killers, 0, sizeof(thread.killers));
    std::memset(thread.history, 0, sizeof(thread.history));
}

void ageHistory(HistoryTable& history) {
    for (auto& byFrom : history)
        for (auto& byTo : byFrom)
            for (HistoryCounters& counters : byTo) {
                counters.cutoffs = counters.cutoffs / 4 + 1;
                counters.tries = counters.tries / 4 + 1;
            }
}

void addHistory(HistoryCounters& counters, int bonus, bool cutoff) {
    if (cutoff) counters.cutoffs += uint32_t(bonus);
    counters.tries += uint32_t(bonus);
    if (counters.tries > 2147483646u) {
        counters.cutoffs /= 2;
        counters.tries /= 2;
    }
}

void prepareThreadForSearch(Thread& thread, const Board& root, const Limits& limits, SearchInfo& info,
                            double& idealTime, double startTime, double maxTime, SearchListener* listener) {
    thread.rootBoard = &root;
    thread.board = root;
    thread.info = &info;
    thread.idealTime = &idealTime;
    thread.limits = &limits;
    thread.startTime = startTime;
    thread.maxTime = maxTime;
    thread.listener = listener;
    ageHistory(thread.history);
    thread.depth = 0;
    thread.nodes.store(0, std::memory_order_relaxed);
    thread.tableFills.store(0, std::memory_order_relaxed);
    thread.abort.store(ABORT_NONE, std::memory_order_relaxed);
}

uint64_t poolNodes(const Thread& anyThread) {
    uint64_t total = 0;
    for (int i = 0; i < anyThread.threadCount; i++)
        total += anyThread.threads[i].nodes.load(std::memory_order_relaxed);
    return total;
}

uint64_t poolTableFills(const Thread& anyThread) {
    uint64_t total = 0;
    for (int i = 0; i < anyThread.threadCount; i++)
        total += anyThread.threads[i].tableFills.load(std::memory_order_relaxed);
    return total;
}

void addPoolTableFills(Thread& anyThread) {
    Table.used.fetch_add(poolTableFills(anyThread), std::memory_order_relaxed);
    for (int i = 0; i < anyThread.threadCount; i++)
        anyThread.threads[i].tableFills.store(0, std::memory_order_relaxed);
}

void signalStop(Thread& anyThread) {
    for (int i = 0; i < anyThread.threadCount; i++)
        anyThread.threads[i].abort.store(ABORT_STOP, std::memory_order_relaxed);
}
