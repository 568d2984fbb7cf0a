// "stop", "isready" and "quit" arriving at any moment of a search on several
// threads (run under ThreadSanitizer in CI).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "test_support.h"
#include "uci/loop.h"
#include "uci/startup.h"

namespace {

// The searches print their info lines; keep them out of the test log.
struct QuietStdout {
    int saved;
    QuietStdout() {
        std::fflush(stdout);
        saved = dup(1);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        close(null);
    }
    ~QuietStdout() {
        std::fflush(stdout);
        dup2(saved, 1);
        close(saved);
    }
};

}  // namespace

// The command loop's own calls, as the main thread makes them while the
// search threads run: "stop", "isready" and "quit" at random moments, and
// lines held until the answer.
TEST(StopRequests, EndSearchesOnSeveralThreadsAtAnyMoment) {
    static EngineState state;
    initializeEngine(state);
    QuietStdout quiet;
    processLine(state, "setoption name Threads value 4");
    processLine(state, "position startpos moves e2e4 c7c5 g1f3");
    std::mt19937 random(5);
    const char* const searches[] = {"go infinite", "go movetime 20", "go depth 30", "go nodes 200000"};
    const char* const interruptions[] = {"stop", "isready", "quit", "position startpos moves d2d4"};
    for (int round = 0; round < 24; round++) {
        processLine(state, searches[random() % 4]);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        const char* line = interruptions[random() % 4];
        const bool quit = !processLine(state, line);
        EXPECT_EQ(quit, std::string(line) == "quit");
        if (!quit) processLine(state, "stop");
        // Held lines run once the search has answered.
        endOfInput(state);
        EXPECT_FALSE(searchIsRunning(state.pool));
        EXPECT_TRUE(state.waiting.empty());
    }
    processLine(state, "setoption name Threads value 1");
    endOfInput(state);
}
