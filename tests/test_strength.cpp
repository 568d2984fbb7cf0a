// Playing below full strength: the plan for each Elo, the choice among the
// lines, and "UCI_LimitStrength", "UCI_Elo" and "Seed" through the engine's
// pipes.
#include <gtest/gtest.h>

#include <set>

#include "search/search.h"
#include "search/strength.h"
#include "test_support.h"

namespace {

// The value after the last " nodes " of out (0 when there is none).
uint64_t lastNodes(const std::string& out) {
    const size_t at = out.rfind(" nodes ");
    return at == std::string::npos ? 0 : std::stoull(out.substr(at + 7));
}

std::string bestMoveOf(const std::string& out) {
    const size_t at = out.rfind("bestmove ");
    if (at == std::string::npos) return "";
    return out.substr(at + 9, out.find_first_of(" \n", at + 9) - (at + 9));
}

// out without the fields that depend on the clock (" time N", " nps N").
std::string withoutTimes(std::string out) {
    for (const std::string field : {" time ", " nps "})
        for (size_t at = out.find(field); at != std::string::npos; at = out.find(field, at)) {
            const size_t end = out.find_first_not_of("0123456789", at + field.size());
            out.erase(at, end - at);
        }
    return out;
}

std::string limited(int elo, int seed) {
    return "setoption name UCI_LimitStrength value true\nsetoption name UCI_Elo value " +
           std::to_string(elo) + "\nsetoption name Seed value " + std::to_string(seed) + "\n";
}

}  // namespace

TEST(Strength, SplitmixIsTheDocumentedSequence) {
    uint64_t state = 0;
    EXPECT_EQ(splitmix64(state), 0xE220A8397B1DCDAFULL);
    EXPECT_EQ(splitmix64(state), 0x6E789E6AA1B965F4ULL);
    EXPECT_EQ(splitmix64(state), 0x06C45D188009454FULL);
}

TEST(Strength, PlanGrowsWithTheEloAndClampsAtTheEnds) {
    StrengthPlan previous = strengthPlan(STRENGTH_MIN_ELO);
    EXPECT_GE(previous.lines, 2);
    for (int elo = STRENGTH_MIN_ELO + 25; elo <= STRENGTH_MAX_ELO; elo += 25) {
        const StrengthPlan plan = strengthPlan(elo);
        EXPECT_GT(plan.maxNodes, previous.maxNodes) << elo;
        EXPECT_LE(plan.spread, previous.spread) << elo;
        EXPECT_LE(plan.maxLoss, previous.maxLoss) << elo;
        EXPECT_GE(plan.spread, 1) << elo;
        previous = plan;
    }
    // Near the top no line that loses a piece is ever played.
    EXPECT_LT(strengthPlan(STRENGTH_MAX_ELO - 200).maxLoss, 200);
    EXPECT_EQ(strengthPlan(0).maxNodes, strengthPlan(STRENGTH_MIN_ELO).maxNodes);
    EXPECT_EQ(strengthPlan(99999).maxNodes, strengthPlan(STRENGTH_MAX_ELO).maxNodes);
}

TEST(Strength, ChoiceFavoursTheLinesThatLoseLeast) {
    const StrengthPlan plan{1000, 4, 20, 120};
    struct {
        std::vector<int> scores;
        std::vector<int> allowed;  // the lines that may be played
    } cases[] = {
        {{35}, {0}},
        {{30, 20, 0, -100}, {0, 1, 2}},        // -100 loses 130, more than maxLoss
        {{MATE - 5, 120, 110}, {0}},           // never misses a mate it has seen
        {{-(MATE - 8), -(MATE - 4)}, {0, 1}},  // mated either way: both lose little
        {{0, 0, 0}, {0, 1, 2}},
    };
    // (The mated case's two lines differ by 4 centipawns: nearly equal weights.)
    for (const auto& c : cases) {
        std::vector<int> picks(c.scores.size());
        for (uint64_t seed = 0; seed < 4000; seed++) {
            const int line = chooseLine(c.scores.data(), int(c.scores.size()), plan, seed);
            ASSERT_GE(line, 0);
            ASSERT_LT(line, int(c.scores.size()));
            picks[size_t(line)]++;
            ASSERT_EQ(line, chooseLine(c.scores.data(), int(c.scores.size()), plan, seed));
        }
        for (size_t i = 0; i < picks.size(); i++) {
            const bool allowed = std::count(c.allowed.begin(), c.allowed.end(), int(i)) > 0;
            EXPECT_EQ(picks[i] > 0, allowed) << "line " << i << " of case " << c.scores[0];
        }
        // A line that loses more is played less often.
        for (size_t i = 1; i < c.allowed.size(); i++) {
            if (c.scores[i] < c.scores[i - 1] - 5) {
                EXPECT_LT(picks[i], picks[i - 1]);
            }
        }
    }
}

TEST(Strength, OptionsAreAnnouncedAndCheckedAgainstTheirRange) {
    struct {
        const char* input;
        const char* output;
    } cases[] = {
        {"setoption name UCI_Elo value 1000\nsetoption name UCI_Elo value 3000\nsetoption name uci_elo value "
         "1500\n"
         "setoption name UCI_Elo value 1e3\nisready\n",
         "info string UCI_Elo refused: 1000 is below the minimum of 1400; UCI_Elo stays 1400\n"
         "info string UCI_Elo refused: 3000 is above the maximum of 2200; UCI_Elo stays 1400\n"
         "info string UCI_Elo refused: 1e3 is not a whole number; UCI_Elo stays 1500\n"
         "readyok\n"},
        {"setoption name Seed value -1\nsetoption name Seed value 123\nsetoption name Seed value "
         "2147483648\nisready\n",
         "info string Seed refused: -1 is below the minimum of 0; Seed stays 0\n"
         "info string Seed refused: 2147483648 is above the maximum of 2147483647; Seed stays 123\n"
         "readyok\n"},
        {"setoption name UCI_LimitStrength value maybe\nsetoption name UCI_LimitStrength value TRUE\n"
         "setoption name UCI_LimitStrength value\nisready\n",
         "info string UCI_LimitStrength refused: maybe is neither true nor false; UCI_LimitStrength stays "
         "false\n"
         "info string UCI_LimitStrength refused: no value given; UCI_LimitStrength stays true\n"
         "readyok\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(runEngine(c.input).out, c.output) << c.input;

    const std::string uci = runEngine("uci\n").out;
    EXPECT_NE(uci.find("option name UCI_LimitStrength type check default false\n"), std::string::npos);
    EXPECT_NE(uci.find("option name UCI_Elo type spin default 1400 min 1400 max 2200\n"), std::string::npos);
    EXPECT_NE(uci.find("option name Seed type spin default 0 min 0 max 2147483647\n"), std::string::npos);
}

TEST(Strength, WithoutTheLimitTheEloAndSeedChangeNothing) {
    const std::string search = "position startpos moves e2e4 c7c5\ngo nodes 30000\n";
    const std::string plain = withoutTimes(runEngine(search).out);
    EXPECT_NE(bestMoveOf(plain), "");
    for (const std::string& options :
         {std::string("setoption name UCI_Elo value 1700\nsetoption name Seed value 99\n"),
          limited(1400, 7) + "setoption name UCI_LimitStrength value false\n",
          limited(STRENGTH_MAX_ELO, 7)})  // the top of the scale is full strength
        EXPECT_EQ(withoutTimes(runEngine(options + search).out), plain) << options;
}

TEST(Strength, SameSeedSameMoveAndFarFewerNodesAtLowElo) {
    const std::string game = "position startpos moves d2d4 g8f6 c2c4 e7e6 b1c3 f8b4\n";
    const std::string clock = "go wtime 60000 btime 60000 winc 1000 binc 1000\n";
    for (int seed : {1, 2, 3}) {
        const std::string input = limited(1400, seed) + game + clock;
        const std::string first = runEngine(input).out;
        EXPECT_EQ(bestMoveOf(first), bestMoveOf(runEngine(input).out)) << seed;
        EXPECT_LE(lastNodes(first), strengthPlan(1400).maxNodes + 512) << first;
    }
    // Other seeds play other moves among the lines.
    std::set<std::string> played;
    for (int seed = 4; seed < 16; seed++)
        played.insert(bestMoveOf(runEngine(limited(1400, seed) + game + clock).out));
    EXPECT_GE(played.size(), 2u);
    // A full-strength search of modest depth already takes far more.
    EXPECT_GT(lastNodes(runEngine(game + "go depth 10\n").out), 20 * strengthPlan(1400).maxNodes);
}

TEST(Strength, LimitsFromTheInterfaceStillApply) {
    const std::string position = "position startpos\n";
    // A smaller node limit of "go nodes" wins over the plan's.
    const std::string nodes = runEngine(limited(2100, 0) + position + "go nodes 2000\n").out;
    EXPECT_LE(lastNodes(nodes), 2000u + 512u) << nodes;
    // A depth limit ends the search at that depth.
    const std::string depth = runEngine(limited(2100, 0) + position + "go depth 3\n").out;
    EXPECT_NE(depth.find("info depth 3 "), std::string::npos) << depth;
    EXPECT_EQ(depth.find("info depth 4 "), std::string::npos) << depth;
    // A move time ends it in time, far below what the plan's nodes would take.
    const std::string movetime = runEngine(limited(2100, 0) + position + "go movetime 30\n").out;
    EXPECT_LT(lastNodes(movetime), strengthPlan(2100).maxNodes) << movetime;
}

TEST(Strength, TheInterfaceSeesTheLinesItAskedFor) {
    // The limit searches several lines to choose among, but reports only as
    // many as MultiPV asks for, best first.
    const std::string position = "position startpos\n";
    for (int asked : {1, 2, 6}) {
        const std::string out = runEngine(limited(1600, 0) + "setoption name MultiPV value " +
                                          std::to_string(asked) + "\n" + position + "go depth 4\n")
                                    .out;
        std::set<int> seen;
        for (size_t at = out.find(" multipv "); at != std::string::npos; at = out.find(" multipv ", at + 1))
            seen.insert(std::stoi(out.substr(at + 9)));
        ASSERT_FALSE(seen.empty()) << out;
        EXPECT_EQ(*seen.rbegin(), asked) << out;
    }
}
