// The command loop under a GUI's timing, through the binary's pipes: what is
// answered at once during a search, how fast "quit" ends the process, "go
// infinite" waiting for "stop", the end of input, and several threads
// reporting strictly deeper depths.
#include <gtest/gtest.h>

#include <sstream>

#include "engine_process.h"
#include "test_support.h"

namespace {

using Clock = std::chrono::steady_clock;

int depthOf(const std::string& infoLine) {
    int depth = -1;
    std::sscanf(infoLine.c_str(), "info depth %d", &depth);
    return depth;
}

// Reads lines until an info line of at least the given depth. With several
// threads a depth may go unreported: a thread that skipped it can complete
// the next one first, and only deeper depths are reported after that.
bool waitForDepth(EngineProcess& engine, int depth, int timeoutMs) {
    const auto start = Clock::now();
    for (;;) {
        const int left = timeoutMs - int(millisecondsSince(start));
        if (left < 0) return false;
        const std::optional<std::string> line = engine.waitFor("info depth ", left);
        if (!line) return false;
        if (depthOf(*line) >= depth) return true;
    }
}

// Sends isready and returns how long readyok took, or -1 when it did not
// come within a second; every other line read meanwhile must be an info line.
double readyokDelay(EngineProcess& engine) {
    const auto start = Clock::now();
    engine.send("isready");
    std::vector<std::string> seen;
    if (!engine.waitFor("readyok", 1000, &seen)) return -1;
    for (size_t i = 0; i + 1 < seen.size(); i++) EXPECT_EQ(seen[i].rfind("info depth ", 0), 0u) << seen[i];
    EXPECT_EQ(seen.back(), "readyok");
    return millisecondsSince(start);
}

}  // namespace

TEST(CommandLoop, IsReadyIsAnsweredAtOnceDuringSearches) {
    struct {
        const char* threads;
        const char* go;
    } cases[] = {
        {"1", "go infinite"},
        {"8", "go wtime 60000 btime 60000 winc 1000 binc 1000"},
        {"2", "go mate 12"},  // no mate to find: a search to the last depth
    };
    for (const auto& c : cases) {
        EngineProcess engine;
        ASSERT_TRUE(engine.started());
        engine.send(std::string("setoption name Threads value ") + c.threads);
        engine.send("position startpos moves e2e4 e7e5 g1f3");
        engine.send(c.go);
        ASSERT_TRUE(waitForDepth(engine, 5, 5000)) << c.go;
        for (int i = 0; i < 5; i++) {
            const double delay = readyokDelay(engine);
            EXPECT_GE(delay, 0) << c.go;
            EXPECT_LT(delay, 50 * DEADLINE_SCALE) << c.go;
        }
        const auto stopped = Clock::now();
        engine.send("stop");
        ASSERT_TRUE(engine.waitFor("bestmove ", 1000)) << c.go;
        EXPECT_LT(millisecondsSince(stopped), 100 * DEADLINE_SCALE) << c.go;
    }
}

TEST(CommandLoop, QuitEndsAClockSearchOnEightThreadsAtOnce) {
    for (const char* go : {"go movetime 60000", "go wtime 3600000 btime 3600000", "go mate 20"}) {
        EngineProcess engine;
        engine.send("setoption name Threads value 8");
        engine.send("position startpos");
        engine.send(go);
        ASSERT_TRUE(waitForDepth(engine, 8, 10000)) << go;
        const auto start = Clock::now();
        engine.send("quit");
        EXPECT_EQ(engine.waitForExit(1000), 1) << go;
        EXPECT_LT(millisecondsSince(start), 100 * DEADLINE_SCALE) << go;
    }
}

TEST(CommandLoop, InfiniteSearchWaitsForStopAfterItsLastDepth) {
    // A mate in one: iterative deepening reaches depth 63 quickly.
    EngineProcess engine;
    engine.send("position fen 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
    engine.send("go infinite");
    ASSERT_TRUE(engine.waitFor("info depth 63 ", 30000));
    EXPECT_FALSE(engine.readLine(500)) << "nothing may follow the last depth before stop";
    EXPECT_LT(readyokDelay(engine), 50 * DEADLINE_SCALE);
    engine.send("stop");
    EXPECT_EQ(engine.readLine(1000), std::optional<std::string>("bestmove a1a8"));
}

TEST(CommandLoop, EndOfInputIsNoQuit) {
    // A search with a limit runs to its own end and answers.
    EngineRun run = runEngine("position startpos\ngo depth 12\n");
    std::vector<std::string> lines = linesOf(run.out);
    std::erase_if(lines, isLivenessLine);  // a slow build's search may pass 3 s
    ASSERT_EQ(lines.size(), 13u) << run.out;
    EXPECT_EQ(depthOf(lines[11]), 12);
    EXPECT_EQ(lines[12].rfind("bestmove ", 0), 0u);
    EXPECT_EQ(run.status, 1);

    // An infinite one is ended like "stop".
    EngineProcess engine;
    engine.send("position startpos");
    engine.send("go infinite");
    ASSERT_TRUE(engine.waitFor("info depth 3 ", 5000));
    const auto start = Clock::now();
    engine.closeInput();
    EXPECT_TRUE(engine.waitFor("bestmove ", 1000));
    EXPECT_EQ(engine.waitForExit(1000), 1);
    EXPECT_LT(millisecondsSince(start), 200 * DEADLINE_SCALE);
}

TEST(CommandLoop, StopAfterItsSearchEndedLeavesTheNextOneAlone) {
    EngineProcess engine;
    engine.send("position startpos");
    engine.send("go depth 3");
    ASSERT_TRUE(engine.waitFor("bestmove ", 5000));
    engine.send("stop");  // no search runs now
    engine.send("go depth 6");
    std::vector<std::string> seen;
    ASSERT_TRUE(engine.waitFor("bestmove ", 10000, &seen));
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(depthOf(seen[seen.size() - 2]), 6);
}

TEST(CommandLoop, HeldLinesRunAfterTheAnswerAndNeverBlockStop) {
    // A GUI that sends a new position and search without stopping the
    // infinite one first: they wait, "stop" still gets through, and they
    // run after its answer.
    EngineProcess engine;
    engine.send("position startpos");
    engine.send("go infinite");
    ASSERT_TRUE(engine.waitFor("info depth 4 ", 5000));
    engine.send("position startpos moves e2e4");
    engine.send("go depth 2");
    engine.send("eval");
    EXPECT_LT(readyokDelay(engine), 50 * DEADLINE_SCALE);
    engine.send("stop");
    std::vector<std::string> seen;
    ASSERT_TRUE(engine.waitFor("bestmove ", 1000, &seen));
    seen.clear();
    ASSERT_TRUE(engine.waitFor("bestmove ", 5000, &seen));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(depthOf(seen[0]), 1);
    EXPECT_EQ(depthOf(seen[1]), 2);
    EXPECT_TRUE(engine.waitFor("Final evaluation: ", 5000));
    engine.send("quit");
    EXPECT_EQ(engine.waitForExit(1000), 1);
}

TEST(CommandLoop, SeveralThreadsReportStrictlyDeeperDepths) {
    std::string input = "setoption name Threads value 4\n";
    const char* const positions[] = {
        "position startpos",
        "position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 10",
        "position fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 11",
        "position fen 4rrk1/pp1n3p/3q2pQ/2p1pb2/2PP4/2P3N1/P2B2PP/4RRK1 b - - 7 19",
    };
    for (int i = 0; i < 200; i++) input += std::string(positions[i % 4]) + "\ngo depth 8\n";
    const EngineRun run = runEngine(input);
    int searches = 0, lastDepth = 0;
    for (const std::string& line : linesOf(run.out)) {
        if (line.rfind("bestmove ", 0) == 0) {
            EXPECT_GE(lastDepth, 8);
            searches++;
            lastDepth = 0;
            continue;
        }
        if (isLivenessLine(line)) continue;
        const int depth = depthOf(line);
        ASSERT_GT(depth, lastDepth) << "search " << searches << ": " << line;
        lastDepth = depth;
    }
    EXPECT_EQ(searches, 200);
}
