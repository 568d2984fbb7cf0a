// Reading standard input line by line.
#pragma once

#include "uci/engine.h"

// The line buffer holds 8,191 characters and the end of string: a longer
// line is handed over in pieces, each tested as a line of its own.
constexpr int LINE_BUFFER_SIZE = 8192;

// Cuts a line read with its terminator at the first LF, then the first CR.
void cutLineEnd(char* line);

// Reads and runs commands until "quit" or the end of input; returns the
// process's exit status, which is 1 in both cases. A thread of its own reads
// standard input, so that "stop" reaches a running search at once; every
// other line waits and is run in arrival order after the search, as if the
// loop had read it then. "quit" and the end of input also end an infinite
// search, which has no other end.
int runCommandLoop(EngineState& state);
