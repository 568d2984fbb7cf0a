// Placeholder until the "d" console command exists: it does nothing.
#include "uci/engine.h"

void displayCommand(EngineState&) {}
