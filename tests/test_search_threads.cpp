// The thread records and iterative deepening: pools, history aging, the
// depth-skipping rule, the ideal time, the aspiration windows, the info line
// and searches on several threads.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <sstream>

#include "movegen/legality.h"
#include "search/aspiration.h"
#include "search/deepening.h"
#include "search/liveness.h"
#include "search_test_support.h"
#include "uci/infoline.h"

namespace {

bool allZero(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; i++)
        if (bytes[i]) return false;
    return true;
}

}  // namespace

TEST(ThreadPool, FreshPoolAndPreparation) {
    SharedSearch shared;
    Thread* threads = createThreadPool(3, shared);
    shared.threads = threads;
    shared.threadCount = 3;
    for (int i = 0; i < 3; i++) {
        const Thread& thread = threads[i];
        EXPECT_EQ(thread.shared, &shared);
        EXPECT_TRUE(allZero(&thread.pawnTable, sizeof(thread.pawnTable)));
        EXPECT_TRUE(allZero(thread.killers, sizeof(thread.killers)));
        EXPECT_TRUE(allZero(thread.history, sizeof(thread.history)));
    }

    // Preparing for the first search ages every counter to 1.
    const Board root = boardFromFen(START_FEN);
    shared.root = root;
    shared.request.lines = 1;
    shared.restrictsRoot = false;
    threads[1].killers[5][0] = 1234;
    threads[1].abort.store(ABORT_STOP);
    threads[1].depth = 9;
    prepareThreadForSearch(threads[1]);
    for (const auto& byFrom : threads[1].history)
        for (const auto& byTo : byFrom)
            for (const HistoryCounters& counters : byTo) {
                ASSERT_EQ(counters.cutoffs, 1u);
                ASSERT_EQ(counters.tries, 1u);
            }
    EXPECT_EQ(threads[1].killers[5][0], 1234);  // killers carry over
    EXPECT_EQ(threads[1].abort.load(), ABORT_NONE);
    EXPECT_EQ(threads[1].depth, 0);
    EXPECT_TRUE(samePosition(threads[1].board, root));

    // ucinewgame's clearing.
    clearThreadMemory(threads[1]);
    EXPECT_TRUE(allZero(threads[1].killers, sizeof(threads[1].killers)));
    EXPECT_TRUE(allZero(threads[1].history, sizeof(threads[1].history)));
    destroyThreadPool(threads);
}

TEST(History, AgingAndBonuses) {
    auto history = std::make_unique<std::array<HistoryCounters, 2 * 64 * 64>>();
    auto& table = *reinterpret_cast<HistoryTable*>(history->data());
    const uint32_t before[4] = {0, 3, 4, 1000}, after[4] = {1, 1, 2, 251};
    for (int i = 0; i < 4; i++) table[0][0][i] = {before[i], before[i]};
    ageHistory(table);
    for (int i = 0; i < 4; i++) EXPECT_EQ(table[0][0][i].tries, after[i]) << before[i];

    HistoryCounters counters{10, 20};
    addHistory(counters, 49, true);
    EXPECT_EQ(counters.cutoffs, 59u);
    EXPECT_EQ(counters.tries, 69u);
    addHistory(counters, 49, false);
    EXPECT_EQ(counters.cutoffs, 59u);
    EXPECT_EQ(counters.tries, 118u);

    // Past 2,147,483,646 tries both counters are halved.
    counters = {1000, 2147483600u};
    addHistory(counters, 49, false);
    EXPECT_EQ(counters.tries, 2147483649u / 2);
    EXPECT_EQ(counters.cutoffs, 500u);
    counters = {2147483600u, 2147483600u};
    addHistory(counters, 46, true);  // exactly 2,147,483,646: kept
    EXPECT_EQ(counters.tries, 2147483646u);
    addHistory(counters, 1, true);
    EXPECT_EQ(counters.tries, 2147483647u / 2);
    EXPECT_EQ(counters.cutoffs, 2147483647u / 2);
}

// The history score is worked in double precision; it must match the
// integer quotient everywhere.
TEST(History, ScoreMatchesTheIntegerQuotient) {
    std::mt19937_64 random(11);
    auto check = [](uint32_t cutoffs, uint32_t tries) {
        for (int scale : {128, 512}) {
            const int expected = int(uint64_t(scale) * cutoffs / tries);
            ASSERT_EQ(historyScore({cutoffs, tries}, scale), expected) << cutoffs << "/" << tries;
        }
    };
    for (uint32_t tries = 1; tries < 600; tries++)
        for (uint32_t cutoffs = 0; cutoffs <= tries; cutoffs++) check(cutoffs, tries);
    for (int i = 0; i < 200000; i++) {
        const uint32_t tries = uint32_t(random() % 2147483647u) + 1;
        const uint32_t cutoffs = uint32_t(random() % (uint64_t(tries) + 1));
        check(cutoffs, tries);
        check(tries - 1, tries);
    }
    check(2147483646u, 2147483647u);
    check(2147483647u, 2147483647u);
}

TEST(Deepening, SkipRule) {
    struct {
        int threads, depth, others, searchers;
        bool skips;
    } cases[] = {
        {1, 5, 0, 0, false},
        {2, 1, 1, 1, false},  // depth 1 is searched by every thread
        {2, 2, 1, 1, true},
        {2, 2, 0, 0, false},
        {3, 4, 1, 1, true},
        {4, 4, 1, 1, false},
        {4, 4, 2, 1, true},
        {8, 9, 3, 3, false},
        {8, 9, 4, 2, true},
        // Only others that wait for a depth they skipped to: searched.
        {2, 7, 1, 0, false},
        {8, 9, 4, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(skipsDepth(c.threads, c.depth, c.others, c.searchers), c.skips)
            << c.threads << " " << c.depth << " " << c.others << " " << c.searchers;
}

// Two threads on a mate in one finish each depth in microseconds. A restart
// sent to a thread that had skipped ahead used to stay pending and end its
// next search at once, while the other thread skipped that depth for it: the
// search ended at depth 62 with nobody searching depth 63.
TEST(Deepening, TwoThreadsReachTheLastDepthOfAQuickSearch) {
    SearchFixture fixture(2);
    for (int run = 0; run < 300; run++) {
        fixture.deepen(boardFromFen("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1"), MAX_DEPTH - 1);
        ASSERT_EQ(fixture.info.completedDepth, MAX_DEPTH - 1) << "run " << run;
    }
}

TEST(Deepening, IdealTimeGrowsWhenTheSearchIsUnsure) {
    EXPECT_DOUBLE_EQ(adjustedIdealTime(1000, 3000, 50, 100, 30, 200), 1485);  // 1,100 then 1,485
    EXPECT_DOUBLE_EQ(adjustedIdealTime(1000, 3000, 50, 100, 30, 100), 1100);  // the drop only
    EXPECT_DOUBLE_EQ(adjustedIdealTime(1000, 3000, 38, 100, 30, 100), 1000);  // a drop of 8 is not enough
    EXPECT_DOUBLE_EQ(adjustedIdealTime(1000, 3000, 39, 100, 30, 100), 1100);
    EXPECT_DOUBLE_EQ(adjustedIdealTime(1000, 3000, 30, 100, 30, 200), 1350);  // the move change only
    EXPECT_DOUBLE_EQ(adjustedIdealTime(2800, 3000, 50, 100, 30, 200), 3000);  // capped at each step
}

TEST(Aspiration, WindowSequence) {
    int scores[MAX_DEPTH] = {};
    scores[1] = 20, scores[2] = 10, scores[3] = 30, scores[4] = 30;  // depths 1..4
    // margin = max(trunc(1.6 x 0), 2 x 20, trunc(0.8 x 10)) = 40: window -20..60
    int window = firstAspirationWindow(5, scores);
    EXPECT_EQ(window, 40);
    std::vector<int> widths;
    while (window != FULL_WINDOW) {
        widths.push_back(window);
        window = nextAspirationWindow(window, 30 - window);  // fails low at the bound each time
    }
    EXPECT_EQ(widths, (std::vector<int>{40, 80, 160, 320, 640}));

    // Depths 1 to 4 always use the full window.
    for (int depth = 1; depth <= 4; depth++) EXPECT_EQ(firstAspirationWindow(depth, scores), FULL_WINDOW);

    struct {
        int s1, s2, s3, s4, window;
    } cases[] = {
        {30, 30, 10, 20, 40},
        {0, 0, 0, 0, 16},
        {5, 0, 0, 0, 16},  // 1.6 x 5 = 8: at least 16
        {10, 0, 0, 0, 16},
        {11, 0, 0, 0, 17},
        {0, 0, 320, 0, 640},  // 2 x 320: exactly 640 is used
        {0, 0, 0, 801, 640},
        {0, 0, 0, 802, FULL_WINDOW},  // 0.8 x 802 = 641.6: 641
        {0, 400, 0, 0, FULL_WINDOW},
        {0, 0, 321, 0, FULL_WINDOW},  // 642
        {7999, 7999, 7999, 7999, 16},
        {-7999, -7999, -7999, -7999, 16},
        {8000, 8000, 8000, 8000, FULL_WINDOW},
        {-8000, -8000, -8000, -8000, FULL_WINDOW},
    };
    for (const auto& c : cases) {
        scores[4] = c.s1, scores[3] = c.s2, scores[2] = c.s3, scores[1] = c.s4;
        EXPECT_EQ(firstAspirationWindow(5, scores), c.window)
            << c.s1 << " " << c.s2 << " " << c.s3 << " " << c.s4;
    }

    // A result beyond +-8,000 goes straight to the full window.
    EXPECT_EQ(nextAspirationWindow(16, 8001), FULL_WINDOW);
    EXPECT_EQ(nextAspirationWindow(16, -8001), FULL_WINDOW);
    EXPECT_EQ(nextAspirationWindow(16, 8000), 32);
    EXPECT_EQ(nextAspirationWindow(320, 0), 640);
    EXPECT_EQ(nextAspirationWindow(321, 0), FULL_WINDOW);
}

TEST(Report, InfoLineFormat) {
    char line[DEPTH_LINE_SIZE];
    PVariation pv{};
    formatDepthLine(line, {1, 1, 1, -35, {22, 0.0, 0, 0, false}}, pv, StandardCastling);
    EXPECT_STREQ(line,
                 "info depth 1 seldepth 1 multipv 1 score cp -35 time 0 nodes 22 nps 22000 hashfull 0 pv \n");

    const Board board = boardFromFen("4k3/1P6/8/8/8/8/8/4K3 w - - 0 1");
    pv.moves[0] = findMove(board, "b7b8q");
    pv.moves[1] = findMove(boardFromFen("1Q2k3/8/8/8/8/8/8/4K3 b - - 0 1"), "e8e7");
    pv.length = 2;
    // nodes / (time + 1), integer, then x 1000; the time cut to an integer.
    formatDepthLine(line, {12, 19, 3, 214, {5000000000ull, 1234.9, 731, 0, false}}, pv, StandardCastling);
    EXPECT_STREQ(line,
                 "info depth 12 seldepth 19 multipv 3 score cp 214 time 1234 nodes 5000000000 nps 4048582000 "
                 "hashfull 731 pv b7b8q e8e7 \n");
    // With endgame tables in use their reads follow the table's fill.
    formatDepthLine(line, {12, 19, 1, 15870, {22, 10, 5, 0, true}}, pv, StandardCastling);
    EXPECT_STREQ(
        line,
        "info depth 12 seldepth 19 multipv 1 score cp 15870 time 10 nodes 22 nps 2000 hashfull 5 tbhits "
        "0 pv b7b8q e8e7 \n");

    // The longest variation fits.
    pv.length = MAX_HEIGHT;
    for (int i = 0; i < MAX_HEIGHT; i++) pv.moves[i] = pv.moves[0];
    formatDepthLine(
        line,
        {63, MAX_HEIGHT, MAX_LINES, -15999, {UINT64_MAX, 1e9, 1000, UINT64_MAX, true}, SCORE_LOWER_BOUND}, pv,
        StandardCastling);
    EXPECT_LT(std::strlen(line), size_t(DEPTH_LINE_SIZE));
}

// Mate scores in moves: plies + 1 halved for the side that mates, minus half
// the plies for the side that is mated; everything short of MIN_MATE_SCORE
// stays in centipawns.
TEST(Report, MateScoresInMoves) {
    struct {
        int score;
        const char* text;
    } cases[] = {
        {MATE - 1, "mate 1"},
        {MATE - 3, "mate 2"},
        {MATE - 5, "mate 3"},
        {-(MATE - 2), "mate -1"},
        {-(MATE - 4), "mate -2"},
        {-MATE, "mate 0"},
        {MIN_MATE_SCORE, "mate 64"},
        {-MIN_MATE_SCORE, "mate -64"},
        {MIN_MATE_SCORE - 1, "cp 15871"},
        {-(MIN_MATE_SCORE - 1), "cp -15871"},
        {0, "cp 0"},
    };
    for (const auto& c : cases) {
        char text[24];
        formatScore(text, c.score);
        EXPECT_STREQ(text, c.text) << c.score;
    }
}

TEST(Deepening, OneThreadReportsEveryDepthOnce) {
    SearchFixture fixture;
    const std::string out = fixture.deepen(boardFromFen(START_FEN), 7);
    std::istringstream lines(out);
    std::string line;
    int expectedDepth = 1;
    while (std::getline(lines, line)) {
        EXPECT_EQ(infoLineDepth(line), expectedDepth++) << line;
    }
    EXPECT_EQ(expectedDepth, 8);
    EXPECT_EQ(fixture.info.completedDepth, 7);
    EXPECT_TRUE(isLegalMove(fixture.root, fixture.info.bestMoves[7]));
}

TEST(Deepening, StoppedBeforeTheFirstDepthRecordsNothing) {
    SearchFixture fixture;
    Thread& thread = fixture.prepare(START_FEN);
    thread.abort.store(ABORT_STOP);
    iterativeDeepening(thread);
    EXPECT_EQ(fixture.info.completedDepth, 0);
    EXPECT_EQ(fixture.info.bestMoves[0], NONE_MOVE);
    // The reply is then still a legal move.
    EXPECT_TRUE(isLegalMove(fixture.root, replyMove(fixture.root, fixture.info)));
}

TEST(Deepening, ClockStopsAfterTheIdealTime) {
    SearchFixture fixture;
    fixture.limits = Limits{};
    fixture.limits.byClock = true;
    fixture.request.idealTime = -1;  // already spent: one depth, then stop
    Thread& thread = fixture.prepare(START_FEN);
    fixture.shared.request.maxTime = 1e9;
    ::testing::internal::CaptureStdout();
    iterativeDeepening(thread);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(fixture.info.completedDepth, 1);
}

TEST(Search, ReplyMoveIsAlwaysLegal) {
    const Board start = boardFromFen(START_FEN);
    SearchInfo info{};
    const Move first = replyMove(start, info);
    EXPECT_TRUE(isLegalMove(start, first));
    info.completedDepth = 3;
    info.bestMoves[3] = findMove(start, "e2e4");
    EXPECT_EQ(moveText(replyMove(start, info)), "e2e4");
    info.bestMoves[3] = makeMove(squareNamed("e2"), squareNamed("e5"), NORMAL_MOVE);  // not a move here
    EXPECT_EQ(replyMove(start, info), first);

    // A pinned piece's pseudo-legal move is not legal.
    const Board pinned = boardFromFen("4k3/4r3/8/8/8/8/4B3/4K3 w - - 0 1");
    info.bestMoves[3] = findMove(pinned, "e2d3");
    EXPECT_NE(replyMove(pinned, info), info.bestMoves[3]);
    EXPECT_TRUE(isLegalMove(pinned, replyMove(pinned, info)));

    EXPECT_EQ(replyMove(boardFromFen("7k/6Q1/6K1/8/8/8/8/8 b - - 0 1"), SearchInfo{}), NONE_MOVE);
}

// Every thread of a larger pool takes part, and the result is a legal move
// of a depth at least the limit.
TEST(Deepening, SeveralThreadsShareTheSearch) {
    for (int count : {2, 4, 8}) {
        SearchFixture fixture(count);
        const std::string out = fixture.deepen(
            boardFromFen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 10"), 8);
        // Every thread ran its iterative deepening (which sets its depth
        // first); how many nodes each found time for depends on the machine.
        for (int i = 0; i < count; i++) EXPECT_GE(fixture.threads[i].depth, 1) << count << " thread " << i;
        EXPECT_GE(fixture.info.completedDepth, 8);
        EXPECT_TRUE(isLegalMove(fixture.root, fixture.info.bestMoves[fixture.info.completedDepth]));
        // Lines of different threads never mix; the last reports the depth
        // recorded last (a thread may finish a deeper one first, so depth 8
        // itself need not be reported).
        std::istringstream lines(out);
        std::string line;
        int lastDepth = 0;
        while (std::getline(lines, line)) {
            lastDepth = infoLineDepth(line);
            EXPECT_GT(lastDepth, 0) << line;
        }
        EXPECT_EQ(lastDepth, fixture.info.completedDepth);
    }
}

// The threads count their own table fills and add them to the table's count
// when the search ends: with one thread the count is then exactly the number
// of slots in use.
TEST(Deepening, TableFillsReachTheUsedCount) {
    SearchFixture fixture;
    initializeTranspositionTable(1);
    fixture.deepen(boardFromFen(START_FEN), 8);
    uint64_t filled = 0;
    for (uint64_t i = 0; i < Table.numBuckets; i++)
        for (const auto& slot : Table.buckets[i].slots)
            filled += entryType(unpackEntry(slot.load())) != BOUND_NONE;
    EXPECT_GT(filled, 0u);
    EXPECT_EQ(Table.used.load(), filled);
    EXPECT_EQ(fixture.threads[0].tableFills.load(), 0u);
}

// The liveness lines: thread 0 only, none before LIVENESS_DELAY, at most one
// per LIVENESS_INTERVAL but for the first move of a line; a bound line with
// the variation that got above the window, or below it the line recorded
// last.
TEST(Liveness, RootMoveAndBoundLines) {
    SearchFixture fixture(2);
    Thread& thread = fixture.prepare(START_FEN);
    std::string& lines = fixture.report.liveness;
    const Move e2e4 = findMove(fixture.root, "e2e4"), d2d4 = findMove(fixture.root, "d2d4");
    thread.pv.moves[0] = e2e4;
    thread.pv.length = 1;

    announceRootMove(thread, 5, e2e4, 1);
    announceRootBound(thread, 5, 40, true);
    EXPECT_EQ(lines, "") << "within the first seconds";

    fixture.shared.request.startTime -= LIVENESS_DELAY;  // as if the search had run that long
    announceRootMove(thread, 5, e2e4, 1);
    announceRootMove(thread, 5, d2d4, 2);  // within the interval
    announceRootMove(thread, 6, e2e4, 1);  // a line's first move
    announceRootMove(fixture.threads[1], 6, d2d4, 2);
    EXPECT_EQ(lines,
              "info depth 5 currmove e2e4 currmovenumber 1\ninfo depth 6 currmove e2e4 currmovenumber 1\n");

    lines.clear();
    announceRootBound(thread, 6, 40, true);  // within the interval
    thread.livenessAt -= LIVENESS_INTERVAL;
    announceRootBound(thread, 6, 40, true);
    thread.livenessAt -= LIVENESS_INTERVAL;
    announceRootBound(thread, 6, -10, false);  // nothing recorded yet: no line to show
    fixture.info.bestLine.moves[0] = d2d4;
    fixture.info.bestLine.length = 1;
    thread.livenessAt -= LIVENESS_INTERVAL;
    announceRootBound(thread, 6, -10, false);
    const std::vector<std::string> got = linesOf(lines);
    ASSERT_EQ(got.size(), 2u) << lines;
    EXPECT_EQ(got[0].rfind("info depth 6 seldepth 6 multipv 1 score cp 40 lowerbound time ", 0), 0u)
        << got[0];
    EXPECT_EQ(got[0].substr(got[0].size() - 9), " pv e2e4 ");
    EXPECT_EQ(got[1].rfind("info depth 6 seldepth 6 multipv 1 score cp -10 upperbound time ", 0), 0u)
        << got[1];
    EXPECT_EQ(got[1].substr(got[1].size() - 9), " pv d2d4 ");
}
