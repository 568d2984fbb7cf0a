// The pool of search threads and the life cycle of one search on it: start,
// stop, wait and reply. One caller (the command loop, the benchmark or a
// test) owns the pool and is the only one that starts, stops and waits for
// its searches, so a stop always ends the search that runs now.
//
// A search runs on an owner thread of its own: it is the pool's thread 0,
// starts threads 1 and up beside it, joins them when iterative deepening is
// over, and then hands the result to the listener. The caller returns from
// startSearch at once and may read input meanwhile.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

#include "search/thread.h"

// How a search speaks to the outside world. The search builds no text: the
// listener decides what a depth or a result becomes.
struct SearchListener {
    // A depth was recorded (always deeper than the one before). Called by
    // the search thread that completed it, under the search lock.
    virtual void depthCompleted(const Thread& thread, int depth, int score) = 0;
    // The search is over and every search thread has ended: called once per
    // search on the owner thread, with the move to answer (NONE_MOVE when
    // the root has no legal move).
    virtual void searchFinished(const SearchInfo& info, Move bestMove) = 0;
    // A note for the user, for example that a search thread could not start.
    virtual void message(const char* text) = 0;

   protected:
    ~SearchListener() = default;
};

struct SearchPool {
    Thread* threads = nullptr;  // threadCount records (the count is in each)
    std::mutex lock;            // the search lock the records point to

    // What the running (or last) search reads; the threads point here.
    Board root;
    Limits limits;
    SearchInfo info;
    double idealTime;
    bool waitForStop;  // answer only after stopSearch, also when the search ends by itself
    SearchListener* listener;

    // The owner's state, under stateLock. running is set by startSearch and
    // cleared once the listener has been told the result.
    std::mutex stateLock;
    std::condition_variable stateChanged;
    bool running = false;
    bool stopRequested = false;
    std::thread owner;
    // Called by the owner thread once a search has answered and running is
    // cleared, for a caller that waits for other things too (the command
    // loop waits for input); may be null.
    void (*idleHook)() = nullptr;
};

// Gives the pool count fresh records (count at least 1), freeing the old
// ones; the pool must be idle. Throws std::bad_alloc, keeping the old
// records, when the heap cannot supply them.
void resizeSearchPool(SearchPool& pool, int count);

// Starts a search of root on every thread of the pool and returns at once
// (after the previous search, if any, has fully ended). The clock starts at
// startTime; idealTime and maxTime are the soft and hard budgets in
// milliseconds (ignored unless limits watch the clock). With waitForStop the
// result is held back until stopSearch, also when the search ends by itself
// ("go infinite").
void startSearch(SearchPool& pool, const Board& root, const Limits& limits, double startTime,
                 double idealTime, double maxTime, bool waitForStop, SearchListener& listener);

// Ends the running search at once; its result follows through the listener.
// Does nothing when no search runs.
void stopSearch(SearchPool& pool);

// Whether a search has been started and its result not yet handed over.
bool searchIsRunning(SearchPool& pool);

// Waits until the running search (if any) has handed over its result and its
// owner thread has ended.
void waitForSearch(SearchPool& pool);

// Waits at most milliseconds for the running search (if any) to hand over
// its result; true when it has (its owner thread is then joined), false when
// it still runs.
bool waitForSearchFor(SearchPool& pool, int milliseconds);

// startSearch and waitForSearch in one, for the benchmark and the tests; the
// owner's work runs on the calling thread.
void runSearch(SearchPool& pool, const Board& root, const Limits& limits, double startTime, double idealTime,
               double maxTime, SearchListener& listener);

// The move a search answers: the best move of the depth recorded last when
// it is a legal move of root, else root's first legal move, else NONE_MOVE
// (no legal move). A draw found at the root records no move, nor does a
// search stopped before its first depth.
Move replyMove(const Board& root, const SearchInfo& info);
