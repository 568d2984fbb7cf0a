// How a search speaks to the outside world. The search builds no text: the
// listener decides what a depth or a result becomes.
#pragma once

#include "board/types.h"

struct Thread;
struct SearchInfo;

struct SearchListener {
    // A depth was recorded (always deeper than the one before), its lines
    // in thread.lines[0 .. thread.lineCount - 1], best first. Called by the
    // search thread that completed it, under the search lock.
    virtual void depthCompleted(const Thread& thread, int depth) = 0;
    // The search is over and every search thread has ended: called once per
    // search on the owner thread, with the move to answer (NONE_MOVE when
    // the root has no legal move) and the move to ponder on (NONE_MOVE when
    // none was asked for or none is known).
    virtual void searchFinished(const SearchInfo& info, Move bestMove, Move ponderMove) = 0;
    // A note for the user, for example that a search thread could not start.
    virtual void message(const char* text) = 0;

   protected:
    ~SearchListener() = default;
};
