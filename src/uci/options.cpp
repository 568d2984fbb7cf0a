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

// A spin option's value within its announced range; a value outside it is
// moved to the nearer end, and the engine says so.
int64_t valueInRange(const char* value, const char* name, int64_t min, int64_t max) {
    const int64_t number = readInteger(value);
    if (number >= min && number <= max) return number;
    const int64_t used = std::clamp(number, min, max);
    char text[200];
    std::snprintf(text, sizeof(text),
                  "info string %s %" PRId64 " is outside the range %" PRId64 " to %" PRId64 "; %" PRId64
                  " is used\n",
                  name, number, min, max, used);
    sendLine(text);
    return used;
}

void setLimitStrength(EngineState& state, const char* value) {
    while (*value == ' ') value++;
    std::string word(value);
    while (!word.empty() && word.back() == ' ') word.pop_back();
    if (word == "true") {
        state.limitStrength = true;
    } else if (word == "false") {
        state.limitStrength = false;
    } else {
        sendLine("info string UCI_LimitStrength refused: the value must be true or false\n");
    }
}

void setElo(EngineState& state, const char* value) {
    state.elo = int(valueInRange(value, "UCI_Elo", STRENGTH_MIN_ELO, STRENGTH_MAX_ELO));
}

constexpr int MAX_SEED = INT32_MAX;

void setSeed(EngineState& state, const char* value) {
    state.seed = uint64_t(valueInRange(value, "Seed", 0, MAX_SEED));
}

// Every option the engine offers: "uci" announces them in this order and
// "setoption name <name> value <value>" sets them. An option is added here
// and nowhere else.
enum class OptionType { SPIN, CHECK };

struct EngineOption {
    const char* name;
    OptionType type;
    int defaultValue, min, max;  // a check's default: 0 false, 1 true
    void (*set)(EngineState& state, const char* value);
};

constexpr EngineOption Options[] = {
    {"Hash", OptionType::SPIN, DEFAULT_HASH_MEGABYTES, 1, 2048, setHash},
    {"Threads", OptionType::SPIN, 1, 1, 2048, setThreads},
    {"UCI_LimitStrength", OptionType::CHECK, 0, 0, 1, setLimitStrength},
    {"UCI_Elo", OptionType::SPIN, STRENGTH_MIN_ELO, STRENGTH_MIN_ELO, STRENGTH_MAX_ELO, setElo},
    {"Seed", OptionType::SPIN, 0, 0, MAX_SEED, setSeed},
};

}  // namespace

void initializeSearchState(EngineState& state) {
    resizeSearchPool(state.pool, 1);
    initializeTranspositionTable(DEFAULT_HASH_MEGABYTES);
}

std::string optionLines() {
    std::string lines;
    char line[160];
    for (const EngineOption& option : Options) {
        if (option.type == OptionType::CHECK)
            std::snprintf(line, sizeof(line), "option name %s type check default %s\n", option.name,
                          option.defaultValue ? "true" : "false");
        else
            std::snprintf(line, sizeof(line), "option name %s type spin default %d min %d max %d\n",
                          option.name, option.defaultValue, option.min, option.max);
        lines += line;
    }
    return lines;
}

// The option's name and the words around it must be exact, case included,
// or the line is ignored.
void setOptionCommand(EngineState& state, const char* line) {
    for (const EngineOption& option : Options) {
        const std::string prefix = std::string("setoption name ") + option.name + " value";
        if (startsWith(line, prefix.c_str())) option.set(state, textAfter(line, int(prefix.size())));
    }
}

void newGameCommand(EngineState& state) {
    const SharedSearch& shared = state.pool.shared;
    for (int i = 0; i < shared.threadCount; i++) clearThreadMemory(shared.threads[i]);
    clearTranspositionTable();
}
