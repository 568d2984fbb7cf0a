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

// A score field as a number that orders like the score: a mate in n moves
// above every centipawn value, being mated below.
int scoreValue(const std::string& score) {
    if (score.rfind("cp ", 0) == 0) return std::stoi(score.substr(3));
    const int moves = std::stoi(score.substr(5));
    return moves > 0 ? 100000 - moves : -100000 - moves;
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
        if (line.rfind("info depth ", 0) == 0 && !isLivenessLine(line)) {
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

namespace {

// The lines of each depth of a MultiPV search, checked as a GUI reads them:
// every depth deeper than the one before, its lines numbered 1 to k in one
// block, their first moves distinct and legal, their scores best first.
// Returns the number of lines of every depth.
std::vector<int> checkLines(const std::string& out, const char* fen, std::string* firstMove = nullptr) {
    const std::vector<std::string> legal = [&] {
        const std::vector<Move> moves = legalMoves(boardFromFen(fen));
        return moveTexts(moves.data(), int(moves.size()));
    }();
    std::vector<int> counts;
    int lastDepth = 0, expected = 1;
    std::vector<std::string> moves;
    int lastScore = 0;
    for (const std::string& line : infoLines(out)) {
        const int depth = infoLineDepth(line, false), multipv = std::stoi(fieldOf(line, "multipv"));
        const std::vector<std::string> pv = pvOf(line);
        EXPECT_FALSE(pv.empty()) << line;
        if (pv.empty()) continue;
        if (multipv == 1) {
            EXPECT_GT(depth, lastDepth) << line;
            lastDepth = depth;
            moves.clear();
            counts.push_back(0);
            if (firstMove) *firstMove = pv[0];
        } else {
            EXPECT_EQ(depth, lastDepth) << line;
            EXPECT_LE(scoreValue(fieldOf(line, "score")), lastScore) << line;
        }
        EXPECT_EQ(multipv, expected = (multipv == 1 ? 1 : expected + 1)) << line;
        EXPECT_EQ(std::find(moves.begin(), moves.end(), pv[0]), moves.end()) << "repeated: " << line;
        EXPECT_NE(std::find(legal.begin(), legal.end(), pv[0]), legal.end()) << line;
        moves.push_back(pv[0]);
        const std::string score = fieldOf(line, "score");
        lastScore = scoreValue(score);
        counts.back()++;
    }
    return counts;
}

}  // namespace

TEST(Analysis, SeveralLinesDistinctOrderedAndCapped) {
    struct {
        const char* threads;
        const char* multipv;
        const char* fen;
        const char* go;
        int lines;  // per depth
    } cases[] = {
        {"1", "3", START_FEN, "go depth 8", 3},
        {"4", "4", START_FEN, "go depth 10", 4},
        {"4", "3", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 10", "go movetime 300",
         3},
        {"1", "5", "8/8/8/8/8/5k2/8/6K1 w - - 0 1", "go depth 6", 3},  // three legal moves
        {"2", "256", "8/8/8/8/8/5k2/8/6K1 w - - 0 1", "go nodes 20000", 3},
        {"1", "2", "k7/8/8/8/8/8/6R1/5R1K w - - 0 1", "go depth 9", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.threads) + " threads, MultiPV " + c.multipv + ", " + c.go);
        const EngineRun run = runEngine(std::string("setoption name Threads value ") + c.threads +
                                        "\nsetoption name MultiPV value " + c.multipv + "\nposition fen " +
                                        c.fen + "\n" + c.go + "\n");
        std::string first;
        const std::vector<int> counts = checkLines(run.out, c.fen, &first);
        ASSERT_FALSE(counts.empty()) << run.out;
        for (int count : counts) EXPECT_EQ(count, c.lines);
        // The answer is the best line's first move.
        const std::vector<std::string> lines = linesOf(run.out);
        EXPECT_EQ(lines.back(), "bestmove " + first);
    }
}

TEST(Analysis, SearchmovesRestrictsTheRoot) {
    struct {
        const char* multipv;
        const char* go;
        std::vector<std::string> allowed;  // empty: every move (none of the listed was legal)
        int lines;
    } cases[] = {
        {"1", "go depth 4 searchmoves e2e4", {"e2e4"}, 1},
        {"1", "go searchmoves e2e4 d2d4 depth 6", {"e2e4", "d2d4"}, 1},  // the list ends at a keyword
        {"1", "go depth 5 searchmoves g1f3 e7e5 zz g1f3", {"g1f3"}, 1},  // illegal and repeated skipped
        {"1", "go movetime 200 searchmoves a2a3", {"a2a3"}, 1},
        {"3", "go depth 6 searchmoves e2e4 d2d4", {"e2e4", "d2d4"}, 2},  // MultiPV capped by the list
        {"2", "go depth 3 searchmoves e7e5 zz", {}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.go);
        const EngineRun run = runEngine(std::string("setoption name MultiPV value ") + c.multipv +
                                        "\nposition startpos\n" + c.go + "\n");
        const std::vector<std::string> lines = linesOf(run.out);
        ASSERT_FALSE(lines.empty());
        const bool warned = lines[0] ==
                            "info string searchmoves: none of the moves is legal here; every "
                            "move is searched";
        EXPECT_EQ(warned, c.allowed.empty()) << lines[0];
        for (int count : checkLines(run.out, START_FEN)) EXPECT_EQ(count, c.lines);
        auto allowed = [&](const std::string& move) {
            return c.allowed.empty() ||
                   std::find(c.allowed.begin(), c.allowed.end(), move) != c.allowed.end();
        };
        for (const std::string& line : infoLines(run.out)) EXPECT_TRUE(allowed(pvOf(line).at(0))) << line;
        ASSERT_EQ(lines.back().rfind("bestmove ", 0), 0u);
        EXPECT_TRUE(allowed(lines.back().substr(9))) << lines.back();
    }
}

namespace {

using Clock = std::chrono::steady_clock;

// Sends the lines, then reads for quietMs: every line read must be an info
// line (no answer comes on its own while pondering).
void expectNoAnswerFor(EngineProcess& engine, int quietMs) {
    const auto start = Clock::now();
    for (;;) {
        const int left = quietMs - int(millisecondsSince(start));
        if (left <= 0) return;
        const std::optional<std::string> line = engine.readLine(left);
        if (!line) return;
        ASSERT_EQ(line->rfind("info ", 0), 0u) << *line;
    }
}

}  // namespace

TEST(Analysis, PonderhitTurnsPonderingIntoAClockSearch) {
    // A 3-second clock: the answer comes within it, counted from the
    // ponderhit, however long the pondering took.
    EngineProcess engine;
    engine.send("setoption name Ponder value true");
    engine.send("position startpos moves e2e4 e7e5");
    engine.send("go ponder wtime 3000 btime 3000 winc 0 binc 0");
    expectNoAnswerFor(engine, 1500);
    const auto hit = Clock::now();
    engine.send("ponderhit");
    const std::optional<std::string> reply = engine.waitFor("bestmove ", 3000);
    ASSERT_TRUE(reply);
    EXPECT_LT(millisecondsSince(hit), 3000 / 15 + 100 * DEADLINE_SCALE);
    // "bestmove <move> ponder <reply>" with the reply legal after the move.
    std::istringstream words(*reply);
    std::string bestmove, best, ponder, expected;
    words >> bestmove >> best >> ponder >> expected;
    EXPECT_EQ(ponder, "ponder") << *reply;
    const Board after = playMoves(boardFromFen(START_FEN), {"e2e4", "e7e5", best.c_str()});
    const std::vector<Move> replies = legalMoves(after);
    const std::vector<std::string> texts = moveTexts(replies.data(), int(replies.size()));
    EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << *reply;
}

TEST(Analysis, PonderingAnswersOnlyOnPonderhitOrStop) {
    struct {
        const char* threads;
        const char* position;
        const char* go;
        int depth;          // reached before the silence is watched
        const char* end;    // what ends it
        const char* reply;  // the exact answer, or nullptr for any move
    } cases[] = {
        // A mate in one: the depths run out at once (with one thread all 63
        // of them), and the answer still waits (without a ponder move:
        // nothing follows the mate).
        {"1", "position fen 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "go ponder wtime 30000 btime 30000", 63,
         "stop", "bestmove a1a8"},
        {"1", "position fen 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "go ponder wtime 30000 btime 30000", 63,
         "ponderhit", "bestmove a1a8"},
        {"2", "position fen 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "go ponder wtime 30000 btime 30000", 20,
         "ponderhit", "bestmove a1a8"},
        {"2", "position startpos", "go ponder depth 4", 4, "ponderhit", nullptr},  // the limit met: at once
        // Budgets of a few tens of milliseconds, long spent before the end.
        {"2", "position startpos", "go ponder wtime 1000 btime 1000", 1, "stop", nullptr},
        {"2", "position startpos", "go ponder movetime 100", 1, "stop", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.threads) + " threads, " + c.go + ", then " + c.end);
        EngineProcess engine;
        engine.send(std::string("setoption name Threads value ") + c.threads);
        engine.send(c.position);
        engine.send(c.go);
        // With two threads a depth may go unreported: a deeper one will be.
        for (int depth = 0; depth < c.depth;) {
            const std::optional<std::string> line = engine.waitFor("info depth ", int(5000 * DEADLINE_SCALE));
            ASSERT_TRUE(line) << "no depth " << c.depth;
            if (isLivenessLine(*line)) continue;
            depth = infoLineDepth(*line, false);
            ASSERT_GT(depth, 0) << *line;
        }
        expectNoAnswerFor(engine, 1000);
        // isready is still answered at once.
        engine.send("isready");
        ASSERT_TRUE(engine.waitFor("readyok", int(500 * DEADLINE_SCALE)));
        const auto sent = Clock::now();
        engine.send(c.end);
        const std::optional<std::string> reply = engine.waitFor("bestmove ", 2000);
        ASSERT_TRUE(reply);
        EXPECT_LT(millisecondsSince(sent), 150 * DEADLINE_SCALE);
        if (c.reply) {
            EXPECT_EQ(*reply, c.reply);
        }
        // Without the Ponder option no ponder move is named.
        EXPECT_EQ(reply->find(" ponder "), std::string::npos) << *reply;
    }

    // The end of input ends pondering as it ends "go infinite".
    const EngineRun run = runEngine("position startpos\ngo ponder wtime 100000 btime 100000\n");
    EXPECT_EQ(linesOf(run.out).back().rfind("bestmove ", 0), 0u);
    // A ponderhit with no search running does nothing.
    EXPECT_EQ(runEngine("ponderhit\nisready\n").out, "readyok\n");
}

TEST(Analysis, PonderMoveComesFromTheLineOrTheTable) {
    struct {
        const char* fen;
        const char* go;
        bool named;
    } cases[] = {
        {START_FEN, "go depth 8", true},
        {"k7/8/8/8/8/8/6R1/5R1K w - - 0 1", "go depth 9", true},     // mate in 2: the mated side's reply
        {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "go depth 5", false},  // after the mate nothing is left
        {START_FEN, "go depth 1", false},  // a one-move line, and the table holds no reply
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " " + c.go);
        const EngineRun run = runEngine(std::string("setoption name ponder value TRUE\nposition fen ") +
                                        c.fen + "\n" + c.go + "\n");
        const std::string reply = linesOf(run.out).back();
        ASSERT_EQ(reply.rfind("bestmove ", 0), 0u);
        const size_t at = reply.find(" ponder ");
        EXPECT_EQ(at != std::string::npos, c.named) << reply;
        if (at == std::string::npos) continue;
        const Board after = playMoves(boardFromFen(c.fen), {reply.substr(9, at - 9).c_str()});
        const std::vector<Move> replies = legalMoves(after);
        const std::vector<std::string> texts = moveTexts(replies.data(), int(replies.size()));
        EXPECT_NE(std::find(texts.begin(), texts.end(), reply.substr(at + 8)), texts.end()) << reply;
    }
}

// The ponder move of a line too short to hold one comes from the table, and
// only when it is a legal reply.
TEST(Analysis, PonderMoveFromTheTable) {
    initializeTranspositionTable(1);
    const Board root = boardFromFen(START_FEN);
    const Move best = findMove(root, "e2e4");
    PVariation line{};
    line.moves[0] = best;
    line.length = 1;
    EXPECT_EQ(ponderMove(root, best, line), NONE_MOVE);
    const Board after = playMoves(root, {"e2e4"});
    storeTranspositionEntry(after.hash, 0, 3, BOUND_EXACT, findMove(after, "c7c5"));
    EXPECT_EQ(moveText(ponderMove(root, best, line)), "c7c5");
    storeTranspositionEntry(after.hash, 0, 4, BOUND_EXACT, findMove(root, "d2d4"));  // not Black's move
    EXPECT_EQ(ponderMove(root, best, line), NONE_MOVE);
    // The line's own second move comes first.
    line.moves[1] = findMove(after, "e7e5");
    line.length = 2;
    EXPECT_EQ(moveText(ponderMove(root, best, line)), "e7e5");
    EXPECT_EQ(ponderMove(root, NONE_MOVE, line), NONE_MOVE);
    initializeTranspositionTable(16);
}
