// What the threads of one search share: the root and its moves, the limits
// and the clock, the lines asked for, the pondering state, the per-depth
// results and the listener. The pool owns one such record; every thread
// record points to it, so a search thread reaches all of it in one step.
#pragma once

#include <atomic>
#include <mutex>

#include "board/board.h"
#include "search/strength.h"

struct Thread;
struct SearchListener;

// The most lines a search reports per depth ("MultiPV").
constexpr int MAX_LINES = 256;

struct PVariation {
    Move moves[MAX_HEIGHT];
    int length;
};

// One line of a depth: the variation (its first move a root move) and its
// score.
struct RootLine {
    PVariation pv;
    int score;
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
    // "go mate N": stop once a depth proves a mate in at most mateIn moves
    // for the side to move; 0: no such limit.
    int mateIn;
};

// The result recorded for each completed depth; touched only under the
// search lock. Index 0 is never written.
struct SearchInfo {
    int completedDepth;
    Move bestMoves[MAX_DEPTH];
    PVariation bestLine;  // the first line of the depth recorded last
    // lineScores[d][i]: the score of line i of depth d, line 0 the best. The
    // aspiration windows of each line come from its own earlier scores, and
    // the strength limit chooses among the lines of the depth recorded last.
    int lineScores[MAX_DEPTH][MAX_LINES];
    // The lines of the depth recorded last, best first: their first moves.
    int lastLineCount;
    Move lastLineMoves[MAX_LINES];
    // The search ended with the depth recorded last: a stop test held right
    // after it, or it was the deepest depth. Otherwise a stop (by command,
    // clock or node limit) came inside a depth.
    bool endedWithDepth;
};

// How a search reads the endgame tables (the Syzygy options).
struct TablebaseUse {
    // Positions of at most this many pieces are read (the loaded tables'
    // largest, within SyzygyProbeLimit); 0: no table is in use.
    int pieces = 0;
    // Below the root, a position of exactly that many pieces is read only
    // with at least this depth left (fewer pieces: at any depth).
    int probeDepth = 1;
    // Cursed wins and blessed losses count as draws (Syzygy50MoveRule).
    bool rule50 = true;
};

// What a caller asks of one search (the go command, the benchmark, a test).
struct SearchRequest {
    Limits limits{};
    // Tick count of the "go": the search, its clock and its info lines' time
    // start here.
    double startTime = 0;
    double idealTime = 0;  // soft budget in milliseconds (clock and move time only)
    double maxTime = 0;    // hard budget
    int lines = 1;         // root moves to search per depth, best first
    // Of those, the lines sent per depth; 0: all. The strength limit searches
    // more lines than the GUI asked for and shows only those it asked for.
    int shownLines = 0;
    // The root moves to search ("go searchmoves"); none: every legal move.
    Move searchMoves[MAX_MOVES];
    int searchMoveCount = 0;
    // "go ponder": the clock is not watched until ponderHit.
    bool ponder = false;
    // The answer is held until stopSearch ("go infinite"), also when the
    // search ends by itself; with ponder, also after ponderHit.
    bool waitForStop = false;
    // The reply names a move to ponder on when there is one.
    bool wantPonderMove = false;
    WeakerChoice choice;
    TablebaseUse tablebases;
};

struct SharedSearch {
    // The pool, fixed between resizes.
    Thread* threads = nullptr;  // threadCount consecutive records
    int threadCount = 0;
    std::mutex lock;  // the search lock

    // The running (or last) search; set before it starts. request is the
    // caller's, with lines and shownLines brought within the root moves and
    // idealTime adjusted as the search goes (under the lock).
    Board root;
    SearchRequest request;
    Move rootMoves[MAX_MOVES];  // the moves searched at the root, in generation order
    int rootMoveCount;
    bool restrictsRoot;  // rootMoves leaves out some legal moves
    // The root is in the tables: rootRanks[i] is the tables' rank of
    // rootMoves[i] (tablebase/probe.h), and rootMoves are in rank order, best
    // first (generation order among equals). Each line searches only the
    // moves of the best rank left, so the first keeps the tables' result.
    bool rootInTables = false;
    int rootRanks[MAX_MOVES];
    // While set the clock is not watched; cleared by ponderHit, which also
    // moves the clock's start to its own moment.
    std::atomic<bool> pondering{false};
    std::atomic<double> clockStart{0};
    SearchInfo info;  // under the lock
    SearchListener* listener;
};
