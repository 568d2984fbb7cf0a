// libFuzzer target over the command loop: every input is a series of lines
// handed to processLine exactly as the loop hands them over (cut at 8,191
// characters, then at LF and CR), and its end to endOfInput. "go" starts its
// search in the background and returns, so the lines after it arrive while
// it runs: "isready" is answered at once, "stop" ends it, "quit" ends it and
// the input (the process would exit there), and the other commands wait for
// its "bestmove"; "ponderhit" turns a pondering search ("go ponder") into a
// clock search. An empty line, which the loop ignores, makes the target
// pause for 0.2 ms first (twice per input at most), so that a line may also
// arrive after the search has ended by itself.
//
// Commands whose cost has no bound in the input itself are kept affordable:
// every "go" gets a node limit as its last tokens (a later keyword replaces
// an earlier one, so the fuzzed limits are still parsed), perft and "go
// perft", Hash and Threads are skipped beyond small values, "bench" is skipped, and the
// commands that clear or allocate the tables run twice per input at most.
// Huge and negative values of those are covered by tests. SyzygyPath lines
// (which scan folders and may load tables) run twice per input at most.
//
// With the test tables at hand (TOBRENNE_FUZZ_SYZYGY names their folder;
// fuzz/run.sh sets it to ../shared/syzygy where that exists) every input
// starts with them loaded and the Syzygy options at their defaults, so that
// the searches of positions of five pieces or fewer probe them.
//
// What the engine printed is checked at the end of every input: one
// "bestmove" for every search started, one total (or, stopped, one info
// string line) for every "go perft", one "readyok" for every "isready",
// both as lines of their own, strictly increasing depths in every search,
// each depth's lines (MultiPV) numbered 1, 2, 3, ... in one block, and a
// root without a legal move reported by its one result line only.
#include <sys/mman.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "search/pool.h"
#include "uci/commands.h"
#include "uci/go.h"
#include "uci/loop.h"
#include "uci/options.h"
#include "uci/parse.h"
#include "uci/startup.h"

namespace {

EngineState* state = nullptr;
int output = -1;  // what the engine prints, read back after every input

[[noreturn]] void fail(const char* what, const std::string& printed) {
    std::fprintf(stderr, "fuzz_commands: check failed: %s\n--- the engine printed:\n%.20000s\n", what,
                 printed.c_str());
    std::abort();
}

// The value of a "setoption" line for the option name, or INT64_MIN when
// the line sets another option; 0 when no value follows. The line is
// recognised and read by the engine's own code, so that every line the
// engine takes as setting the option (also "setoptionsetoption name Threads
// ...", or words split by tabs) is held to the limits.
int64_t optionValueOf(const char* line, const char* name) {
    if (recogniseCommand(line) != Command::SET_OPTION) return INT64_MIN;
    const SetOptionLine read = readSetOptionLine(line);
    if (!read.named || !sameWords(read.name, name)) return INT64_MIN;
    return read.value.empty() ? 0 : readInteger(read.value.c_str());
}

// What one input may run of the commands that cost far more than a line
// (each clears or allocates megabytes); an input of a kilobyte could
// otherwise repeat them a hundred times. "bench" (36 searches, each after a
// table clear) is left out: it costs as much as a hundred inputs, and the
// tests through the binary run it with odd depths and during searches.
struct Allowance {
    int tables = 2;      // Hash and Threads lines, "ucinewgame" and "Clear Hash"
    int tablePaths = 2;  // SyzygyPath lines
};

// The folder of the endgame tables every input starts with, or empty.
std::string syzygyFolder;

bool setsOption(const char* line, const char* name) {
    if (recogniseCommand(line) != Command::SET_OPTION) return false;
    const SetOptionLine read = readSetOptionLine(line);
    return read.named && sameWords(read.name, name);
}

// What a "go" line starts, as the engine reads it: a search, or the count of
// "go perft" (which prints no bestmove), or nothing (a refused count).
enum class GoKind { SEARCH, COUNT, NOTHING };
GoKind goKindOf(const char* line) {
    const GoArguments arguments = parseGoArguments(line);
    if (!arguments.perft) return GoKind::SEARCH;
    return arguments.perftDepth >= 0 ? GoKind::COUNT : GoKind::NOTHING;
}

bool affordable(const char* line, Allowance& allowance) {
    if (startsWith(line, "perft")) return readInt(textAfter(line, 6)) <= 3;
    if (recogniseCommand(line) == Command::GO && parseGoArguments(line).perft)
        return parseGoArguments(line).perftDepth <= 3;
    if (startsWith(line, "bench")) return false;
    if (setsOption(line, "syzygypath")) return allowance.tablePaths-- > 0;
    const int64_t hash = optionValueOf(line, "hash"), threads = optionValueOf(line, "threads");
    if (hash > 4 || threads > 3) return false;
    if (hash != INT64_MIN || threads != INT64_MIN || optionValueOf(line, "clear hash") != INT64_MIN ||
        is(line, "ucinewgame"))
        return allowance.tables-- > 0;
    return true;
}

// What the input asked for, to hold the output against.
struct Expected {
    int searches = 0;  // "go" lines run or held that search
    int counts = 0;    // and those that count ("go perft")
    int readies = 0;   // "isready" lines
    int pauses = 0;
    Allowance allowance;
};

// Runs one line; false once "quit" has ended the input.
bool runLine(char* line, Expected& expected) {
    cutLineEnd(line);
    if (!affordable(line, expected.allowance)) return true;
    const Command command = recogniseCommand(line);
    if (*line == '\0' && expected.pauses < 2) {
        expected.pauses++;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (command == Command::IS_READY) expected.readies++;
    if (command == Command::GO) {
        // Twice: a keyword at the end of the line takes the first "nodes" as
        // its value, and the second pair still applies. Most searches stop
        // after their first depth (a node limit is also tested after every
        // depth); a line whose length is a multiple of 64 gets 1,500 nodes,
        // enough for several depths, aspiration windows and restarts. Those
        // cost about twenty times a one-depth search, so they are kept to
        // one line in 64: one in 16 took most of the fuzzing time.
        const char* limit = std::strlen(line) % 64 == 0 ? " nodes 1500 nodes 1500" : " nodes 1 nodes 1";
        const std::string bounded = std::string(line) + limit;
        // What the line starts is read from the line the engine gets: after
        // "go perft" with no value, "nodes" is its value.
        const GoKind kind = goKindOf(bounded.c_str());
        if (kind == GoKind::SEARCH) expected.searches++;
        if (kind == GoKind::COUNT) expected.counts++;
        return processLine(*state, bounded.c_str());
    }
    if (command != Command::QUIT) return processLine(*state, line);

    // The searches still held once "quit" has run never start ("quit"
    // first runs the held lines whose search has ended, which may start
    // one of them).
    const bool keepGoing = processLine(*state, line);
    for (const std::string& held : state->waiting) {
        if (recogniseCommand(held.c_str()) != Command::GO) continue;
        const GoKind kind = goKindOf(held.c_str());
        if (kind == GoKind::SEARCH) expected.searches--;
        if (kind == GoKind::COUNT) expected.counts--;
    }
    if (keepGoing) fail("quit did not end the input", "");
    // "quit" waits 50 ms for the search to leave, the process then exits
    // whatever runs; a busy machine may take longer to reach the next
    // node, but a search that has not left within two seconds ignored the
    // stop.
    if (!waitForSearchFor(state->pool, 2000)) fail("a search still runs two seconds after quit", "");
    // A count stopped by "quit" ends at its next node, which a busy machine
    // may not reach within the 50 ms "quit" waits.
    waitForDivide(state->divide);
    state->waiting.clear();  // the process would have ended here
    return false;
}

std::string readOutput() {
    std::fflush(stdout);
    std::string printed;
    char chunk[4096];
    ssize_t got;
    lseek(output, 0, SEEK_SET);
    while ((got = read(output, chunk, sizeof(chunk))) > 0) printed.append(chunk, size_t(got));
    return printed;
}

void checkOutput(const Expected& expected) {
    const std::string printed = readOutput();
    int bestmoves = 0, readies = 0, countEnds = 0, lastDepth = 0, lastLine = 0;
    size_t start = 0;
    while (start < printed.size()) {
        size_t end = printed.find('\n', start);
        if (end == std::string::npos) fail("the output ends inside a line", printed);
        const std::string line = printed.substr(start, end - start);
        start = end + 1;
        if (line == "readyok") readies++;
        // An info string may quote the input back, words of it included.
        const bool text = line.rfind("info string ", 0) == 0;
        if (!text && line.find("readyok") != std::string::npos && line != "readyok")
            fail("readyok inside another line", printed);
        if (!text && line.find("bestmove") != std::string::npos && line.rfind("bestmove ", 0) != 0)
            fail("bestmove inside another line", printed);
        for (const char c : line)
            if (static_cast<unsigned char>(c) < 0x20) fail("a control character in the output", printed);
        if (line.rfind("bestmove ", 0) == 0) bestmoves++;
        if (line.rfind("Nodes searched: ", 0) == 0 || line.rfind("info string go perft stopped: ", 0) == 0)
            countEnds++;
        // Within a search only "info" lines are printed, and "readyok"; any
        // other line (a "bestmove", the benchmark's) ends the search.
        if (line.rfind("info ", 0) != 0 && line != "readyok") lastDepth = lastLine = 0;
        // A root with no legal move reports only its result, once; the
        // liveness lines (currmove, a score's bound) are apart from the
        // depths.
        if (line == "info depth 0 score mate 0" || line == "info depth 0 score cp 0") {
            if (lastDepth != 0) fail("a root's result after its depths", printed);
            lastDepth = -1;  // nothing deeper may follow in this search
            continue;
        }
        if (line.rfind("info depth ", 0) == 0 &&
            (line.find(" currmove ") != std::string::npos || line.find("bound ") != std::string::npos))
            continue;
        if (line.rfind("info depth ", 0) == 0) {
            if (lastDepth < 0) fail("a depth after a root's result", printed);
            const int depth = readInt(line.c_str() + 11);
            const size_t at = line.find(" multipv ");
            if (at == std::string::npos) fail("an info line without multipv", printed);
            const int multipv = readInt(line.c_str() + at + 9);
            if (multipv == 1 && depth <= lastDepth)
                fail("a search printed a depth not deeper than the one before", printed);
            if (multipv != 1 && (depth != lastDepth || multipv != lastLine + 1))
                fail("a depth's lines are not numbered 1, 2, 3, ... in one block", printed);
            lastDepth = depth;
            lastLine = multipv;
        }
    }
    if (bestmoves != expected.searches) fail("not one bestmove for every search", printed);
    if (readies != expected.readies) fail("not one readyok for every isready", printed);
    if (countEnds != expected.counts) fail("not one total or stop line for every go perft", printed);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    output = memfd_create("fuzz_commands_output", 0);
    if (output < 0 || dup2(output, STDOUT_FILENO) < 0) return 1;
    state = new EngineState;
    initializeEngine(*state);
    // The smallest table keeps "ucinewgame" and "bench" cheap.
    handleCommand(*state, "setoption name Hash value 1");
    if (const char* folder = std::getenv("TOBRENNE_FUZZ_SYZYGY")) syzygyFolder = folder;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Every input starts from the start position and one thread, the test
    // tables loaded (when at hand) with the Syzygy options at their
    // defaults, and nothing printed yet.
    if (state->syzygyPath != (syzygyFolder.empty() ? "<empty>" : syzygyFolder))
        handleCommand(*state, ("setoption name SyzygyPath value " + syzygyFolder).c_str());
    state->syzygyProbeDepth = 1;
    state->syzygy50MoveRule = true;
    state->syzygyProbeLimit = 7;
    std::fflush(stdout);
    if (ftruncate(STDOUT_FILENO, 0) != 0) std::abort();
    lseek(STDOUT_FILENO, 0, SEEK_SET);
    initializeBoard(state->position, START_FEN);
    if (state->pool.shared.threadCount != 1) handleCommand(*state, "setoption name Threads value 1");
    state->multiPV = 1;
    state->ponder = false;

    Expected expected;
    static char line[LINE_BUFFER_SIZE];
    size_t length = 0;
    bool quit = false;
    for (size_t i = 0; i < size && !quit; i++) {
        const char c = data[i] ? char(data[i]) : ' ';  // a NUL would end the text early
        line[length++] = c;
        if (c == '\n' || length == LINE_BUFFER_SIZE - 1 || i + 1 == size) {
            line[length] = '\0';
            quit = !runLine(line, expected);
            length = 0;
        }
    }
    if (!quit) endOfInput(*state);
    if (searchIsRunning(state->pool) || divideIsRunning(state->divide) || !state->waiting.empty())
        fail("something still runs after the input", "");
    checkOutput(expected);
    return 0;
}
