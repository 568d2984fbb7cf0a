#include "uci/options.h"

#include <algorithm>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "search/thread.h"
#include "search/ttable.h"
#include "uci/output.h"
#include "uci/parse.h"

namespace {

constexpr int DEFAULT_HASH_MEGABYTES = 16;
// Beyond these no machine has the memory: 2^43 MB is the whole 64-bit
// address space, and a pool's count must fit in an int.
constexpr int64_t MAX_TABLE_MEGABYTES = int64_t(1) << 43;
constexpr int64_t MAX_THREADS = INT32_MAX;

// The value after the option's words; below the announced minimum of 1 it
// is raised to it, and the engine says so (a Hash of 0 or less would get the
// smallest table either way).
int64_t optionValue(const char* value, const char* name) {
    const int64_t number = readInteger(value);
    if (number >= 1) return number;
    char text[160];
    std::snprintf(text, sizeof(text), "info string %s %" PRId64 " is below the minimum of 1; 1 is used\n",
                  name, number);
    sendLine(text);
    return 1;
}

void setHash(EngineState&, const char* value) {
    const int64_t megabytes = optionValue(value, "Hash");
    if (megabytes > MAX_TABLE_MEGABYTES) {
        sendLine("info string Hash refused: the value is too large; the table stays as it was\n");
        return;
    }
    try {
        initializeTranspositionTable(megabytes);
    } catch (const std::bad_alloc&) {
        char text[160];
        std::snprintf(text, sizeof(text),
                      "info string Hash refused: not enough memory for %" PRId64
                      " MB; the table stays as it was\n",
                      megabytes);
        sendLine(text);
    }
}

void setThreads(EngineState& state, const char* value) {
    const int64_t count = optionValue(value, "Threads");
    if (count > MAX_THREADS) {
        sendLine("info string Threads refused: the value is too large; the pool stays as it was\n");
        return;
    }
    try {
        resizeSearchPool(state.pool, int(count));
    } catch (const std::bad_alloc&) {
        char text[160];
        std::snprintf(text, sizeof(text),
                      "info string Threads refused: not enough memory for %" PRId64
                      " search threads; the pool stays as it was\n",
                      count);
        sendLine(text);
    }
}

void setMultiPV(EngineState& state, const char* value) {
    state.multiPV = int(std::min<int64_t>(optionValue(value, "MultiPV"), MAX_LINES));
}

// Every option the engine offers: "uci" announces them in this order and
// "setoption name <name> value <number>" sets them. An option is added here
// and nowhere else.
struct SpinOption {
    const char* name;
    int defaultValue, min, max;
    void (*set)(EngineState& state, const char* value);
};

constexpr SpinOption Options[] = {
    {"Hash", DEFAULT_HASH_MEGABYTES, 1, 2048, setHash},
    {"Threads", 1, 1, 2048, setThreads},
    {"MultiPV", 1, 1, MAX_LINES, setMultiPV},
};

}  // namespace

void initializeSearchState(EngineState& state) {
    resizeSearchPool(state.pool, 1);
    initializeTranspositionTable(DEFAULT_HASH_MEGABYTES);
}

std::string optionLines() {
    std::string lines;
    char line[160];
    for (const SpinOption& option : Options) {
        std::snprintf(line, sizeof(line), "option name %s type spin default %d min %d max %d\n", option.name,
                      option.defaultValue, option.min, option.max);
        lines += line;
    }
    return lines;
}

// The option's name and the words around it must be exact, case included,
// or the line is ignored.
void setOptionCommand(EngineState& state, const char* line) {
    for (const SpinOption& option : Options) {
        const std::string prefix = std::string("setoption name ") + option.name + " value";
        if (startsWith(line, prefix.c_str())) option.set(state, textAfter(line, int(prefix.size())));
    }
}

void newGameCommand(EngineState& state) {
    const SharedSearch& shared = state.pool.shared;
    for (int i = 0; i < shared.threadCount; i++) clearThreadMemory(shared.threads[i]);
    clearTranspositionTable();
}
