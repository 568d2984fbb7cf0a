// "stop" arriving at any moment of a search on several threads (run under
// ThreadSanitizer in CI).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "test_support.h"
#include "uci/engine.h"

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

TEST(StopRequests, EndSearchesOnSeveralThreadsAtAnyMoment) {
    static EngineState state;
    initializeEngine(state);
    QuietStdout quiet;
    setOptionCommand(state, "setoption name Threads value 4");
    handleCommand(state, "position startpos moves e2e4 c7c5 g1f3");
    std::mt19937 random(5);
    for (int round = 0; round < 12; round++) {
        const uint64_t number = state.goNumber + 1;
        // Half the stops come before the search has even started.
        if (round % 2) requestStop(state, number);
        std::thread go([&] { goCommand(state, "go infinite"); });
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        requestStop(state, number);
        go.join();
        EXPECT_EQ(state.goNumber, number);
        EXPECT_FALSE(state.searching);
    }
    setOptionCommand(state, "setoption name Threads value 1");
}
