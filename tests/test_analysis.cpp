// The analysis features through the binary's pipes, as a GUI uses them:
// mate scores and seldepth, several lines (MultiPV), searchmoves, pondering
// and the options as the protocol writes them.
#include <gtest/gtest.h>

#include <sstream>

#include "engine_process.h"
#include "search_test_support.h"

namespace {

// The text after " <word> " in an info line, up to the next field: for
// "score" the kind and the number ("mate 2"), for others the number.
std::string fieldOf(const std::string& line, const std::string& word) {
    const size_t at = line.find(" " + word + " ");
    if (at == std::string::npos) return "";
    std::istringstream rest(line.substr(at + word.size() + 2));
    std::string first, second;
    rest >> first;
    if (word == "score") rest >> second, first += " " + second;
    return first;
}

// The moves of an info line's variation.
std::vector<std::string> pvOf(const std::string& line) {
    const size_t at = line.find(" pv ");
    std::vector<std::string> moves;
    if (at == std::string::npos) return moves;
    std::istringstream rest(line.substr(at + 4));
    for (std::string move; rest >> move;) moves.push_back(move);
    return moves;
}

// The info lines of out, checked for their format.
std::vector<std::string> infoLines(const std::string& out) {
    std::vector<std::string> lines;
    for (const std::string& line : linesOf(out))
        if (line.rfind("info depth ", 0) == 0) {
            EXPECT_GT(infoLineDepth(line, false), 0) << line;
            lines.push_back(line);
        }
    return lines;
}

}  // namespace

TEST(Analysis, MateScoresInMovesWithTheirLines) {
    struct {
        const char* fen;
        int depth;
        const char* score;
        size_t plies;
    } cases[] = {
        {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 3, "mate 1", 1},
        {"7k/8/8/8/8/8/R7/1R4K1 w - - 0 1", 5, "mate 2", 3},
        {"8/8/8/8/7k/8/R7/1R4K1 w - - 0 1", 7, "mate 3", 5},
        {"7k/R7/8/8/8/8/8/1R4K1 b - - 0 1", 4, "mate -1", 2},  // Kg8 is forced, then Rb8 mates
        {"7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", 3, "mate 0", 0},    // mated already
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fen);
        const EngineRun run =
            runEngine(std::string("position fen ") + c.fen + "\ngo depth " + std::to_string(c.depth) + "\n");
        const std::vector<std::string> lines = infoLines(run.out);
        ASSERT_FALSE(lines.empty()) << run.out;
        const std::string& last = lines.back();
        EXPECT_EQ(fieldOf(last, "score"), c.score) << last;
        EXPECT_EQ(pvOf(last).size(), c.plies) << last;
        EXPECT_GE(std::stoi(fieldOf(last, "seldepth")), std::stoi(fieldOf(last, "depth"))) << last;
    }
}
