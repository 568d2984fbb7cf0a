#include "uci/loop.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "uci/output.h"

void cutLineEnd(char* line) {
    if (char* lf = std::strchr(line, '\n')) *lf = '\0';
    if (char* cr = std::strchr(line, '\r')) *cr = '\0';
}

namespace {

// How long "quit" waits for a stopped search's bestmove.
constexpr int QUIT_WAIT_MILLISECONDS = 50;

// Written (one byte) when a search has answered; the loop polls its read
// end beside standard input while lines wait for that search.
int WakePipe[2] = {-1, -1};

// What runs in the background: a search, or the count of "go perft". At
// most one of them runs, since "go" is held while either does.
bool busy(EngineState& state) { return searchIsRunning(state.pool) || divideIsRunning(state.divide); }

void stopWork(EngineState& state) {
    stopSearch(state.pool);
    stopDivide(state.divide);
}

void waitForWork(EngineState& state) {
    waitForSearch(state.pool);
    waitForDivide(state.divide);
}

// Whether the line runs at once during a search, is held until it has
// answered, or is dropped.
bool heldDuringSearch(Command command) {
    switch (command) {
        case Command::IS_READY:
        case Command::STOP:
        case Command::PONDER_HIT:
        case Command::QUIT:
        case Command::NONE:
            return false;
        default:
            return true;
    }
}

// Standard input cut into lines the way a read of LINE_BUFFER_SIZE - 1
// characters at most cuts it.
struct LineReader {
    char buffer[1 << 16];
    size_t start = 0, end = 0;
    bool ended = false;
};

enum class Input { LINE, WOKEN, END };

// Fills the reader from standard input, first waiting (without using the
// processor) for input or, with watchWake, for a search's answer.
Input fill(LineReader& reader, bool watchWake) {
    pollfd fds[2] = {{0, POLLIN, 0}, {WakePipe[0], POLLIN, 0}};
    const nfds_t count = watchWake && WakePipe[0] >= 0 ? 2 : 1;
    for (;;) {
        if (poll(fds, count, -1) < 0) {
            if (errno == EINTR) continue;
            fds[0].revents = POLLIN;  // let the read report what is wrong
        }
        if (count == 2 && (fds[1].revents & POLLIN)) {
            char drain[64];
            while (read(WakePipe[0], drain, sizeof(drain)) > 0) {
            }
            return Input::WOKEN;
        }
        if (fds[0].revents) break;
    }
    const ssize_t got = read(0, reader.buffer, sizeof(reader.buffer));
    if (got < 0 && errno == EINTR) return fill(reader, watchWake);
    if (got <= 0) {
        reader.ended = true;
        return Input::END;
    }
    reader.start = 0;
    reader.end = size_t(got);
    return Input::LINE;
}

// The next line, without its line feed; a last line without one counts.
Input nextLine(LineReader& reader, std::string& line, bool watchWake) {
    line.clear();
    for (;;) {
        while (reader.start < reader.end) {
            const char c = reader.buffer[reader.start++];
            if (c == '\n') return Input::LINE;
            line += c;
            if (line.size() == LINE_BUFFER_SIZE - 1) return Input::LINE;
        }
        if (reader.ended) return line.empty() ? Input::END : Input::LINE;
        // Only a whole line counts as input: a wake in the middle of one
        // leaves what was read of it for the next call.
        const Input input = fill(reader, watchWake && line.empty());
        if (input == Input::WOKEN) return input;
        if (input == Input::END && !line.empty()) return Input::LINE;
        if (input == Input::END) return input;
    }
}

}  // namespace

void wakeCommandLoop() {
    if (WakePipe[1] < 0) return;
    const char byte = 1;
    // The pipe only has to be readable; when it is full it already is.
    [[maybe_unused]] const ssize_t written = write(WakePipe[1], &byte, 1);
}

void runWaitingLines(EngineState& state) {
    while (!state.waiting.empty() && !busy(state)) {
        const std::string line = std::move(state.waiting.front());
        state.waiting.pop_front();
        handleCommand(state, line.c_str());
    }
}

bool processLine(EngineState& state, const char* line) {
    runWaitingLines(state);
    const Command command = recogniseCommand(line);
    if (command == Command::QUIT) {
        // The threads leave at their next node and the answer follows at
        // once; on a machine too busy to run them soon the process ends
        // without it rather than keep the interface waiting.
        stopWork(state);
        waitForSearchFor(state.pool, QUIT_WAIT_MILLISECONDS);
        waitForDivideFor(state.divide, QUIT_WAIT_MILLISECONDS);
        return false;
    }
    if (busy(state)) {
        if (command == Command::IS_READY) sendLine("readyok\n");
        if (command == Command::PONDER_HIT) ponderHit(state.pool);
        if (heldDuringSearch(command)) state.waiting.emplace_back(line);
        if (command == Command::STOP) {
            // The threads leave at their next node: waiting for the answer
            // costs next to nothing and keeps "bestmove" ahead of whatever
            // the lines after "stop" print.
            stopWork(state);
            waitForWork(state);
            runWaitingLines(state);
        }
        return true;
    }
    return handleCommand(state, line);
}

void endOfInput(EngineState& state) {
    for (;;) {
        runWaitingLines(state);
        if (!busy(state) && state.waiting.empty()) break;
        if (state.pool.waitForStop) stopSearch(state.pool);
        waitForWork(state);
    }
    waitForWork(state);
}

int runCommandLoop(EngineState& state) {
    if (WakePipe[0] < 0 && pipe(WakePipe) == 0) {
        fcntl(WakePipe[0], F_SETFL, O_NONBLOCK);
        fcntl(WakePipe[1], F_SETFL, O_NONBLOCK);
    }
    state.pool.idleHook = wakeCommandLoop;
    state.divide.idleHook = wakeCommandLoop;
    static LineReader reader;
    std::string line;
    for (;;) {
        runWaitingLines(state);
        const bool watchWake = !state.waiting.empty();
        const Input input = nextLine(reader, line, watchWake);
        if (input == Input::WOKEN) continue;
        if (input == Input::END) break;
        char text[LINE_BUFFER_SIZE];
        std::memcpy(text, line.data(), line.size());
        text[line.size()] = '\0';
        cutLineEnd(text);
        if (!processLine(state, text)) return 1;
    }
    endOfInput(state);
    return 1;
}
