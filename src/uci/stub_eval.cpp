// Placeholders until the evaluation console commands exist: they do nothing.
#include "uci/engine.h"

void evalCommand(EngineState&) {}
void displayCommand(EngineState&) {}
