// The two options, "Hash" and "Threads", and "ucinewgame".
#include <algorithm>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>

#include "search/thread.h"
#include "search/ttable.h"
#include "uci/engine.h"
#include "uci/parse.h"

namespace {

constexpr const char* HASH_OPTION = "setoption name Hash value";
constexpr const char* THREADS_OPTION = "setoption name Threads value";
constexpr int DEFAULT_HASH_MEGABYTES = 16;
// Beyond these no machine has the memory: 2^43 MB is the whole 64-bit
// address space, and a pool's count must fit in an int.
constexpr int64_t MAX_TABLE_MEGABYTES = int64_t(1) << 43;
constexpr int64_t MAX_THREADS = INT32_MAX;

// The value after the option's words; below the announced minimum of 1 it
// is raised to it, and the engine says so (a Hash of 0 or less would get the
// smallest table either way).
int64_t optionValue(const char* line, const char* prefix, const char* name) {
    const int64_t value = readInteger(textAfter(line, int(std::strlen(prefix))));
    if (value >= 1) return value;
    char text[160];
    std::snprintf(text, sizeof(text), "info string %s %" PRId64 " is below the minimum of 1; 1 is used\n",
                  name, value);
    sendLine(text);
    return 1;
}

void setHash(int64_t megabytes) {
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

void setThreads(EngineState& state, int64_t count) {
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

}  // namespace

void initializeSearchState(EngineState& state) {
    resizeSearchPool(state.pool, 1);
    initializeTranspositionTable(DEFAULT_HASH_MEGABYTES);
}

// Both tests are made on the same line, Hash first; option names and the
// words around them must be exact, or the line is ignored.
void setOptionCommand(EngineState& state, const char* line) {
    if (startsWith(line, HASH_OPTION)) setHash(optionValue(line, HASH_OPTION, "Hash"));
    if (startsWith(line, THREADS_OPTION)) setThreads(state, optionValue(line, THREADS_OPTION, "Threads"));
}

void newGameCommand(EngineState& state) {
    Thread* threads = state.pool.threads;
    for (int i = 0; i < threads[0].threadCount; i++) clearThreadMemory(threads[i]);
    clearTranspositionTable();
}
