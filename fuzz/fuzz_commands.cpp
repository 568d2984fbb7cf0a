// libFuzzer target over the command loop: every input is a series of lines
// handed to handleCommand exactly as the line reader hands them over (cut at
// 8,191 characters, then at LF and CR). Commands whose cost has no bound in
// the input itself are kept affordable: every "go" gets a node limit as its
// last token (a later keyword replaces an earlier one, so the fuzzed limits
// are still parsed), and perft, bench, Hash and Threads are skipped beyond
// small values. Huge and negative values of those are covered by tests.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "uci/engine.h"
#include "uci/loop.h"
#include "uci/parse.h"

namespace {

EngineState* state = nullptr;

bool affordable(const char* line) {
    if (startsWith(line, "perft")) return readInt(textAfter(line, 6)) <= 3;
    if (startsWith(line, "bench")) {
        int depth = readInt(textAfter(line, 6));
        return depth < 0 || (depth >= 1 && depth <= 2);
    }
    if (startsWith(line, "setoption name Hash value")) return readInteger(textAfter(line, 25)) <= 4;
    if (startsWith(line, "setoption name Threads value")) return readInteger(textAfter(line, 28)) <= 3;
    return true;
}

void runLine(std::string line) {
    char buffer[LINE_BUFFER_SIZE + 16];
    std::snprintf(buffer, sizeof(buffer), "%s", line.c_str());
    cutLineEnd(buffer);
    if (!affordable(buffer)) return;
    if (startsWith(buffer, "go")) {
        std::string bounded = std::string(buffer) + " nodes 1500";
        processLine(*state, bounded.c_str());
        return;
    }
    processLine(*state, buffer);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::freopen("/dev/null", "w", stdout);
    state = new EngineState;
    initializeEngine(*state);
    // The smallest table keeps "ucinewgame" and "bench" cheap.
    handleCommand(*state, "setoption name Hash value 1");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string pending;
    for (size_t i = 0; i < size; i++) {
        char c = char(data[i]);
        if (c == '\0') c = ' ';  // a read stops nowhere on NUL; keep lines whole
        pending += c;
        if (c == '\n' || pending.size() == LINE_BUFFER_SIZE - 1) {
            runLine(pending);
            pending.clear();
        }
    }
    if (!pending.empty()) runLine(pending);
    endOfInput(*state);
    return 0;
}
