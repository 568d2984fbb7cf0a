// The two perft commands: "perft <depth>", the leaf count of the current
// position, and "go perft <depth>", the count of every legal move from it.
#pragma once

#include "uci/engine.h"

// Prints the count and returns when it is done.
void perftCommand(EngineState& state, const char* line);

// Starts the count of every root move in the background (see startDivide)
// and returns at once, as "go" does with a search; a negative depth is
// refused.
void goPerftCommand(EngineState& state, int depth);
