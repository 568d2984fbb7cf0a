// What the command loop owns for the life of the process, and the command
// handlers it dispatches to.
#pragma once

#include <deque>
#include <string>

#include "board/board.h"
#include "search/pool.h"

struct EngineState {
    Board position;  // the current position
    // UCI_Chess960; the position command hands it to every position it sets.
    bool chess960 = false;
    SearchPool pool;  // the search threads and the running search, if any
    // Lines that arrived during a search and run, in arrival order, once
    // its "bestmove" is out (see processLine).
    std::deque<std::string> waiting;
};

// Start-up: builds every table, the pool of one thread and the 16 MB table,
// and sets the start position. Prints nothing.
void initializeEngine(EngineState& state);

// The search side of start-up: the pool of one thread and the 16 MB
// transposition table.
void initializeSearchState(EngineState& state);

// The commands the loop recognises, by the fixed list of tests (whole-line
// or prefix, case-sensitive) tried in this order.
enum class Command {
    UCI,
    IS_READY,
    SET_OPTION,
    NEW_GAME,
    POSITION,
    GO,
    QUIT,
    PERFT,
    BENCH,
    EVAL,
    DISPLAY,
    STOP,
    NONE
};
Command recogniseCommand(const char* line);

// Runs one input line (already cut at CR/LF) now, with no search running.
// Returns false on "quit". "go" starts the search and returns at once.
bool handleCommand(EngineState& state, const char* line);

// Command handlers, each given the whole line.
void positionCommand(EngineState& state, const char* line);
void perftCommand(EngineState& state, const char* line);
void goCommand(EngineState& state, const char* line);
void setOptionCommand(EngineState& state, const char* line);
// The "option name ..." lines of the "uci" reply, one per option.
std::string optionLines();
void newGameCommand(EngineState& state);
void benchCommand(EngineState& state, const char* line);
void evalCommand(EngineState& state);
void displayCommand(EngineState& state);

// The one way out: writes whole lines to stdout and flushes at once. Safe
// from any thread; lines of different callers never mix.
void sendLine(const char* text);
