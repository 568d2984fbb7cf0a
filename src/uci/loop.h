// The command loop: the main thread reads every line of standard input and
// dispatches it, also while a search runs in the background.
#pragma once

#include "uci/commands.h"
#include "uci/engine.h"

// A line holds at most 8,191 characters: a longer one is handed over in
// pieces, each run as a line of its own.
constexpr int LINE_BUFFER_SIZE = 8192;

// Cuts a line read with its terminator at the first LF, then the first CR.
void cutLineEnd(char* line);

// One line, as the loop runs it. While a search runs, "isready" is answered
// at once, "stop" ends the search and returns once its "bestmove" is out,
// "quit" ends it and returns false (after its bestmove, unless the stopped
// threads take longer than 50 ms to answer), lines that are no command are
// ignored, and every other command is held in state.waiting and run, in
// arrival order, once the search has answered. The count of "go perft" runs
// in the background the same way, its last line standing for "bestmove".
// Held lines whose search has ended run first. Returns false on "quit".
bool processLine(EngineState& state, const char* line);

// Runs held lines as long as no search runs; the loop calls it when a
// search ends.
void runWaitingLines(EngineState& state);

// The end of input, which is not a "quit": held lines still run, a search
// with limits runs to its own end and answers, an infinite one is ended like
// "stop". Returns when nothing runs any more.
void endOfInput(EngineState& state);

// Reads and runs commands until "quit" or the end of input; returns the
// process's exit status, 1 in both cases.
int runCommandLoop(EngineState& state);

// Wakes the loop from its wait for input: called when a search has answered,
// so that held lines run without waiting for the next input line.
void wakeCommandLoop();
