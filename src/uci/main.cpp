// Tobrenne: a UCI chess engine. Start-up, then the command loop.
#include "uci/engine.h"
#include "uci/input.h"

int main() {
    static EngineState state;
    initializeEngine(state);
    return runCommandLoop(state);
}
