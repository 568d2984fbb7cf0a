// The record each search thread works on, and the pool that holds the
// records.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "board/board.h"
#include "evaluate/evalcache.h"
#include "evaluate/pawns.h"
#include "search/shared.h"

// Values of a thread's stop signal, and the codes the searches leave with.
constexpr int ABORT_NONE = 0;     // keep going
constexpr int ABORT_RESTART = 1;  // give up the current depth, go on with the next
constexpr int ABORT_STOP = 2;     // the search is over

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

struct Thread {
    Board board;           // the working position, moves made and unmade on it
    PVariation pv;         // the variation of the last completed root search
    SharedSearch* shared;  // what every thread of the search shares

    // The depth this thread works on (or will work on next, when it skips
    // one, and then skipped is set). Written by its owner and read by the
    // others, always under the lock.
    int depth;
    bool skipped;
    // Counted by the owner without the lock; the others read a snapshot.
    std::atomic<uint64_t> nodes;
    // Table slots this thread filled from empty in the current search, not
    // yet added to the table's used count (the same kind of counter).
    std::atomic<uint64_t> tableFills;
    // Positions this thread read from the endgame tables (the same kind).
    std::atomic<uint64_t> tbHits;
    // Written under the lock by any thread, read by the owner at every node.
    std::atomic<int> abort;
    // The greatest height this thread reached in its current depth; written
    // by the owner, read by the thread that reports a depth.
    std::atomic<int> seldepth;
    double livenessAt;  // tick count of the last liveness line this thread sent

    // The lines of the depth being searched: line i is the best root move
    // that lines 0 to i-1 did not take. At height 0 the search skips the
    // first currentLine lines' moves (and, with restrictsRoot, every move
    // not among the root moves); filtersRoot says whether it has to look.
    // With the root in the tables a line searches only the moves of rank
    // lineRank, the best rank among the moves earlier lines left.
    bool filtersRoot;
    int currentLine;
    int lineRank;
    int lineCount;
    RootLine lines[MAX_LINES];

    PawnTable pawnTable;
    EvalCache evalCache;
    Move killers[MAX_HEIGHT][2];  // a row for every height a search can reach
    HistoryTable history;
};

// Whether the root search tries move in the line the thread is on.
inline bool rootMoveSearched(const Thread& thread, Move move) {
    const SharedSearch& shared = *thread.shared;
    if (shared.restrictsRoot || shared.rootInTables) {
        int index = 0;
        while (index < shared.rootMoveCount && shared.rootMoves[index] != move) index++;
        if (index == shared.rootMoveCount) return false;
        if (shared.rootInTables && shared.rootRanks[index] != thread.lineRank) return false;
    }
    for (int i = 0; i < thread.currentLine; i++)
        if (thread.lines[i].pv.moves[0] == move) return false;
    return true;
}

// A new pool of count records (count at least 1) with empty pawn tables,
// killers and history, all pointing to shared; throws std::bad_alloc when
// the heap cannot supply it. The caller enters the pool into shared.
Thread* createThreadPool(int count, SharedSearch& shared);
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

// Sets a record up for the search its shared record describes, as every
// search starts: history aged, depth, nodes, table fills and abort 0, the
// board a copy of the root; killers, pawn table and evaluation cache kept.
void prepareThreadForSearch(Thread& thread);

// Node count of the whole pool; a snapshot while the others still count.
uint64_t poolNodes(const SharedSearch& shared);

// Endgame-table reads of the whole pool, the same kind of snapshot.
uint64_t poolTbHits(const SharedSearch& shared);

// The deepest height any thread of the pool reached in its current depth.
int poolSeldepth(const SharedSearch& shared);

// The table fills of the whole pool not yet in the table's used count, and
// adding them to it once the threads have ended.
uint64_t poolTableFills(const SharedSearch& shared);
void addPoolTableFills(SharedSearch& shared);

// Tells every thread of the pool to stop. The caller holds the lock.
void signalStop(SharedSearch& shared);
