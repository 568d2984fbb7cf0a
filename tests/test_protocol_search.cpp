// Searches driven through the binary's pipes: "stop", lines that arrive
// during a search, "go nodes" and the command-line benchmark.
#include <gtest/gtest.h>

#include "test_support.h"

namespace {

// "bestmove " and a move in long algebraic form.
bool isMoveReply(const std::string& line) {
    const std::string prefix = "bestmove ";
    if (line.rfind(prefix, 0) != 0) return false;
    const std::string move = line.substr(prefix.size());
    if (move.size() != 4 && !(move.size() == 5 && std::string("nbrq").find(move[4]) != std::string::npos))
        return false;
    return move[0] >= 'a' && move[0] <= 'h' && move[1] >= '1' && move[1] <= '8' && move[2] >= 'a' &&
           move[2] <= 'h' && move[3] >= '1' && move[3] <= '8';
}

// The number that follows " <word> " in line, or -1.
long long numberAfter(const std::string& line, const std::string& word) {
    const size_t at = line.find(" " + word + " ");
    return at == std::string::npos ? -1 : std::stoll(line.substr(at + word.size() + 2));
}

// The output of a search with its clock readings (time and nps) taken out.
std::string withoutTimes(const std::string& out) {
    std::string result;
    for (const std::string& line : linesOf(out)) {
        // A slow build's search may pass 3 s and show its root moves.
        if (isLivenessLine(line)) continue;
        std::stringstream in(line);
        std::string token;
        bool skipNext = false;
        while (in >> token) {
            if (!skipNext && token != "time" && token != "nps") result += token + " ";
            skipNext = !skipNext && (token == "time" || token == "nps");
        }
    }
    return result;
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
    EXPECT_TRUE(isMoveReply(lines[lines.size() - 2])) << lines[lines.size() - 2];
    EXPECT_EQ(lines.back(), "readyok");
    EXPECT_EQ(run.status, 1);
}

TEST(SearchProtocol, CommandsDuringASearchWaitForItsAnswer) {
    // The second position and search wait for the first "bestmove", and the
    // end of input lets the last search run to its own end.
    EngineRun run = runEngine("position startpos\ngo depth 10\nposition startpos moves e2e4\ngo depth 3\n");
    std::vector<std::string> lines = linesOf(run.out);
    ASSERT_EQ(lines.size(), 15u) << run.out;
    for (int depth = 1; depth <= 10; depth++)
        EXPECT_EQ(lines[depth - 1].rfind("info depth " + std::to_string(depth) + " ", 0), 0u)
            << lines[depth - 1];
    EXPECT_TRUE(isMoveReply(lines[10])) << lines[10];
    for (int depth = 1; depth <= 3; depth++)
        EXPECT_EQ(lines[10 + depth].rfind("info depth " + std::to_string(depth) + " ", 0), 0u)
            << lines[10 + depth];
    EXPECT_TRUE(isMoveReply(lines[14])) << lines[14];
    EXPECT_EQ(run.status, 1);
}

TEST(SearchProtocol, IsReadyDuringASearchChangesNothingElse) {
    // readyok comes at once, on a line of its own, and the search with one
    // thread is the same as without it.
    const std::string search = "position startpos moves d2d4 g8f6\ngo depth 11\n";
    const EngineRun plain = runEngine(search), asked = runEngine(search + "isready\n");
    std::vector<std::string> lines = linesOf(asked.out);
    EXPECT_EQ(countPrefix(lines, "readyok"), 1);
    std::string rest;
    for (const std::string& line : lines)
        if (line != "readyok") rest += line + "\n";
    EXPECT_EQ(withoutTimes(rest), withoutTimes(plain.out));
    EXPECT_EQ(countPrefix(lines, "info depth 11 seldepth "), 1);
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
}

TEST(SearchProtocol, NodeLimitIsReproducible) {
    const std::string input = "position startpos moves e2e4 e7e5\ngo nodes 20000\n";
    EngineRun first = runEngine(input), second = runEngine(input);
    EXPECT_EQ(withoutTimes(first.out), withoutTimes(second.out));
    std::vector<std::string> lines = linesOf(first.out);
    ASSERT_GE(lines.size(), 2u);
    const std::string& last = lines[lines.size() - 2];
    ASSERT_GE(numberAfter(last, "nodes"), 0) << last;
    EXPECT_LE(numberAfter(last, "nodes"), 20000 + 512);  // the limit is tested every 512 nodes
}

TEST(SearchProtocol, CommandLineBenchmark) {
    EngineRun run = runEngine("", "bench 4");
    EXPECT_EQ(run.status, 0);
    const std::vector<std::string> lines = linesOf(run.out);
    EXPECT_EQ(countPrefix(lines, "Position ["), 36);
    // The summary, then the figures once more in the form testing
    // frameworks read: "<nodes> nodes <speed> nps".
    ASSERT_GE(lines.size(), 4u);
    const std::string nodes = lines[lines.size() - 3].substr(8), nps = lines[lines.size() - 2].substr(8);
    EXPECT_EQ(lines[lines.size() - 3], "Nodes : " + nodes);
    EXPECT_EQ(lines[lines.size() - 2], "NPS   : " + nps);
    EXPECT_EQ(lines.back(), nodes + " nodes " + nps + " nps");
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
    for (const std::string& line : out) {
        if (line.rfind("bestmove ", 0) == 0) {
            EXPECT_TRUE(isMoveReply(line)) << line;
        }
    }
    EXPECT_EQ(countPrefix(out, "Position ["), 36);
    EXPECT_EQ(countPrefix(out, "readyok"), 1);
    EXPECT_EQ(run.err, "");
}
