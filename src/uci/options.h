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

// "setoption name <name> [value <value>]" in its parts: the name is every
// word between "name" and "value" (it may have blanks), the value every word
// after "value"; words split at any white space, runs of it counting as one
// blank. named is false (and both empty) when the second word is not "name".
struct SetOptionLine {
    bool named = false;
    std::string name, value;
};
SetOptionLine readSetOptionLine(const char* line);

// Option names and check values compare without regard to case.
bool sameWords(const std::string& a, const char* b);

void setOptionCommand(EngineState& state, const char* line);
void newGameCommand(EngineState& state);
