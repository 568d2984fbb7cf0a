// "go": reading its arguments, the limits they give and the time budget.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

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
        int mateIn = 0;
    } cases[] = {
        {"go", 1, 0, 0, 0},
        {"go wtime 1000 btime 1000", 1, 0, 0, 0},
        {"go depth 6 wtime 1000 btime 1000", 0, 1, 0, 6},  // only the depth counts
        {"go depth 0", 0, 1, 0, 0},
        {"go movetime 500", 0, 0, 1, 0},
        {"go movetime 500 depth 3", 0, 1, 1, 3},
        {"go infinite wtime 1000", 0, 0, 0, 0},
        {"go depth -1", 1, 0, 0, -1},  // -1 reads as absent
        {"go mate 3", 0, 0, 0, 0, 3},  // a mate search runs to its last depth
        {"go mate 3 wtime 1000 btime 1000", 1, 0, 0, 0, 3},
        {"go mate 2 depth 9", 0, 1, 0, 9, 2},
        {"go searchmoves e2e4 mate 4", 0, 0, 0, 0, 4},  // mate ends the move list
        {"go mate 0", 1, 0, 0, 0, 0},                   // none: as "go"
        {"go mate -2", 1, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const Limits limits = limitsFor(parseGoArguments(c.line));
        EXPECT_EQ(limits.byClock, c.byClock) << c.line;
        EXPECT_EQ(limits.byDepth, c.byDepth) << c.line;
        EXPECT_EQ(limits.byMoveTime, c.byMoveTime) << c.line;
        EXPECT_EQ(limits.mateIn, c.mateIn) << c.line;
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
        // Sudden death keeps the overhead of the moves to come in hand: of
        // 7.5 s, 7.5 (7.5 / 10)^2 = 4.22 s are there to think with.
        {"go btime 7500 binc 0", BLACK, 4218.75 / 60, 4218.75 / 15},
        {"go movetime 2000 wtime 10 btime 10", WHITE, 2000, 2000},
        {"go depth 6 wtime 1000 btime 1000", WHITE, 0, 0},  // no time watched
        {"go infinite", BLACK, 0, 0},
        // Short clock, long increment: a fifteenth plus the increment would
        // overstep the clock; the budget keeps the move's overhead in hand.
        {"go wtime 500 btime 500 winc 1000 binc 1000", WHITE, 500.0 / 60, 500 - DEFAULT_MOVE_OVERHEAD},
        {"go wtime 3000 winc 2900", WHITE, 50, 3000 - DEFAULT_MOVE_OVERHEAD},
        {"go wtime 40 winc 1000", WHITE, 40 - DEFAULT_MOVE_OVERHEAD, 40 - DEFAULT_MOVE_OVERHEAD},
        {"go wtime 30 movestogo 0", WHITE, 30 - DEFAULT_MOVE_OVERHEAD, 30 - DEFAULT_MOVE_OVERHEAD},
    };
    for (const auto& c : cases) {
        const GoArguments args = parseGoArguments(c.line);
        const TimeBudget budget = budgetFor(args, limitsFor(args), c.turn);
        EXPECT_DOUBLE_EQ(budget.ideal, c.ideal) << c.line;
        EXPECT_DOUBLE_EQ(budget.maximum, c.maximum) << c.line;
    }
}

TEST(TimeBudget, MoveOverhead) {
    struct {
        double clock, increment, movesToGo, overhead;
        double ideal, maximum;
    } cases[] = {
        // An increment that repays the overhead: the plain sixtieth and
        // fifteenth of the clock, whatever the overhead below it.
        {60000, 1000, -1, 50, 1000, 5000},
        {60000, 1000, -1, 1000, 1000, 5000},
        {60000, 0, -1, 0, 1000, 4000},  // no overhead, nothing to repay
        // Sudden death: of c, c (c / (c + 50 d))^2 is there to think with,
        // d being the overhead the increment leaves unpaid.
        {7500, 0, -1, 50, 4218.75 / 60, 4218.75 / 15},        // c / (c + 2500) = 3/4
        {2500, 0, -1, 50, 625.0 / 60, 625.0 / 15},            // 1/2
        {7500, 100, -1, 250, 1875.0 / 60, 1875.0 / 15 + 25},  // a quarter of the increment too
        // With too little left to pay the overhead of the moves to come, the
        // increment is not spent: 625 - 600 = 25 are there for this move
        // (against 625 / 15 + 600 / 4).
        {2500, 600, -1, 650, 625.0 / 60, 25},
        // Moves to go: the maximum keeps this move's overhead and that of
        // the 17 after it in hand, where the clock does not already.
        {60000, 0, 18, 50, 1500, 3000},
        {60000, 0, 18, 250, 1500, 3000},
        {1850, 0, 18, 100, 46.25, 50},
        {1800, 0, 18, 100, 0, 0},
        {1800, 60, 18, 100, 45, 90},  // 40 unpaid: 1800 - 100 - 17 x 40 = 1020 in hand
        {3000, 0, 1, 250, 500, 1000},
        {3000, 0, 1, 2900, 100, 100},
    };
    for (const auto& c : cases) {
        const TimeBudget budget = clockBudget(c.clock, c.increment, c.movesToGo, c.overhead);
        EXPECT_DOUBLE_EQ(budget.ideal, c.ideal)
            << c.clock << "+" << c.increment << " to go " << c.movesToGo << " overhead " << c.overhead;
        EXPECT_DOUBLE_EQ(budget.maximum, c.maximum)
            << c.clock << "+" << c.increment << " to go " << c.movesToGo << " overhead " << c.overhead;
    }
}

// No budget ever reaches past the time left less the overhead; with moves
// to go, past what the overhead of the moves after this one needs beyond
// their increments. More overhead never gives more time, more clock never
// less.
TEST(TimeBudget, NeverBeyondTheClock) {
    const double clocks[] = {0.0, 10.0, 49.0, 50.0, 51.0, 100.0, 500.0, 1000.0, 60000.0, 3.6e6};
    for (double clock : clocks)
        for (double increment : {0.0, 10.0, 100.0, 1000.0, 30000.0})
            for (double movesToGo : {-1.0, 0.0, 1.0, 5.0, 40.0})
                for (double overhead : {0.0, 50.0, 250.0, 5000.0}) {
                    const TimeBudget budget = clockBudget(clock, increment, movesToGo, overhead);
                    const auto where = [&] {
                        return std::to_string(clock) + "+" + std::to_string(increment) + " to go " +
                               std::to_string(movesToGo) + " overhead " + std::to_string(overhead);
                    };
                    EXPECT_LE(budget.maximum, clock - overhead) << where();
                    if (movesToGo >= 1) {
                        const double unpaid = std::max(overhead - increment, 0.0);
                        EXPECT_LE(budget.maximum, clock - overhead - unpaid * (movesToGo - 1)) << where();
                    }
                    EXPECT_LE(budget.ideal, budget.maximum) << where();
                    const TimeBudget more = clockBudget(clock, increment, movesToGo, overhead + 50);
                    EXPECT_LE(more.maximum, budget.maximum) << where();
                    EXPECT_LE(more.ideal, budget.ideal) << where();
                    const TimeBudget longer = clockBudget(clock + 1000, increment, movesToGo, overhead);
                    EXPECT_GE(longer.maximum, budget.maximum) << where();
                    EXPECT_GE(longer.ideal, budget.ideal) << where();
                }
    // A missing clock leaves a negative budget: one depth, then the reply.
    const TimeBudget missing = clockBudget(-1.0, 1000, -1.0);
    EXPECT_LT(missing.maximum, 0);
    EXPECT_LT(missing.ideal, 0);
}

// Whole games on the budget alone: every move uses three times its ideal
// time (a depth that runs on past it), up to the maximum, and the interface
// loses lag milliseconds on each. The clock keeps at least least, and never
// falls to 0, up to the move given.
TEST(TimeBudget, GamesLastOnTheClock) {
    struct {
        double clock, increment, overhead, lag;
        int moves;
        double least;
    } cases[] = {
        {60000, 0, 50, 20, 100, 1000},  // 60+0, a slow interface: over a second at move 100
        {60000, 0, 50, 5, 200, 500},
        {1000, 0, 50, 3, 200, 0},     // 1+0 for 200 moves
        {10000, 100, 50, 5, 200, 0},  // 10+0.1, the increment repays the overhead
        // A link that loses twice the increment: the clock alone pays 100 ms
        // a move, so a game of 100 moves cannot last; 60 do.
        {10000, 100, 250, 200, 60, 0},
    };
    for (const auto& c : cases) {
        double clock = c.clock;
        for (int move = 1; move <= c.moves; move++) {
            const TimeBudget budget = clockBudget(clock, c.increment, -1, c.overhead);
            clock -= std::clamp(3 * budget.ideal, 0.0, std::max(budget.maximum, 0.0)) + c.lag;
            ASSERT_GT(clock, c.least)
                << c.clock << "+" << c.increment << " lag " << c.lag << " move " << move;
            clock += c.increment;
        }
    }
}
