// Recognising a command line and dispatching it.
#include "uci/commands.h"

#include "uci/bench.h"
#include "uci/displaycommand.h"
#include "uci/evalcommand.h"
#include "uci/go.h"
#include "uci/options.h"
#include "uci/output.h"
#include "uci/parse.h"
#include "uci/perftcommand.h"
#include "uci/position.h"

namespace {

void identify() {
    // The reply is joined into one string and sent in a single call. optionLines() has to end in a
    // newline, or "uciok" would not start a line of its own.
    sendLine(("id name Tobrenne 8.61\n"
              "id author Halvecka\n" +
              optionLines() + "uciok\n")
                 .c_str());
}

}  // namespace

// The tests run in this order; whole-line tests need the exact word, prefix
// tests leave the rest of the line to the command. Case matters.
Command recogniseCommand(const char* line) {
    // This test is exact, so "ucinewgame" falls through to its own test below.
    if (is(line, "uci")) return Command::UCI;
    if (is(line, "isready")) return Command::IS_READY;
    if (startsWith(line, "setoption")) return Command::SET_OPTION;
    if (is(line, "ucinewgame")) return Command::NEW_GAME;
    if (startsWith(line, "position")) return Command::POSITION;
    // The prefix alone decides, so "gox" counts as a go too. isGo in input.cpp counts searches by
    // the same two letters: a change to one test needs the same change in the other.
    if (startsWith(line, "go")) return Command::GO;
    if (is(line, "quit")) return Command::QUIT;
    if (startsWith(line, "perft")) return Command::PERFT;
    if (startsWith(line, "bench")) return Command::BENCH;
    if (is(line, "eval")) return Command::EVAL;
    if (is(line, "d")) return Command::DISPLAY;
    if (is(line, "stop")) return Command::STOP;
    if (is(line, "ponderhit")) return Command::PONDER_HIT;
    // An empty line, an unknown word and a whole-line command with a trailing blank, such as "stop
    // ", all end up here.
    return Command::NONE;
}

bool handleCommand(EngineState& state, const char* line) {
    switch (recogniseCommand(line)) {
        case Command::UCI:
            identify();
            break;
        case Command::IS_READY:
            sendLine("readyok\n");
            break;
        case Command::SET_OPTION:
            setOptionCommand(state, line);
            break;
        case Command::NEW_GAME:
            newGameCommand(state);
            break;
        case Command::POSITION:
            positionCommand(state, line);
            break;
        case Command::GO:
            goCommand(state, line);
            break;
        case Command::QUIT:
            // On false runCommandLoop returns, so lines still queued behind "quit" are not run.
            return false;
        case Command::PERFT:
            perftCommand(state, line);
            break;
        case Command::BENCH:
            // The returned figures are dropped because benchCommand has already printed them.
            benchCommand(state, line);
            break;
        case Command::EVAL:
            evalCommand(state);
            break;
        case Command::DISPLAY:
            displayCommand(state);
            break;
        // The reader thread calls requestStop itself when it reads "stop" with a search
        // unfinished; the queued copy of the line then arrives here and has no effect.
        case Command::STOP:  // no search runs: nothing to stop
        case Command::PONDER_HIT:
        case Command::NONE:
            break;
    }
    return true;
}
