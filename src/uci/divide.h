// The count behind "go perft N": the leaf count of every legal root move,
// one line each, and their total, counted on a thread of its own so that
// the command loop goes on reading ("isready" is answered, "stop" ends it).
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "board/board.h"

struct DivideRun {
    // Under lock: set by startDivide, cleared once the last line is out.
    std::mutex lock;
    std::condition_variable changed;
    bool running = false;
    std::atomic<bool> stop{false};
    std::thread worker;
    // Called by the worker once it has ended and running is cleared, for a
    // caller that waits for other things too (the command loop waits for
    // input); may be null.
    void (*idleHook)() = nullptr;
};

// Starts the count of root depth plies deep (depth 0 or more) and returns
// at once; the previous count must have ended. It prints
// "<move>: <count>" for every legal move as it is counted, in the move
// generator's order and in root's castling notation, then an empty line and
// "Nodes searched: <total>"; stopped, it prints the moves counted so far
// and one info string line instead of the total.
void startDivide(DivideRun& run, const Board& root, int depth);

// Ends a running count at once (it prints its last line first); nothing
// when none runs.
void stopDivide(DivideRun& run);

// Whether a count has been started and has not printed its last line.
bool divideIsRunning(DivideRun& run);

// Waits until the running count (if any) has ended and its thread is
// joined; with a time limit, at most milliseconds, and true when it has.
void waitForDivide(DivideRun& run);
bool waitForDivideFor(DivideRun& run, int milliseconds);
