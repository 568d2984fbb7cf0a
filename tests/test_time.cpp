// "go": reading its arguments, the limits they give and the time budget.
#include <gtest/gtest.h>

#include "uci/go.h"

TEST(GoArguments, Parsing) {
    GoArguments a = parseGoArguments("go wtime 60000 btime 30000 winc 1000 binc 500 movestogo 18");
    EXPECT_EQ(a.wtime, 60000);
    EXPECT_EQ(a.btime, 30000);
    EXPECT_EQ(a.winc, 1000);
    EXPECT_EQ(a.binc, 500);
    EXPECT_EQ(a.movestogo, 18);
    EXPECT_EQ(a.depth, -1);
    EXPECT_EQ(a.movetime, -1);
    EXPECT_FALSE(a.infinite);

    a = parseGoArguments("go");
    EXPECT_EQ(a.wtime, -1);
    EXPECT_EQ(a.btime, -1);
    EXPECT_EQ(a.winc, 0);
    EXPECT_EQ(a.binc, 0);
    EXPECT_EQ(a.movestogo, -1);

    struct {
        const char* line;
        int depth;
        double movetime;
        bool infinite;
    } cases[] = {
        {"go depth 6", 6, -1, false},
        {"go  depth   7 ", 7, -1, false},      // runs of blanks
        {"gofoo depth 3", 3, -1, false},       // the first token is the command word
        {"go\tdepth 7", -1, -1, false},        // only the blank separates
        {"go depth", -1, -1, false},           // no value: absent
        {"go DEPTH 5", -1, -1, false},         // case matters
        {"go depth 5 depth 9", 9, -1, false},  // the later one holds
        {"go depth x12", 0, -1, false},        // not a number: 0
        {"go depth 12x", 12, -1, false},       // digits up to the first other character
        {"go depth infinite", 0, -1, false},   // the value token is consumed
        {"go searchmoves e2e4 depth 4", 4, -1, false},
        {"go movetime 2000", -1, 2000, false},
        {"go infinite", -1, -1, true},
        {"go ponder infinite depth 3", 3, -1, true},
        {"go depth 99999999999", 2147483647, -1, false},
    };
    for (const auto& c : cases) {
        const GoArguments args = parseGoArguments(c.line);
        EXPECT_EQ(args.depth, c.depth) << c.line;
        EXPECT_EQ(args.movetime, c.movetime) << c.line;
        EXPECT_EQ(args.infinite, c.infinite) << c.line;
    }
}

TEST(GoArguments, SearchmovesAndPonder) {
    struct {
        const char* line;
        std::vector<std::string> moves;
        int depth;
        bool ponder;
    } cases[] = {
        {"go searchmoves e2e4 d2d4", {"e2e4", "d2d4"}, -1, false},
        {"go searchmoves e2e4 d2d4 depth 6", {"e2e4", "d2d4"}, 6, false},
        {"go depth 6 searchmoves e2e4  zz ponder", {"e2e4", "zz"}, 6, true},
        {"go searchmoves", {}, -1, false},
        {"go searchmoves infinite", {}, -1, false},
        {"go searchmoves a2a3 searchmoves b2b3", {"b2b3"}, -1, false},  // the later list holds
        {"go ponder wtime 1000 btime 1000", {}, -1, true},
    };
    for (const auto& c : cases) {
        const GoArguments args = parseGoArguments(c.line);
        EXPECT_EQ(args.searchMoves, c.moves) << c.line;
        EXPECT_EQ(args.depth, c.depth) << c.line;
        EXPECT_EQ(args.ponder, c.ponder) << c.line;
    }
}

TEST(GoArguments, Limits) {
    struct {
        const char* line;
        bool byClock, byDepth, byMoveTime;
        int maxDepth;
    } cases[] = {
        {"go", 1, 0, 0, 0},
        {"go wtime 1000 btime 1000", 1, 0, 0, 0},
        {"go depth 6 wtime 1000 btime 1000", 0, 1, 0, 6},  // only the depth counts
        {"go depth 0", 0, 1, 0, 0},
        {"go movetime 500", 0, 0, 1, 0},
        {"go movetime 500 depth 3", 0, 1, 1, 3},
        {"go infinite wtime 1000", 0, 0, 0, 0},
        {"go depth -1", 1, 0, 0, -1},  // -1 reads as absent
    };
    for (const auto& c : cases) {
        const Limits limits = limitsFor(parseGoArguments(c.line));
        EXPECT_EQ(limits.byClock, c.byClock) << c.line;
        EXPECT_EQ(limits.byDepth, c.byDepth) << c.line;
        EXPECT_EQ(limits.byMoveTime, c.byMoveTime) << c.line;
        if (c.byDepth) {
            EXPECT_EQ(limits.maxDepth, c.maxDepth) << c.line;
        }
    }
}

TEST(TimeBudget, FromTheClock) {
    struct {
        const char* line;
        int turn;
        double ideal, maximum;
    } cases[] = {
        {"go wtime 60000 btime 60000 winc 1000 binc 1000", WHITE, 1000, 5000},
        {"go wtime 60000 btime 30000 winc 1000 binc 1000", BLACK, 500, 3000},
        {"go wtime 60000 btime 1 movestogo 18", WHITE, 1500, 3000},
        {"go wtime 60000 movestogo 0", WHITE, 15000, 30000},  // the last move before the control
        {"go btime 9000 binc 0", BLACK, 150, 600},
        {"go movetime 2000 wtime 10 btime 10", WHITE, 2000, 2000},
        {"go depth 6 wtime 1000 btime 1000", WHITE, 0, 0},  // no time watched
        {"go infinite", BLACK, 0, 0},
        // Short clock, long increment: a fifteenth plus the increment would
        // overstep the clock; the budget stays the safety margin below it.
        {"go wtime 500 btime 500 winc 1000 binc 1000", WHITE, 500.0 / 60, 500 - CLOCK_SAFETY_MARGIN},
        {"go wtime 3000 winc 2900", WHITE, 50, 3000 - CLOCK_SAFETY_MARGIN},
        {"go wtime 40 winc 1000", WHITE, 40 - CLOCK_SAFETY_MARGIN, 40 - CLOCK_SAFETY_MARGIN},
        {"go wtime 30 movestogo 0", WHITE, 30 - CLOCK_SAFETY_MARGIN, 30 - CLOCK_SAFETY_MARGIN},
    };
    for (const auto& c : cases) {
        const GoArguments args = parseGoArguments(c.line);
        const TimeBudget budget = budgetFor(args, limitsFor(args), c.turn);
        EXPECT_DOUBLE_EQ(budget.ideal, c.ideal) << c.line;
        EXPECT_DOUBLE_EQ(budget.maximum, c.maximum) << c.line;
    }
}

// No budget ever reaches past the time left less the margin.
TEST(TimeBudget, NeverBeyondTheClock) {
    for (double clock : {0.0, 10.0, 49.0, 50.0, 51.0, 100.0, 500.0, 1000.0, 60000.0, 3.6e6})
        for (double increment : {0.0, 10.0, 1000.0, 30000.0})
            for (double movesToGo : {-1.0, 0.0, 1.0, 5.0, 40.0}) {
                const TimeBudget budget = clockBudget(clock, increment, movesToGo);
                EXPECT_LE(budget.maximum, clock - CLOCK_SAFETY_MARGIN) << clock << " " << increment;
                EXPECT_LE(budget.ideal, budget.maximum) << clock << " " << increment;
            }
    // A missing clock leaves a negative budget: one depth, then the reply.
    const TimeBudget missing = clockBudget(-1.0, 1000, -1.0);
    EXPECT_LT(missing.maximum, 0);
    EXPECT_LT(missing.ideal, 0);
}
