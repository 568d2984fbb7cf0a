// "eval": the static evaluation of the current position, term by term.
#pragma once

#include "uci/engine.h"

void evalCommand(EngineState& state);
