// The options ("Hash" and "Threads"), their announcement and "ucinewgame".
#include <algorithm>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "search/thread.h"
#include "search/ttable.h"
#include "uci/engine.h"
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
};

// UCI_Chess960, "true" or "false": how castling moves and FEN castling
// fields are written and read (see CastlingRules). It holds for the current
// position at once and for every position set after.
void setChess960(EngineState& state, const char* value) {
    while (*value == ' ') value++;
    if (std::strcmp(value, "true") != 0 && std::strcmp(value, "false") != 0) {
        sendLine("info string UCI_Chess960 refused: the value must be true or false\n");
        return;
    }
    state.chess960 = std::strcmp(value, "true") == 0;
    state.position.castling.chess960 = state.chess960;
}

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
    lines += "option name UCI_Chess960 type check default false\n";
    return lines;
}

// The option's name and the words around it must be exact, case included,
// or the line is ignored.
void setOptionCommand(EngineState& state, const char* line) {
    for (const SpinOption& option : Options) {
        const std::string prefix = std::string("setoption name ") + option.name + " value";
        if (startsWith(line, prefix.c_str())) option.set(state, textAfter(line, int(prefix.size())));
    }
    if (startsWith(line, "setoption name UCI_Chess960 value"))
        setChess960(state, textAfter(line, int(std::strlen("setoption name UCI_Chess960 value"))));
}

void newGameCommand(EngineState& state) {
    Thread* threads = state.pool.threads;
    for (int i = 0; i < threads[0].threadCount; i++) clearThreadMemory(threads[i]);
    clearTranspositionTable();
}
