// Searches driven through the binary's pipes: "stop", lines that arrive
// during a search, "go nodes" and the command-line benchmark.
#include <gtest/gtest.h>

#include <regex>

#include "test_support.h"

namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

int countPrefix(const std::vector<std::string>& lines, const std::string& prefix) {
    int count = 0;
    for (const std::string& line : lines) count += line.rfind(prefix, 0) == 0;
    return count;
}

}  // namespace

TEST(SearchProtocol, StopEndsAnInfiniteSearch) {
    EngineRun run = runEngine("position startpos\ngo infinite\nstop\nisready\n");
    std::vector<std::string> lines = linesOf(run.out);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(countPrefix(lines, "bestmove "), 1);
    EXPECT_TRUE(std::regex_match(lines[lines.size() - 2], std::regex("bestmove [a-h][1-8][a-h][1-8]")));
    EXPECT_EQ(lines.back(), "readyok");
    EXPECT_EQ(run.status, 1);
}

TEST(SearchProtocol, LinesDuringASearchWaitForItsEnd) {
    // The whole depth-10 search runs; isready and quit are handled after it.
    EngineRun run = runEngine("position startpos\ngo depth 10\nisready\nquit\n");
    std::vector<std::string> lines = linesOf(run.out);
    ASSERT_EQ(lines.size(), 12u);
    for (int depth = 1; depth <= 10; depth++)
        EXPECT_EQ(lines[depth - 1].rfind("info depth " + std::to_string(depth) + " ", 0), 0u)
            << lines[depth - 1];
    EXPECT_EQ(lines[10].rfind("bestmove ", 0), 0u);
    EXPECT_EQ(lines[11], "readyok");
    EXPECT_EQ(run.status, 1);
}

TEST(SearchProtocol, QuitEndsAnInfiniteSearch) {
    for (const char* input :
         {"position startpos\ngo infinite\nquit\nisready\n", "position startpos\ngo infinite\nquit\n"}) {
        EngineRun run = runEngine(input);
        std::vector<std::string> lines = linesOf(run.out);
        ASSERT_FALSE(lines.empty()) << input;
        EXPECT_EQ(lines.back().rfind("bestmove ", 0), 0u) << input;
        EXPECT_EQ(run.status, 1) << input;
    }
}

TEST(SearchProtocol, StopWithoutASearchPrintsNothing) {
    EXPECT_EQ(runEngine("stop\nstop\nisready\n").out, "readyok\n");
    // A stop that comes after its search ended does not touch the next one.
    EngineRun run = runEngine("position startpos\ngo depth 3\nisready\nstop\ngo depth 4\n");
    std::vector<std::string> lines = linesOf(run.out);
    EXPECT_EQ(countPrefix(lines, "bestmove "), 2);
}

// The output of a search with its clock readings (time and nps) taken out.
static std::string withoutTimes(const std::string& out) {
    return std::regex_replace(out, std::regex(" (time|nps) [0-9]+"), "");
}

TEST(SearchProtocol, NodeLimitIsReproducible) {
    const std::string input = "position startpos moves e2e4 e7e5\ngo nodes 20000\n";
    EngineRun first = runEngine(input), second = runEngine(input);
    EXPECT_EQ(withoutTimes(first.out), withoutTimes(second.out));
    std::vector<std::string> lines = linesOf(first.out);
    ASSERT_GE(lines.size(), 2u);
    std::smatch match;
    const std::string& last = lines[lines.size() - 2];
    ASSERT_TRUE(std::regex_search(last, match, std::regex(" nodes ([0-9]+) ")));
    EXPECT_LE(std::stoull(match[1]), 20000u + 512u);  // the limit is tested every 512 nodes
}

TEST(SearchProtocol, CommandLineBenchmark) {
    EngineRun run = runEngine("", "bench 4");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(countPrefix(linesOf(run.out), "Position ["), 36);
    EXPECT_NE(run.out.find("\nNodes : "), std::string::npos);
}

TEST(SearchProtocol, OddValuesStillAnswerEveryGoOnce) {
    const char* const lines[] = {
        "go depth -5",
        "go movetime 0",
        "go movetime -7",
        "go wtime -100 btime -100",
        "go nodes 0",
        "go nodes -3",
        "go wtime",
        "go movestogo -5 wtime 300 btime 300",
        "go movestogo 0 wtime 100 btime 100",
        "go winc 99999999999999999999 wtime 20 btime 20",
        "go depth abc",
        "go depth 2 depth 1",
        "gofoo",
        "go nodes 99999999999999999999 depth 2",
    };
    std::string input = "position startpos moves e2e4\n";
    for (const char* line : lines) input += std::string(line) + "\n";
    const EngineRun run = runEngine(input + "bench -3\nisready\n");
    const std::vector<std::string> out = linesOf(run.out);
    EXPECT_EQ(countPrefix(out, "bestmove "), int(std::size(lines)));
    const std::regex moveReply("bestmove [a-h][1-8][a-h][1-8]");
    for (const std::string& line : out) {
        if (line.rfind("bestmove ", 0) == 0) {
            EXPECT_TRUE(std::regex_match(line, moveReply)) << line;
        }
    }
    EXPECT_EQ(countPrefix(out, "Position ["), 36);
    EXPECT_EQ(out.back(), "readyok");
    EXPECT_EQ(run.err, "");
}
