/*
 * Answers the two perft commands: one counts to the end before it replies, the other only hands
 * position and depth to startDivide.
 */
#include "uci/perftcommand.h"

#include <cinttypes>
#include <cstdio>

#include "movegen/perft.h"
#include "uci/output.h"
#include "uci/parse.h"

void perftCommand(EngineState& state, const char* line) {
    // Skips "perft "; a bare "perft" leaves empty text, which reads as depth 0.
    int depth = readInt(textAfter(line, 6));
    if (depth < 0) {
        sendLine("info string perft refused: the depth must be 0 or more\n");
        return;
    }
    char reply[32];
    std::snprintf(reply, sizeof(reply), "%" PRIu64 "\n", perft(state.position, depth));
    sendLine(reply);
}

void goPerftCommand(EngineState& state, int depth) {
    if (depth < 0) {
        sendLine("info string go perft refused: the depth must be 0 or more\n");
        return;
    }
    startDivide(state.divide, state.position, depth);
}
