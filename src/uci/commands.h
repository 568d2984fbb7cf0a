// Recognising a command line and dispatching it to its command.
#pragma once

#include "uci/engine.h"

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
    PONDER_HIT,
    NONE
};
Command recogniseCommand(const char* line);

// Runs one input line (already cut at CR/LF) now, with no search running.
// Returns false on "quit". "go" starts the search and returns at once.
bool handleCommand(EngineState& state, const char* line);
