// Recognising a command line and dispatching it.
#include <cstdio>
#include <cstring>

#include "uci/engine.h"

namespace {

bool is(const char* line, const char* word) { return std::strcmp(line, word) == 0; }
bool startsWith(const char* line, const char* word) {
    return std::strncmp(line, word, std::strlen(word)) == 0;
}

void identify() {
    sendLine(
        "id name Tobrenne 8.61\n"
        "id author Halvecka\n"
        "option name Hash type spin default 16 min 1 max 2048\n"
        "option name Threads type spin default 1 min 1 max 2048\n"
        "uciok\n");
}

}  // namespace

void sendLine(const char* text) {
    std::fputs(text, stdout);
    std::fflush(stdout);
}

// The tests run in this order; whole-line tests need the exact word, prefix
// tests leave the rest of the line to the command. Case matters.
bool handleCommand(EngineState& state, const char* line) {
    if (is(line, "uci"))
        identify();
    else if (is(line, "isready"))
        sendLine("readyok\n");
    else if (startsWith(line, "setoption"))
        setOptionCommand(state, line);
    else if (is(line, "ucinewgame"))
        newGameCommand(state);
    else if (startsWith(line, "position"))
        positionCommand(state, line);
    else if (startsWith(line, "go"))
        goCommand(state, line);
    else if (is(line, "quit"))
        return false;
    else if (startsWith(line, "perft"))
        perftCommand(state, line);
    else if (startsWith(line, "bench"))
        benchCommand(state, line);
    else if (is(line, "eval"))
        evalCommand(state);
    else if (is(line, "d"))
        displayCommand(state);
    return true;
}
