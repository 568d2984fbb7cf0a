/*
 * Runs one move count at a time on a worker thread and prints its results from there. The caller
 * steers it through the shared DivideRun: the atomic stop flag asks the worker to end, while
 * running, guarded by the lock, tells waiters when it has. A finished worker must still be joined,
 * which both waiting functions do and startDivide relies on.
 */
#include "uci/divide.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>

#include "board/move.h"
#include "movegen/movetext.h"
#include "movegen/perft.h"
#include "search/reply.h"
#include "uci/output.h"

namespace {

// The board is a copy, so the current position may change while the count runs.
void countRootMoves(DivideRun& run, Board board, int depth) {
    char text[96];
    uint64_t total = 0;
    int counted = 0, legal = 0;
    if (depth == 0) {
        total = 1;
    } else {
        Move moves[MAX_MOVES];
        legal = legalRootMoves(board, moves);
        for (int i = 0; i < legal && !run.stop.load(std::memory_order_relaxed); i++) {
            Undo undo;
            applyMove(board, moves[i], undo);
            const uint64_t leaves = perft(board, depth - 1, run.stop);
            revertMove(board, moves[i], undo);
            // A stop may have cut this subtree short, so its count is dropped, not printed.
            if (run.stop.load(std::memory_order_relaxed)) break;
            char move[6];
            moveToString(moves[i], move, board.castling);
            std::snprintf(text, sizeof(text), "%s: %" PRIu64 "\n", move, leaves);
            sendLine(text);
            total += leaves;
            counted++;
        }
    }
    // A stop that comes after the last move was counted still prints the total, as counted equals
    // legal.
    if (run.stop.load(std::memory_order_relaxed) && counted < legal)
        std::snprintf(text, sizeof(text), "info string go perft stopped: %d of %d moves counted, no total\n",
                      counted, legal);
    else
        std::snprintf(text, sizeof(text), "\nNodes searched: %" PRIu64 "\n\n", total);
    sendLine(text);
    {
        // Cleared only after the last line is sent, so whoever sees running false knows the output
        // is complete.
        std::lock_guard<std::mutex> guard(run.lock);
        run.running = false;
    }
    run.changed.notify_all();
    // Runs on the worker thread, so the hook must not wait for the count: the thread would join
    // itself.
    if (run.idleHook) run.idleHook();
}

}  // namespace

void startDivide(DivideRun& run, const Board& root, int depth) {
    // Also joins the old thread; assigning to a joinable std::thread would terminate the process.
    waitForDivide(run);
    run.stop.store(false);
    {
        std::lock_guard<std::mutex> guard(run.lock);
        // Set before the thread exists; otherwise a short count could clear it first and leave it
        // true for good.
        run.running = true;
    }
    run.worker = std::thread(countRootMoves, std::ref(run), root, depth);
}

void stopDivide(DivideRun& run) { run.stop.store(true); }

bool divideIsRunning(DivideRun& run) {
    std::lock_guard<std::mutex> guard(run.lock);
    return run.running;
}

void waitForDivide(DivideRun& run) {
    {
        // The lock is released before the join, because the worker may still be in its idle hook,
        // which may need it.
        std::unique_lock<std::mutex> guard(run.lock);
        run.changed.wait(guard, [&] { return !run.running; });
    }
    if (run.worker.joinable()) run.worker.join();
}

bool waitForDivideFor(DivideRun& run, int milliseconds) {
    {
        std::unique_lock<std::mutex> guard(run.lock);
        if (!run.changed.wait_for(guard, std::chrono::milliseconds(milliseconds),
                                  [&] { return !run.running; }))
            return false;
    }
    if (run.worker.joinable()) run.worker.join();
    return true;
}
