// "d": the current position as a diagram, its FEN, side to move, key and
// the pieces giving check.
#pragma once

#include "uci/engine.h"

void displayCommand(EngineState& state);
