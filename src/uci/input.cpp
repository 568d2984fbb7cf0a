#include "uci/input.h"

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

void cutLineEnd(char* line) {
    if (char* lf = std::strchr(line, '\n')) *lf = '\0';
    if (char* cr = std::strchr(line, '\r')) *cr = '\0';
}

namespace {

bool is(const char* line, const char* word) { return std::strcmp(line, word) == 0; }
bool isGo(const char* line) { return std::strncmp(line, "go", 2) == 0; }
bool hasToken(const char* line, const char* word) {
    size_t length = std::strlen(word);
    for (const char* p = line; (p = std::strstr(p, word)); p += length)
        if ((p == line || p[-1] == ' ') && (p[length] == ' ' || p[length] == '\0')) return true;
    return false;
}

// Lines read by the reader thread, waiting for the command loop. The reader
// also keeps count of the "go" lines it has passed on and of those whose
// search has ended, so that "stop" reaches the search it was meant for even
// when that search has not started yet.
struct LineQueue {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<std::string> lines;
    bool ended = false;
    uint64_t goRead = 0;        // "go" lines queued so far
    uint64_t goFinished = 0;    // of those, searches that have ended
    std::deque<bool> infinite;  // for each unfinished "go": is it infinite
};

LineQueue queue;

// The earliest unfinished search, or 0. Called with the queue locked.
uint64_t unfinishedSearch() { return queue.goRead > queue.goFinished ? queue.goFinished + 1 : 0; }

void readLines(EngineState* state) {
    static char line[LINE_BUFFER_SIZE];
    for (;;) {
        bool more = std::fgets(line, sizeof(line), stdin) != nullptr;
        if (more) cutLineEnd(line);
        uint64_t stop = 0;
        {
            std::lock_guard<std::mutex> guard(queue.mutex);
            if (!more) {
                // Like every other command, a search that was asked for
                // runs to its own end first.
                queue.ended = true;
            } else {
                if (is(line, "stop")) stop = unfinishedSearch();
                if (is(line, "quit") && unfinishedSearch() && queue.infinite.front())
                    stop = unfinishedSearch();
                if (isGo(line)) {
                    queue.goRead++;
                    queue.infinite.push_back(hasToken(line + 2, "infinite"));
                }
                queue.lines.emplace_back(line);
            }
        }
        queue.ready.notify_one();
        if (stop) requestStop(*state, stop);
        if (!more) return;
    }
}

}  // namespace

int runCommandLoop(EngineState& state) {
    std::thread reader(readLines, &state);
    reader.detach();  // it may sit in a read when the process ends
    for (;;) {
        std::string line;
        {
            std::unique_lock<std::mutex> guard(queue.mutex);
            queue.ready.wait(guard, [] { return !queue.lines.empty() || queue.ended; });
            if (queue.lines.empty()) return 1;
            line = std::move(queue.lines.front());
            queue.lines.pop_front();
        }
        bool go = isGo(line.c_str());
        bool keepGoing = handleCommand(state, line.c_str());
        if (go) {
            std::lock_guard<std::mutex> guard(queue.mutex);
            queue.goFinished++;
            queue.infinite.pop_front();
        }
        if (!keepGoing) return 1;
    }
}
