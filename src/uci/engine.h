// What the command loop owns for the life of the process, and the command
// handlers it dispatches to.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "board/board.h"

struct Thread;

struct EngineState {
    Board position;             // the current position
    Thread* threads = nullptr;  // the pool (threadCount is in each record)
    std::mutex lock;            // the one search lock

    // Between the line reader and the searches. "go" lines are numbered from
    // 1 in the order they arrive; goNumber is the one searched now or last,
    // searching says whether its threads run (both under the lock), and
    // stopTarget is the number of the "go" that a "stop" has ended.
    uint64_t goNumber = 0;
    bool searching = false;
    std::atomic<uint64_t> stopTarget{0};
};

// Ends the search of "go" number goNumber at once if it runs, or as soon as
// it starts. Safe from any thread.
void requestStop(EngineState& state, uint64_t goNumber);

// Start-up: builds every table, the pool of one thread and the 16 MB table,
// and sets the start position. Prints nothing.
void initializeEngine(EngineState& state);

// The search side of start-up: the pool of one thread and the 16 MB
// transposition table.
void initializeSearchState(EngineState& state);

// Runs one input line (already cut at CR/LF). Returns false on "quit".
bool handleCommand(EngineState& state, const char* line);

// Command handlers, each given the whole line.
void positionCommand(EngineState& state, const char* line);
void perftCommand(EngineState& state, const char* line);
void goCommand(EngineState& state, const char* line);
void setOptionCommand(EngineState& state, const char* line);
void newGameCommand(EngineState& state);
void benchCommand(EngineState& state, const char* line);
void evalCommand(EngineState& state);
void displayCommand(EngineState& state);

// Writes text to stdout and flushes at once (every reply is flushed).
void sendLine(const char* text);
