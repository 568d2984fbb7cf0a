// "perft <depth>": the leaf count of the current position.
#pragma once

#include "uci/engine.h"

void perftCommand(EngineState& state, const char* line);
