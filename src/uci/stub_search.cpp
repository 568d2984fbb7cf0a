// Placeholders until the search commands exist: they do nothing.
#include "uci/engine.h"

void initializeSearchState(EngineState&) {}
void goCommand(EngineState&, const char*) {}
void setOptionCommand(EngineState&, const char*) {}
void newGameCommand(EngineState&) {}
void benchCommand(EngineState&, const char*) {}
