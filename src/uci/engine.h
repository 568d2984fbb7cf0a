// What the command loop owns for the life of the process, and the command
// handlers it dispatches to.
#pragma once

#include <mutex>

#include "board/board.h"

struct Thread;

struct EngineState {
    Board position;         // the current position
    Thread* threads = nullptr;  // the pool (threadCount is in each record)
    std::mutex lock;        // the one search lock
};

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
