// How a search speaks to the outside world. The search builds no text: the
// listener decides what a depth or a result becomes.
#pragma once

#include <cstdint>

#include "search/shared.h"

// What a score of a report is: exact, or only a bound because a root search
// fell outside its aspiration window.
constexpr int SCORE_EXACT = 0;
constexpr int SCORE_LOWER_BOUND = 1;  // the true score is at least this
constexpr int SCORE_UPPER_BOUND = 2;  // the true score is at most this

// The whole pool's figures at one moment of a search, as every report
// carries them.
struct SearchFigures {
    uint64_t nodes;
    double elapsed;  // milliseconds since the search started
    int hashfull;    // per mille of the table in use
    uint64_t tbhits;
    bool tablebases;  // endgame tables are in use: the lines show tbhits
};

// What a completed depth reports, gathered by the thread that recorded it,
// under the search lock: the pool's figures, and the lines shown.
struct DepthReport {
    int depth;
    int seldepth;           // the deepest height reached, at least depth
    const RootLine* lines;  // best first; valid only during the call
    int lineCount;          // the lines shown, at least 1
    SearchFigures figures;
    int bound = SCORE_EXACT;  // of every line's score
};

// What a finished search reports, once every search thread has ended.
struct SearchResult {
    Move bestMove;    // NONE_MOVE when the root has no legal move
    Move ponderMove;  // NONE_MOVE when none was asked for or none is known
    int completedDepth;
    SearchFigures figures;  // of the whole search
    // A stop (by command, clock or node limit) came inside a depth, so the
    // last depth report does not have the final figures.
    bool endedInsideDepth;
};

struct SearchListener {
    // A depth was recorded (always deeper than the one before). Called by
    // the search thread that completed it, under the search lock.
    virtual void depthCompleted(const DepthReport& report) = 0;
    // Liveness lines of a long search (search/liveness.h), under the search
    // lock: the root move the search starts on, the number-th of its line,
    // and a root search that fell outside its window (report.bound set,
    // one line, at a depth that may already have been reported).
    virtual void rootMoveStarted(int depth, Move move, int number) = 0;
    virtual void rootBoundFound(const DepthReport& report) = 0;
    // The search is over and every search thread has ended: called once per
    // search on the owner thread, with the move to answer.
    virtual void searchFinished(const SearchResult& result) = 0;
    // A note for the user, for example that a search thread could not start.
    virtual void message(const char* text) = 0;

   protected:
    ~SearchListener() = default;
};
