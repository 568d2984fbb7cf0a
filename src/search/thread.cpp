/*
 * Builds the pool of thread records, readies each record for a search and gathers the pool's
 * counters. A record is cleared when the pool is created, then prepareThreadForSearch copies the
 * root into it from the shared record, which must be filled in by then. While the search runs,
 * relaxed loads sum the owners' counters without stopping them. Table fills stay in the records
 * until addPoolTableFills moves them to the table's used count.
 */
#include "search/thread.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include "search/hugepages.h"
#include "search/ttable.h"

namespace {

// The figures every search starts from.
void startFresh(Thread& thread, bool filtersRoot) {
    thread.depth = 0;
    thread.skipped = false;
    thread.nodes.store(0, std::memory_order_relaxed);
    thread.tableFills.store(0, std::memory_order_relaxed);
    thread.tbHits.store(0, std::memory_order_relaxed);
    thread.abort.store(ABORT_NONE, std::memory_order_relaxed);
    thread.seldepth.store(0, std::memory_order_relaxed);
    thread.livenessAt = 0;
    thread.filtersRoot = filtersRoot;
    thread.lineRank = 0;
    thread.currentLine = 0;
    // The lines array and pv keep their old contents; a count of 0 marks no line as found yet.
    thread.lineCount = 0;
}

}  // namespace

Thread* createThreadPool(int count, SharedSearch& shared) {
    // Guards the multiplication below against wrapping round; a negative count becomes huge as
    // size_t and throws here too.
    if (size_t(count) > SIZE_MAX / sizeof(Thread)) throw std::bad_alloc();
    auto* threads = static_cast<Thread*>(allocateLargeBlock(size_t(count) * sizeof(Thread)));
    for (int i = 0; i < count; i++) {
        Thread& thread = *new (&threads[i]) Thread;
        thread.shared = &shared;
        startFresh(thread, false);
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
    // Leaves tries at 0, so ageHistory has to run before historyScore divides by it;
    // prepareThreadForSearch sees to that.
    std::memset(thread.history, 0, sizeof(thread.history));
}

void ageHistory(HistoryTable& history) {
    for (auto& byFrom : history)
        for (auto& byTo : byFrom)
            for (HistoryCounters& counters : byTo) {
                // Both counters go through the same step, so cutoffs stays at most tries: 10 of 41
                // becomes 3 of 11. An untried move goes from 0 of 0 to 1 of 1, which historyScore
                // rates at the full scale.
                counters.cutoffs = counters.cutoffs / 4 + 1;
                counters.tries = counters.tries / 4 + 1;
            }
}

void addHistory(HistoryCounters& counters, int bonus, bool cutoff) {
    if (cutoff) counters.cutoffs += uint32_t(bonus);
    counters.tries += uint32_t(bonus);
    // The sum cannot wrap before this test: at most 2147483646 plus the largest int still fits in
    // 32 bits.
    if (counters.tries > 2147483646u) {
        counters.cutoffs /= 2;
        counters.tries /= 2;
    }
}

void prepareThreadForSearch(Thread& thread) {
    const SharedSearch& shared = *thread.shared;
    thread.board = shared.root;
    ageHistory(thread.history);
    // Resets abort as well, so a stop signalled before this point is lost.
    startFresh(thread, shared.restrictsRoot || shared.rootInTables || shared.request.lines > 1);
}

namespace {

// One per-thread counter summed over the pool: a snapshot while the others
// still count.
uint64_t poolSum(const SharedSearch& shared, std::atomic<uint64_t> Thread::*counter) {
    uint64_t total = 0;
    for (int i = 0; i < shared.threadCount; i++)
        total += (shared.threads[i].*counter).load(std::memory_order_relaxed);
    return total;
}

}  // namespace

uint64_t poolNodes(const SharedSearch& shared) { return poolSum(shared, &Thread::nodes); }

int poolSeldepth(const SharedSearch& shared) {
    int deepest = 0;
    for (int i = 0; i < shared.threadCount; i++)
        deepest = std::max(deepest, shared.threads[i].seldepth.load(std::memory_order_relaxed));
    return deepest;
}

uint64_t poolTbHits(const SharedSearch& shared) { return poolSum(shared, &Thread::tbHits); }

uint64_t poolTableFills(const SharedSearch& shared) { return poolSum(shared, &Thread::tableFills); }

void addPoolTableFills(SharedSearch& shared) {
    Table.used.fetch_add(poolTableFills(shared), std::memory_order_relaxed);
    // Zeroed so that the same fills are not counted twice; a thread still counting could lose
    // fills between the sum and this reset.
    for (int i = 0; i < shared.threadCount; i++)
        shared.threads[i].tableFills.store(0, std::memory_order_relaxed);
}

void signalStop(SharedSearch& shared) {
    // Replaces a pending ABORT_RESTART, so the stop wins.
    for (int i = 0; i < shared.threadCount; i++)
        shared.threads[i].abort.store(ABORT_STOP, std::memory_order_relaxed);
}
