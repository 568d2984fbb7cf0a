// The options: their announcement in the "uci" reply, "setoption", and
// "ucinewgame", which forgets what earlier searches learnt.
#pragma once

#include <string>

#include "uci/engine.h"

// The search side of start-up: the pool of one thread and the 16 MB
// transposition table.
void initializeSearchState(EngineState& state);

// The "option name ..." lines of the "uci" reply, one per option.
std::string optionLines();

void setOptionCommand(EngineState& state, const char* line);
void newGameCommand(EngineState& state);
