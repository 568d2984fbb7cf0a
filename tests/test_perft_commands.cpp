// "go perft N" through the binary: the count of every root move in the form
// perft-comparing tools read, its notation, the other go words, and the
// commands that arrive while it runs. "perft N" keeps its one-line answer.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "engine_process.h"
#include "movegen/perft.h"
#include "test_support.h"

namespace {

// The "<move>: <count>" lines the count must print for board, each move's
// count taken from the library's perft of the position after it, in the
// notation of board's castling rules; and their total.
std::map<std::string, uint64_t> expectedDivide(const Board& board, int depth, uint64_t& total) {
    std::map<std::string, uint64_t> lines;
    total = 0;
    for (const Move move : legalMoves(board)) {
        Board child = board;
        Undo undo;
        applyMove(child, move, undo);
        const uint64_t count = perft(child, depth - 1);
        char text[6];
        moveToString(move, text, board.castling);
        lines[text] = count;
        total += count;
    }
    return lines;
}

}  // namespace

TEST(GoPerft, ListsEveryLegalMoveWithItsCountThenTheTotal) {
    struct {
        const char* fen;
        bool chess960;
        int depth;
        uint64_t total;                        // from the published tables
        std::vector<std::string> mustInclude;  // the castlings, as written
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", false, 3, 8902, {"e2e4", "g1f3"}},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
         false,
         2,
         2039,
         {"e1g1", "e1c1"}},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
         true,
         2,
         2039,
         {"e1h1", "e1a1"}},
        {"rk5r/8/8/8/8/8/8/RK5R w HAha - 0 1", true, 3, 11099, {"b1h1", "b1a1"}},
        {"bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9", true, 3, 12189, {}},
    };
    for (const auto& c : cases) {
        Board board = boardFromFen(c.fen);
        board.castling.chess960 = c.chess960;
        uint64_t total = 0;
        const std::map<std::string, uint64_t> expected = expectedDivide(board, c.depth, total);
        ASSERT_EQ(total, c.total) << c.fen;

        const std::string setUp = std::string(c.chess960 ? "setoption name UCI_Chess960 value true\n" : "") +
                                  "position fen " + c.fen + "\n";
        const std::string depth = std::to_string(c.depth);
        const EngineRun run = runEngine(setUp + "go perft " + depth + "\nperft " + depth + "\n");
        EXPECT_EQ(run.err, "");
        const std::vector<std::string> lines = linesOf(run.out);
        ASSERT_EQ(lines.size(), expected.size() + 4) << run.out;
        std::map<std::string, uint64_t> printed;
        for (size_t i = 0; i < expected.size(); i++) {
            const size_t colon = lines[i].find(": ");
            ASSERT_NE(colon, std::string::npos) << lines[i];
            EXPECT_EQ(lines[i], lines[i].substr(0, colon) + ": " +
                                    std::to_string(std::stoull(lines[i].substr(colon + 2))));
            printed[lines[i].substr(0, colon)] = std::stoull(lines[i].substr(colon + 2));
        }
        EXPECT_EQ(printed, expected) << c.fen;
        for (const std::string& move : c.mustInclude) EXPECT_EQ(printed.count(move), 1u) << move;
        // An empty line, the total and an empty line, as the tools read
        // them; then "perft N", held until the count has ended, with its
        // one line.
        const std::vector<std::string> tail(lines.end() - 4, lines.end());
        EXPECT_EQ(tail, (std::vector<std::string>{"", "Nodes searched: " + std::to_string(total), "",
                                                  std::to_string(total)}))
            << c.fen;
    }
}

// "perft" with a value makes the line a count whatever else it holds (it
// also ends a searchmoves list); without a value it is absent, as every go
// keyword's is, and the line is a search.
TEST(GoPerft, OtherWordsAndOddDepths) {
    const std::string startDivide = runEngine("go perft 1\n").out;
    ASSERT_EQ(startDivide.substr(startDivide.size() - 21), "\nNodes searched: 20\n\n");
    struct {
        std::string input, output;
    } cases[] = {
        {"go perft 1 depth 5 wtime 100 btime 100\n", startDivide},
        {"go depth 3 infinite perft 1\n", startDivide},
        {"go searchmoves e2e4 d2d4 perft 1\n", startDivide},
        {"go perft 0\n", "\nNodes searched: 1\n\n"},
        {"go perft x\n", "\nNodes searched: 1\n\n"},
        {"go perft -2\nisready\n", "info string go perft refused: the depth must be 0 or more\nreadyok\n"},
        {"position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1\ngo perft 3\n", "\nNodes searched: 0\n\n"},
        {"position fen 7k/6Q1/6K1/8/8/8/8/8 b - - 0 1\ngo perft 2\n", "\nNodes searched: 0\n\n"},
    };
    for (const auto& c : cases) {
        const EngineRun run = runEngine(c.input);
        EXPECT_EQ(run.out, c.output) << c.input;
        EXPECT_EQ(run.err, "");
    }
    const EngineRun search = runEngine("go perft\n");
    EXPECT_EQ(search.out.find(": "), std::string::npos);
    EXPECT_EQ(linesOf(search.out).back().rfind("bestmove ", 0), 0u) << search.out;
}

// A long count runs in the background as a search does: "isready" is
// answered at once, the lines after it wait for its end (the position it
// counts from stays), "stop" ends it at once with one info string line in
// place of the total, and "quit" ends it and the engine at once.
TEST(GoPerft, LongCountsAnswerIsreadyAndStop) {
    using Clock = std::chrono::steady_clock;
    const int deadline = int(1000 * DEADLINE_SCALE);
    {
        EngineProcess engine;
        engine.send("go perft 9\nisready\n");
        const auto start = Clock::now();
        std::vector<std::string> seen;
        ASSERT_TRUE(engine.waitFor("readyok", deadline, &seen));
        EXPECT_LT(millisecondsSince(start), deadline);
        engine.send("position startpos moves e2e4\nperft 1\nstop\nisready\n");
        const auto stopped = Clock::now();
        const std::optional<std::string> line = engine.waitFor("info string", deadline, &seen);
        ASSERT_TRUE(line);
        EXPECT_LT(millisecondsSince(stopped), deadline);
        EXPECT_EQ(line->rfind("info string go perft stopped: ", 0), 0u) << *line;
        EXPECT_NE(line->find(" of 20 moves counted, no total"), std::string::npos) << *line;
        for (const std::string& before : seen) EXPECT_EQ(before.find("Nodes searched"), std::string::npos);
        // The held lines run after it, on the new position.
        EXPECT_EQ(engine.readLine(deadline), std::optional<std::string>("20"));
        EXPECT_EQ(engine.readLine(deadline), std::optional<std::string>("readyok"));
        engine.send("go perft 1\n");
        std::vector<std::string> divide;
        ASSERT_TRUE(engine.waitFor("Nodes searched", deadline, &divide));
        EXPECT_EQ(divide.back(), "Nodes searched: 20");
        EXPECT_EQ(divide.size(), 22u);  // 20 moves of black, the empty line, the total
    }
    {
        EngineProcess engine;
        engine.send("go perft 9\nisready\n");
        ASSERT_TRUE(engine.waitFor("readyok", deadline));
        const auto start = Clock::now();
        engine.send("quit\n");
        EXPECT_EQ(engine.waitForExit(deadline), 1);
        EXPECT_LT(millisecondsSince(start), deadline);
    }
}
