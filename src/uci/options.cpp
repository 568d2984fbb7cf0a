#include "uci/options.h"

#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "search/ttable.h"
#include "tablebase/tablebase.h"
#include "uci/output.h"
#include "uci/parse.h"

namespace {

constexpr int DEFAULT_HASH_MEGABYTES = 16;
// 32 TiB: more than any machine has yet, so that the machine, not the
// option, says how large the table can be (a size it cannot give is
// refused when it is set).
constexpr int MAX_HASH_MEGABYTES = 33554432;

enum class OptionType { SPIN, CHECK, BUTTON, STRING };

// What setting an option does, with a value already checked against the
// option's type and range (0 or 1 for a check, nothing for a button).
using Setter = void (*)(EngineState& state, int64_t value);
// The option's value now, for the refusals that keep it.
using Getter = int64_t (*)(const EngineState& state);
// A string option's setter, with the value as read (empty when none given).
using TextSetter = void (*)(EngineState& state, const std::string& value);

void setHash(EngineState& state, int64_t megabytes) {
    try {
        initializeTranspositionTable(megabytes);
        state.hashMegabytes = int(megabytes);
    } catch (const std::bad_alloc&) {
        char text[160];
        std::snprintf(text, sizeof(text),
                      "info string Hash refused: not enough memory for %" PRId64 " MB; Hash stays %d\n",
                      megabytes, state.hashMegabytes);
        sendLine(text);
    }
}

void setThreads(EngineState& state, int64_t count) {
    try {
        resizeSearchPool(state.pool, int(count));
    } catch (const std::bad_alloc&) {
        char text[160];
        std::snprintf(text, sizeof(text),
                      "info string Threads refused: not enough memory for %" PRId64
                      " search threads; Threads stays %d\n",
                      count, state.pool.shared.threadCount);
        sendLine(text);
    }
}

// Every option the engine offers: "uci" announces them in this order and
// "setoption" checks and sets them; an option's name, type and range live
// here and nowhere else. What a value does is its setter's: one that shapes
// a search is kept in EngineState and read by the go command.
struct Option {
    const char* name;
    OptionType type;
    int64_t defaultValue, min, max;  // a check's are 0 and 1 (false, true)
    Setter set;
    Getter current;  // null for a button
    // A string option's default and setter (set and current are null).
    const char* defaultText = nullptr;
    TextSetter setText = nullptr;
};

// Input quoted back in a message: only printable text of at most limit
// characters, so that no byte of it can reach the interface as a control
// character.
std::string quoted(const std::string& text, const char* otherwise, size_t limit = 40) {
    if (text.size() > limit) return otherwise;
    for (const char c : text)
        if (c < 0x20 || c > 0x7e) return otherwise;
    return text;
}

// A list of folders for a message: each quoted, joined by ", ".
std::string folderList(const std::vector<std::string>& folders) {
    std::string list;
    for (const std::string& folder : folders) {
        if (!list.empty()) list += ", ";
        list += quoted(folder, "(a name too long or not printable)", 200);
    }
    return list;
}

// Loads the tables at once and says in one line what was found.
void setSyzygyPath(EngineState& state, const std::string& value) {
    const std::string path = value.empty() ? "<empty>" : value;
    const TablebaseLoad load = loadTablebases(path);
    state.syzygyPath = path;
    std::string text = "info string SyzygyPath: ";
    if (load.largest > 0) {
        text += std::to_string(load.files) + " table files, the largest for " + std::to_string(load.largest) +
                " pieces";
    } else if (path == "<empty>") {
        text += "no tables in use";
    } else if (!load.damaged.empty()) {
        text +=
            "the table files of " + quoted(load.damaged, "a table", 20) + " are damaged (reading them fails)";
    } else {
        text += load.files > 0 ? "the table files found could not be loaded" : "no table files found";
    }
    if (!load.missing.empty()) text += "; not found: " + folderList(load.missing);
    if (!load.empty.empty()) text += "; no tables in: " + folderList(load.empty);
    if (load.largest == 0 && path != "<empty>") text += "; no tables in use";
    sendLine((text + "\n").c_str());
}

const Option Options[] = {
    {"Hash", OptionType::SPIN, DEFAULT_HASH_MEGABYTES, 1, MAX_HASH_MEGABYTES, setHash,
     [](const EngineState& state) { return int64_t(state.hashMegabytes); }},
    {"Threads", OptionType::SPIN, 1, 1, 2048, setThreads,
     [](const EngineState& state) { return int64_t(state.pool.shared.threadCount); }},
    {"MultiPV", OptionType::SPIN, 1, 1, MAX_LINES,
     [](EngineState& state, int64_t lines) { state.multiPV = int(lines); },
     [](const EngineState& state) { return int64_t(state.multiPV); }},
    {"Ponder", OptionType::CHECK, 0, 0, 1, [](EngineState& state, int64_t on) { state.ponder = on != 0; },
     [](const EngineState& state) { return int64_t(state.ponder); }},
    {"Move Overhead", OptionType::SPIN, DEFAULT_MOVE_OVERHEAD, 0, MAX_MOVE_OVERHEAD,
     [](EngineState& state, int64_t milliseconds) { state.moveOverhead = int(milliseconds); },
     [](const EngineState& state) { return int64_t(state.moveOverhead); }},
    {"Clear Hash", OptionType::BUTTON, 0, 0, 0, [](EngineState& state, int64_t) { newGameCommand(state); },
     nullptr},
    // How castling moves and FEN castling fields are written and read (see
    // CastlingRules): for the current position at once and every one set after.
    {"UCI_Chess960", OptionType::CHECK, 0, 0, 1,
     [](EngineState& state, int64_t on) {
         state.chess960 = on != 0;
         state.position.castling.chess960 = state.chess960;
     },
     [](const EngineState& state) { return int64_t(state.chess960); }},
    {"UCI_LimitStrength", OptionType::CHECK, 0, 0, 1,
     [](EngineState& state, int64_t on) { state.limitStrength = on != 0; },
     [](const EngineState& state) { return int64_t(state.limitStrength); }},
    {"UCI_Elo", OptionType::SPIN, STRENGTH_MIN_ELO, STRENGTH_MIN_ELO, STRENGTH_MAX_ELO,
     [](EngineState& state, int64_t elo) { state.elo = int(elo); },
     [](const EngineState& state) { return int64_t(state.elo); }},
    // Every score of a search's info lines followed by "wdl W D L".
    {"UCI_ShowWDL", OptionType::CHECK, 0, 0, 1,
     [](EngineState& state, int64_t on) { state.showWdl = on != 0; },
     [](const EngineState& state) { return int64_t(state.showWdl); }},
    {"Seed", OptionType::SPIN, 0, 0, INT32_MAX,
     [](EngineState& state, int64_t seed) { state.seed = uint64_t(seed); },
     [](const EngineState& state) { return int64_t(state.seed); }},
    {"SyzygyPath", OptionType::STRING, 0, 0, 0, nullptr, nullptr, "<empty>", setSyzygyPath},
    {"SyzygyProbeDepth", OptionType::SPIN, 1, 1, 100,
     [](EngineState& state, int64_t depth) { state.syzygyProbeDepth = int(depth); },
     [](const EngineState& state) { return int64_t(state.syzygyProbeDepth); }},
    {"Syzygy50MoveRule", OptionType::CHECK, 1, 0, 1,
     [](EngineState& state, int64_t on) { state.syzygy50MoveRule = on != 0; },
     [](const EngineState& state) { return int64_t(state.syzygy50MoveRule); }},
    {"SyzygyProbeLimit", OptionType::SPIN, TABLEBASE_MAX_PIECES, 0, TABLEBASE_MAX_PIECES,
     [](EngineState& state, int64_t pieces) { state.syzygyProbeLimit = int(pieces); },
     [](const EngineState& state) { return int64_t(state.syzygyProbeLimit); }},
};

// Whether text is a whole number: an optional sign, then digits only.
bool isWholeNumber(const std::string& text) {
    size_t i = text[0] == '+' || text[0] == '-' ? 1 : 0;
    if (i == text.size()) return false;
    for (; i < text.size(); i++)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

std::string valueText(const Option& option, int64_t value) {
    if (option.type == OptionType::CHECK) return value ? "true" : "false";
    return std::to_string(value);
}

void refuse(const EngineState& state, const Option& option, const std::string& why) {
    sendLine(("info string " + std::string(option.name) + " refused: " + why + "; " + option.name +
              " stays " + valueText(option, option.current(state)) + "\n")
                 .c_str());
}

// Checks the value text against the option's type and range and sets it,
// or says why not and keeps the value it has.
void setOption(EngineState& state, const Option& option, const std::string& value) {
    if (option.type == OptionType::BUTTON) {
        option.set(state, 0);
        return;
    }
    if (option.type == OptionType::STRING) return option.setText(state, value);
    if (value.empty()) return refuse(state, option, "no value given");
    if (option.type == OptionType::CHECK) {
        if (sameWords(value, "true")) return option.set(state, 1);
        if (sameWords(value, "false")) return option.set(state, 0);
        return refuse(state, option, quoted(value, "the value") + " is neither true nor false");
    }
    if (!isWholeNumber(value))
        return refuse(state, option, quoted(value, "the value") + " is not a whole number");
    const int64_t number = readInteger(value.c_str());
    // Past the 64-bit range the reader saturates, which is beyond the range
    // either way; the text is quoted as given.
    if (number > option.max)
        return refuse(state, option,
                      quoted(value, "the value") + " is above the maximum of " + std::to_string(option.max));
    if (number < option.min)
        return refuse(state, option,
                      quoted(value, "the value") + " is below the minimum of " + std::to_string(option.min));
    option.set(state, number);
}

}  // namespace

void initializeSearchState(EngineState& state) {
    resizeSearchPool(state.pool, 1);
    initializeTranspositionTable(DEFAULT_HASH_MEGABYTES);
    state.hashMegabytes = DEFAULT_HASH_MEGABYTES;
}

std::string optionLines() {
    std::string lines;
    for (const Option& option : Options) {
        lines += "option name " + std::string(option.name);
        switch (option.type) {
            case OptionType::SPIN:
                lines += " type spin default " + std::to_string(option.defaultValue) + " min " +
                         std::to_string(option.min) + " max " + std::to_string(option.max);
                break;
            case OptionType::CHECK:
                lines += " type check default " + valueText(option, option.defaultValue);
                break;
            case OptionType::BUTTON:
                lines += " type button";
                break;
            case OptionType::STRING:
                lines += " type string default " + std::string(option.defaultText);
                break;
        }
        lines += "\n";
    }
    return lines;
}

bool sameWords(const std::string& a, const char* b) {
    if (a.size() != std::strlen(b)) return false;
    for (size_t i = 0; i < a.size(); i++)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

SetOptionLine readSetOptionLine(const char* line) {
    std::istringstream words(line);
    std::string word;
    SetOptionLine read;
    words >> word;  // the command word
    words >> word;
    read.named = word == "name";
    if (!read.named) return read;
    while (words >> word && word != "value") read.name += (read.name.empty() ? "" : " ") + word;
    while (words >> word) read.value += (read.value.empty() ? "" : " ") + word;
    return read;
}

void setOptionCommand(EngineState& state, const char* line) {
    const SetOptionLine read = readSetOptionLine(line);
    if (!read.named) {
        sendLine("info string setoption refused: no option name given\n");
        return;
    }
    const std::string& name = read.name;
    for (const Option& option : Options)
        if (sameWords(name, option.name)) return setOption(state, option, read.value);
    const std::string known = quoted(name, "");
    sendLine(name.empty()    ? "info string setoption refused: no option name given\n"
             : known.empty() ? "info string setoption refused: no such option\n"
                             : ("info string setoption refused: no option named " + known + "\n").c_str());
}

void newGameCommand(EngineState& state) {
    clearSearchMemory(state.pool);
    clearTranspositionTable();
}
