// The win/draw/loss model and "UCI_ShowWDL" through the engine's pipes.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "movegen/movetext.h"
#include "search/ttable.h"
#include "tablebase_support.h"
#include "test_support.h"
#include "uci/infoline.h"
#include "uci/wdl.h"

namespace {

// Pawn 1, knight and bishop 3, rook 5, queen 9, king 0, both colours added together: the starting
// position has 39 a side, so 78. The third row is three black pawns against queen and rook, 3 + 9
// + 5 = 17.
TEST(WinDrawLoss, MaterialCountsPawnUnitsOfBothSides) {
    const struct {
        const char* fen;
        int material;
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 78},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", 0},
        {"4k3/3ppp2/8/8/8/8/3Q4/4K2R b K - 0 1", 17},
        {"2n1k3/8/8/8/8/8/1B6/4K3 w - - 0 1", 6},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(materialOf(boardFromFen(c.fen)), c.material) << c.fen;
    }
}

TEST(WinDrawLoss, WholeChancesThatSumTo1000AndMirrorEachOther) {
    // Runs past the 78 of the starting position, since promotions can raise the material above it.
    for (int material = 0; material <= 104; material++) {
        // The worst chances there are, so the first score passes both comparisons below. It starts
        // afresh for each material because chances are ordered by score only within one material.
        WinDrawLoss before{0, 0, 1000};
        // Every score between -2000 and 2000 is tried, where the chances move; outside that the
        // step is 97 to keep the loop short.
        for (int score = -MATE; score <= MATE; score += score > -2000 && score < 2000 ? 1 : 97) {
            const WinDrawLoss wdl = winDrawLoss(score, material);
            ASSERT_EQ(wdl.win + wdl.draw + wdl.loss, 1000) << score << " at " << material;
            ASSERT_GE(wdl.win, 0);
            ASSERT_GE(wdl.draw, 0);
            ASSERT_GE(wdl.loss, 0);
            // A better score never lowers the chance of a win nor raises
            // that of a loss.
            ASSERT_GE(wdl.win, before.win) << score << " at " << material;
            ASSERT_LE(wdl.loss, before.loss) << score << " at " << material;
            before = wdl;
            // The other side's view of the same position.
            const WinDrawLoss mirror = winDrawLoss(-score, material);
            // Win and loss change places when the score changes sign. The draw is not compared:
            // with a sum of 1000 it follows from the other two.
            ASSERT_EQ(mirror.win, wdl.loss) << score << " at " << material;
            ASSERT_EQ(mirror.loss, wdl.win) << score << " at " << material;
        }
    }
}

TEST(WinDrawLoss, MatesTableResultsAndScoresFarBeyondTheEvaluationAreDecided) {
    for (int material : {0, 1, 10, 40, 78}) {
        // Takes in the lowest score of the mate band and of the table win band, where a wrong
        // comparison would show, and 10000 as a plain score far too high to leave doubt. Material
        // 0 must not soften any of them.
        for (int score : {MATE, MATE - 1, MIN_MATE_SCORE, TB_WIN, TB_WIN - 7, MIN_TB_WIN_SCORE, 10000}) {
            const WinDrawLoss won = winDrawLoss(score, material);
            EXPECT_EQ(won.win, 1000) << score << " at " << material;
            const WinDrawLoss lost = winDrawLoss(-score, material);
            EXPECT_EQ(lost.loss, 1000) << -score << " at " << material;
        }
    }
}

TEST(WinDrawLoss, TheFitsFigures) {
    // The same figures as tools/wdl/fit.js gives for its fit (docs/wdl.md's
    // table), so that the engine and the fit agree.
    const struct {
        // Score 0 gives both sides 309 and leaves 382 for the draw. Less material means more
        // draws: 150 behind with 12 units on the board is still drawn 809 times in 1000.
        int score, material;
        WinDrawLoss expected;
    } cases[] = {
        {0, 78, {309, 382, 309}}, {100, 78, {476, 344, 180}}, {50, 40, {391, 521, 88}},
        {300, 25, {911, 87, 2}},  {-150, 12, {9, 809, 182}},
    };
    for (const auto& c : cases) {
        const WinDrawLoss wdl = winDrawLoss(c.score, c.material);
        EXPECT_EQ(wdl.win, c.expected.win) << c.score << " at " << c.material;
        EXPECT_EQ(wdl.draw, c.expected.draw) << c.score << " at " << c.material;
        EXPECT_EQ(wdl.loss, c.expected.loss) << c.score << " at " << c.material;
    }
}

TEST(WinDrawLoss, TheFieldFollowsTheScoreAndPrecedesABound) {
    PVariation pv{};
    pv.moves[0] =
        moveFromString(boardFromFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"), "e2e4");
    pv.length = 1;
    // The expected text is built from the model's own answer for score 40 at 78, the pair the cp
    // rows use, so this test checks the place and form of the field and not its figures.
    const WinDrawLoss wdl = winDrawLoss(40, 78);
    const std::string chances =
        " wdl " + std::to_string(wdl.win) + " " + std::to_string(wdl.draw) + " " + std::to_string(wdl.loss);
    const struct {
        // Mate scores count plies, the text counts moves: MATE - 3 is three plies, printed as mate
        // 2, and -MATE + 2 is mate -1. NO_WDL as material leaves the field out altogether, and a
        // bound then follows the score directly.
        int score, bound, material;
        std::string field;
    } cases[] = {
        {40, SCORE_EXACT, 78, "cp 40" + chances},
        {40, SCORE_LOWER_BOUND, 78, "cp 40" + chances + " lowerbound"},
        {MATE - 3, SCORE_UPPER_BOUND, 78, "mate 2 wdl 1000 0 0 upperbound"},
        {-MATE + 2, SCORE_EXACT, 3, "mate -1 wdl 0 0 1000"},
        {40, SCORE_LOWER_BOUND, NO_WDL, "cp 40 lowerbound"},
    };
    for (const auto& c : cases) {
        DepthLine line{6, 9, 1, c.score, {1000, 10.0, 0, 0, false}};
        line.bound = c.bound;
        line.wdlMaterial = c.material;
        char text[DEPTH_LINE_SIZE];
        formatDepthLine(text, line, pv, StandardCastling);
        EXPECT_EQ(std::string(text), "info depth 6 seldepth 9 multipv 1 score " + c.field +
                                         " time 10 nodes 1000 nps 90000 hashfull 0 pv e2e4 \n");
    }
}

// Every info line with a score, checked: "wdl W D L" right after the score,
// whole numbers summing to 1000, decided for a mate. Returns how many lines
// had a score.
int checkWdlLines(const std::string& out) {
    int count = 0;
    for (const std::string& line : linesOf(out)) {
        const size_t at = line.find(" score ");
        if (at == std::string::npos) continue;
        count++;
        char kind[8] = {};
        int value = 0, win = -1, draw = -1, loss = -1, length = 0;
        // A bound word between score and wdl stops the scan after two values, so the order is
        // checked too. %n does not add to the returned 5; length stays 0 unless the scan got past
        // the third number. %4s keeps the word within kind.
        if (std::sscanf(line.c_str() + at, " score %4s %d wdl %d %d %d %n", kind, &value, &win, &draw, &loss,
                        &length) != 5 ||
            length == 0 || (std::string(kind) != "cp" && std::string(kind) != "mate")) {
            // Recorded without stopping, as gtest's fatal assertions need a void function. The
            // line has already been counted, so the result includes malformed ones.
            ADD_FAILURE() << line;
            continue;
        }
        EXPECT_EQ(win + draw + loss, 1000) << line;
        if (std::string(kind) == "mate") {
            // mate 0 takes the losing branch: the side to move is already mated.
            EXPECT_EQ(win, value > 0 ? 1000 : 0) << line;
            EXPECT_EQ(loss, value > 0 ? 0 : 1000) << line;
        } else {
            // Equal chances pass only for a score of 0 or more; a negative score must show loss
            // strictly above win.
            EXPECT_EQ(win >= loss, value >= 0) << line;
        }
    }
    return count;
}

TEST(ShowWdl, EveryScoreCarriesItsChances) {
    const struct {
        const char* position;
        const char* go;
        // The blank at the end keeps "mate 1 " from matching a longer number such as mate 12.
        const char* mate;  // the score the last depth must have, or ""
    } cases[] = {
        {"startpos", "go depth 8", ""},
        {"fen r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4", "go depth 6", "mate 1 "},
        {"fen k7/8/1K6/8/8/8/8/7R b - - 0 1", "go depth 6", "mate -1 "},
        {"fen 8/5k2/8/3K4/8/4P3/8/8 w - - 0 1", "go nodes 20000", ""},
        {"fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", "go depth 7", ""},
    };
    for (const char* setup : {"", "setoption name MultiPV value 3\n", "setoption name Threads value 3\n"}) {
        for (const auto& c : cases) {
            const EngineRun run = runEngine(std::string("setoption name UCI_ShowWDL value true\n") + setup +
                                            "position " + c.position + "\n" + c.go + "\n");
            EXPECT_EQ(run.err, "");
            // Without this a run that printed no score at all would pass.
            EXPECT_GT(checkWdlLines(run.out), 0) << c.position;
            const std::vector<std::string> lines = linesOf(run.out);
            // Must stop the test here, because back() on an empty vector is undefined.
            ASSERT_GE(lines.size(), 2u);
            EXPECT_EQ(lines.back().rfind("bestmove ", 0), 0u);
            if (*c.mate) {
                // The best line of the last depth (MultiPV's first is first).
                std::string last;
                // No break: later matches overwrite earlier ones, leaving the deepest line. If
                // none matches, last stays empty and the check below fails.
                for (const std::string& line : lines)
                    if (line.find(" multipv 1 ") != std::string::npos) last = line;
                EXPECT_NE(last.find(std::string(" score ") + c.mate), std::string::npos) << last;
            }
        }
    }
}

TEST(ShowWdl, NoLegalMoveIsDecided) {
    // Black is to move in both and the chances are Black's: mated is a certain loss, stalemate a
    // certain draw.
    const struct {
        const char* fen;
        const char* line;
    } cases[] = {
        {"k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", "info depth 0 score mate 0 wdl 0 0 1000"},  // mated
        {"k7/8/1QK5/8/8/8/8/8 b - - 0 1", "info depth 0 score cp 0 wdl 0 1000 0"},     // stalemate
    };
    for (const auto& c : cases) {
        const EngineRun run = runEngine(std::string("setoption name UCI_ShowWDL value true\nposition fen ") +
                                        c.fen + "\ngo depth 5\n");
        // The whole output is compared, so no further info line may appear, and the move is UCI's
        // null move.
        EXPECT_EQ(run.out, std::string(c.line) + "\nbestmove 0000\n");
    }
}

TEST(ShowWdl, TableResultsAreDecided) {
    SKIP_WITHOUT_SYZYGY();
    // A queen up: won for White, lost for Black, by the tables.
    for (const char* side : {"w", "b"}) {
        const EngineRun run =
            runEngine("setoption name SyzygyPath value " + SyzygyFolder +
                      "\nsetoption name UCI_ShowWDL value true\nposition fen 8/8/8/4k3/8/8/3QK3/8 " + side +
                      " - - 0 1\ngo depth 6\n");
        EXPECT_EQ(run.err, "");
        EXPECT_GT(checkWdlLines(run.out), 0);
        // Only the side to move differs between the two runs, and the chances are told from its
        // view, so they swap.
        const std::string decided = *side == 'w' ? " wdl 1000 0 0 " : " wdl 0 0 1000 ";
        for (const std::string& line : linesOf(run.out)) {
            if (line.find(" score ") != std::string::npos) {
                // Holds for every depth's line, not just the last.
                EXPECT_NE(line.find(decided), std::string::npos) << line;
            }
        }
    }
}

// The output with the chances and the times taken out, and the liveness
// lines a slow build may send after three seconds: what must be the same
// whatever UCI_ShowWDL says.
std::string withoutWdlAndTimes(const std::string& out) {
    std::string kept;
    for (const std::string& line : linesOf(out)) {
        if (line.find(" currmove ") != std::string::npos || line.find("bound ") != std::string::npos)
            continue;
        std::istringstream words(line);
        std::string word;
        while (words >> word) {
            // The word is added before it is looked at, which is why "wdl " with its blank, four
            // characters, is cut off again. "cp 40 wdl 350 400 250 time 10" becomes "cp 40 time _
            // ".
            kept += word + " ";
            if (word == "wdl") {
                kept.resize(kept.size() - 4);  // the word and its three numbers go
                // The body is empty because the condition itself reads the three numbers away.
                for (int i = 0; i < 3 && words >> word; i++) {
                }
            } else if (word == "time" || word == "nps") {
                // A placeholder stands for the value, so a missing time or nps field still shows
                // as a difference.
                kept += "_ ";
                words >> word;
            }
        }
        kept += "\n";
    }
    return kept;
}

TEST(ShowWdl, OffByDefaultAndTheSearchTheSameEitherWay) {
    // Limited by nodes and depth, not by time, so that separate runs can be compared line by line.
    const std::string search =
        "position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1\ngo nodes 30000\n"
        "position startpos moves e2e4 e7e5\ngo depth 9\n";
    const EngineRun plain = runEngine(search);
    // Switched on, then off again with the name in small letters and the value in capitals: the
    // output stays free of wdl only if both are read regardless of case.
    const EngineRun off =
        runEngine("setoption name UCI_ShowWDL value true\nsetoption name uci_showwdl value FALSE\n" + search);
    const EngineRun on = runEngine("setoption name UCI_ShowWDL value true\n" + search);
    EXPECT_EQ(plain.out.find("wdl"), std::string::npos);
    EXPECT_EQ(off.out.find("wdl"), std::string::npos);
    EXPECT_GT(checkWdlLines(on.out), 0);
    // Scores, node counts and moves remain in the compared text, so any influence of the option on
    // the search would show.
    EXPECT_EQ(withoutWdlAndTimes(on.out), withoutWdlAndTimes(plain.out));
    EXPECT_EQ(withoutWdlAndTimes(off.out), withoutWdlAndTimes(plain.out));
    for (const EngineRun* run : {&plain, &off, &on}) EXPECT_EQ(run->err, "");

    // Only true and false are accepted. A refused value leaves the option as it was, and the reply
    // names both the value and the state kept.
    const EngineRun refused = runEngine("setoption name UCI_ShowWDL value 1\nquit\n");
    EXPECT_EQ(refused.out,
              "info string UCI_ShowWDL refused: 1 is neither true nor false; UCI_ShowWDL stays false\n");
}

}  // namespace
