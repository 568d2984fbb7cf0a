// The record each search thread works on, the small records it shares with
// the other threads of one search, and the pool that holds the records.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "board/board.h"
#include "evaluate/evalcache.h"
#include "evaluate/pawns.h"

// Values of a thread's stop signal, and the codes the searches leave with.
constexpr int ABORT_NONE = 0;     // keep going
constexpr int ABORT_RESTART = 1;  // give up the current depth, go on with the next
constexpr int ABORT_STOP = 2;     // the search is over

struct PVariation {
    Move moves[MAX_HEIGHT];
    int length;
};

// What ends a search. With none of the flags set ("go infinite") it runs
// until depth 63 is done.
struct Limits {
    bool byMoveTime;
    bool byDepth;
    bool byClock;
    double moveTime;
    int maxDepth;
    bool byNodes;  // "go nodes": stop once the pool has searched maxNodes
    uint64_t maxNodes;
};

// The result recorded for each completed depth; shared by all threads and
// touched only under the search lock. Index 0 is never written.
struct SearchInfo {
    int completedDepth;
    int scores[MAX_DEPTH];
    Move bestMoves[MAX_DEPTH];
};

// A move's history, by side to move, from-square and to-square: how often it
// cut a node off, and how often it was tried. cutoffs never exceeds tries.
struct HistoryCounters {
    uint32_t cutoffs;
    uint32_t tries;
};
using HistoryTable = HistoryCounters[2][64][64];

// The integer part of scale x cutoffs / tries (tries at least 1), between 0
// and scale. Worked in double precision, which pipelines far better than an
// integer division and is exact here: for scale up to 512 the quotient is
// either an integer or at least 1 / tries below the next one, far more than
// the rounding of a double near 512.
inline int historyScore(const HistoryCounters& counters, int scale) {
    return int(double(scale) * double(counters.cutoffs) / double(counters.tries));
}

struct SearchListener;

struct Thread {
    Board board;             // the working position, moves made and unmade on it
    const Board* rootBoard;  // the position the search started from
    PVariation pv;           // the variation of the last completed root search

    const Limits* limits;      // shared by the threads of one search
    SearchInfo* info;          // shared, under the lock
    double* idealTime;         // shared, under the lock; milliseconds
    double startTime;          // tick count at the start of the search
    double maxTime;            // hard budget in milliseconds
    SearchListener* listener;  // told of every recorded depth; may be null

    // The depth this thread works on (or will work on next, when it skips
    // one). Written by its owner and read by the others, always under the
    // lock.
    int depth;
    // Counted by the owner without the lock; the others read a snapshot.
    std::atomic<uint64_t> nodes;
    // Table slots this thread filled from empty in the current search, not
    // yet added to the table's used count (the same kind of counter).
    std::atomic<uint64_t> tableFills;
    // Written under the lock by any thread, read by the owner at every node.
    std::atomic<int> abort;

    int threadCount;   // the same in every record of the pool
    Thread* threads;   // the first record of the pool
    std::mutex* lock;  // the one search lock

    PawnTable pawnTable;
    EvalCache evalCache;
    Move killers[MAX_HEIGHT][2];  // a row for every height a search can reach
    HistoryTable history;
};

// A new pool of count records (count at least 1) with empty pawn tables,
// killers and history; throws std::bad_alloc when the heap cannot supply it.
Thread* createThreadPool(int count, std::mutex* lock);
void destroyThreadPool(Thread* threads);

// Forgets what the thread learnt: pawn table, evaluation cache, killers and
// history emptied.
void clearThreadMemory(Thread& thread);

// Every counter c becomes c / 4 + 1: old results weigh less, and no try
// counter is 0 when the picker divides by it.
void ageHistory(HistoryTable& history);

// Adds bonus to the counters of one move (to both when it cut off), halving
// both once the try counter passes 2,147,483,646 so neither overflows.
void addHistory(HistoryCounters& counters, int bonus, bool cutoff);

// Sets a record up for one search of root, as every search starts: history
// aged, depth, nodes, table fills and abort 0; killers, pawn table and
// evaluation cache kept.
void prepareThreadForSearch(Thread& thread, const Board& root, const Limits& limits, SearchInfo& info,
                            double& idealTime, double startTime, double maxTime,
                            SearchListener* listener = nullptr);

// Node count of the whole pool; a snapshot while the others still count.
uint64_t poolNodes(const Thread& anyThread);

// The table fills of the whole pool not yet in the table's used count, and
// adding them to it once the threads have ended.
uint64_t poolTableFills(const Thread& anyThread);
void addPoolTableFills(Thread& anyThread);

// Tells every thread of the pool to stop. The caller holds the lock.
void signalStop(Thread& anyThread);
