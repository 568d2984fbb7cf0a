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

#include "search/listener.h"
#include "search/shared.h"
#include "search/thread.h"

struct SearchPool {
    SharedSearch shared;  // the records, the lock and what the running (or last) search reads

    // The owner's state, under stateLock. running is set by startSearch and
    // cleared once the listener has been told the result.
    std::mutex stateLock;
    std::condition_variable stateChanged;
    bool running = false;
    bool stopRequested = false;
    // The answer is held until stopSearch (or, pondering, ponderHit), also
    // when the search ends by itself: the request's waitForStop, or its
    // ponder until ponderHit.
    bool waitForStop = false;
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

// Sets the shared record up for a search of root as request asks, every
// thread record prepared, without starting anything: startSearch's first
// step, and the search tests' way to run parts of a search by hand. No
// search may run on the pool.
void setUpSearch(SharedSearch& shared, const Board& root, const SearchRequest& request,
                 SearchListener& listener);

// Forgets what every thread learnt (ucinewgame): pawn tables, evaluation
// caches, killers and history emptied. The pool must be idle.
void clearSearchMemory(SearchPool& pool);

// Starts a search of root on every thread of the pool as request asks and
// returns at once (after the previous search, if any, has fully ended).
void startSearch(SearchPool& pool, const Board& root, const SearchRequest& request, SearchListener& listener);

// Ends the running search at once; its result follows through the listener.
// Does nothing when no search runs.
void stopSearch(SearchPool& pool);

// "ponderhit": a pondering search becomes a normal one, its clock starting
// now; one that has already ended answers at once. Does nothing when no
// search runs or the running one does not ponder.
void ponderHit(SearchPool& pool);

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
// owner's work runs on the calling thread. request must not wait for a stop.
void runSearch(SearchPool& pool, const Board& root, const SearchRequest& request, SearchListener& listener);
