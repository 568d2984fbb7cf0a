// "position [startpos | fen <FEN>] [moves <move> ...]": sets the current
// position; a refused FEN keeps the old one and says why.
#pragma once

#include "uci/engine.h"

void positionCommand(EngineState& state, const char* line);
