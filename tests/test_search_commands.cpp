// "go", "setoption", "ucinewgame" and "bench" through the engine's pipes, and
// the option commands on the engine's own state.
#include <gtest/gtest.h>

#include <sstream>

#include "engine_process.h"
#include "movegen/legality.h"
#include "search/thread.h"
#include "search/ttable.h"
#include "search_test_support.h"
#include "uci/go.h"
#include "uci/options.h"
#include "uci/position.h"
#include "uci/startup.h"

namespace {

// The depths of the info lines, checking each line's format and that one
// bestmove line ends the output, after at most one line of final figures;
// returns the move named.
std::string checkSearchOutput(const std::string& out, std::vector<int>& depths) {
    EXPECT_FALSE(out.empty());
    EXPECT_EQ(out.back(), '\n');
    const std::vector<std::string> lines = linesOf(out);
    std::string best;
    for (size_t i = 0; i < lines.size(); i++) {
        if (i + 1 == lines.size()) {
            EXPECT_EQ(lines[i].rfind("bestmove ", 0), 0u) << lines[i];
            best = lines[i].substr(9);
        } else if ((i + 2 == lines.size() && isFinalInfoLine(lines[i])) || isLivenessLine(lines[i])) {
            continue;
        } else {
            const int depth = infoLineDepth(lines[i], false);
            EXPECT_GT(depth, 0) << lines[i];
            depths.push_back(depth);
        }
    }
    return best;
}

// The legal moves of a position as text.
std::vector<std::string> legalMoveTexts(const char* fen) {
    const std::vector<Move> legal = legalMoves(boardFromFen(fen));
    return moveTexts(legal.data(), int(legal.size()));
}

// Searches from the end, so output holding several benchmarks gives the total of the last one. The
// number starts 8 characters after the match and stoull stops at the first character that is not a
// digit. Without a summary the result is 0.
uint64_t benchNodes(const std::string& out) {
    const size_t at = out.rfind("Nodes : ");
    if (at == std::string::npos) return 0;
    return std::stoull(out.substr(at + 8));
}

}  // namespace

TEST(GoCommand, EveryLimitEndsWithOneBestMove) {
    struct {
        const char* input;
        int minDepth, maxDepth;  // of the last info line
    } cases[] = {
        {"go depth 5\n", 5, 5},
        {"go depth 0\n", 1, 1},  // the limit test holds after depth 1
        {"go depth 1 wtime 1 btime 1\n", 1, 1},
        {"go movetime 150\n", 3, 63},
        {"go wtime 10000 btime 10000 winc 100 binc 100\n", 3, 63},
        {"go wtime 2000 btime 2000 movestogo 5\n", 3, 63},
        {"go wtime 100 btime 100 winc 1000 binc 1000\n", 1, 63},  // the clock short, the increment long
        {"go\n", 1, 1},                                           // no clock: one depth, then the reply
        {"go nodes 5000\n", 1, 63},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const EngineRun run = runEngine(c.input);
        EXPECT_EQ(run.err, "");
        std::vector<int> depths;
        const std::string best = checkSearchOutput(run.out, depths);
        ASSERT_FALSE(depths.empty());
        // One line per depth, in rising order, with one thread.
        for (size_t i = 0; i < depths.size(); i++) EXPECT_EQ(depths[i], int(i) + 1);
        EXPECT_GE(depths.back(), c.minDepth);
        EXPECT_LE(depths.back(), c.maxDepth);
        const auto legal = legalMoveTexts(START_FEN);
        EXPECT_NE(std::find(legal.begin(), legal.end(), best), legal.end()) << best;
    }
}

// A search longer than the liveness delay, on two threads: currmove lines
// only after it (legal moves, numbered from 1), bound lines that may repeat
// a depth, exact lines that still deepen strictly, and after the stop one
// last line of figures before bestmove.
TEST(GoCommand, LongSearchesShowTheyAreAlive) {
    EngineProcess engine;
    ASSERT_TRUE(engine.started());
    const auto start = std::chrono::steady_clock::now();
    engine.send("setoption name Threads value 2\ngo infinite\n");
    std::vector<std::string> lines;
    ASSERT_TRUE(engine.waitFor("info depth ", int(5000 * DEADLINE_SCALE), &lines));
    for (std::optional<std::string> line;
         (line = engine.waitFor("info depth", int(20000 * DEADLINE_SCALE), &lines));)
        if (line->find(" currmove ") != std::string::npos) break;
    EXPECT_GE(millisecondsSince(start), 3000);
    const auto asked = std::chrono::steady_clock::now();
    engine.send("isready\n");
    ASSERT_TRUE(engine.waitFor("readyok", int(1000 * DEADLINE_SCALE), &lines));
    EXPECT_LT(millisecondsSince(asked), 50 * DEADLINE_SCALE);
    lines.pop_back();
    const auto stopped = std::chrono::steady_clock::now();
    engine.send("stop\n");
    ASSERT_TRUE(engine.waitFor("bestmove ", int(2000 * DEADLINE_SCALE), &lines));
    EXPECT_LT(millisecondsSince(stopped), 100 * DEADLINE_SCALE);
    const auto legal = legalMoveTexts(START_FEN);
    int rootMoveLines = 0, lastDepth = 0;
    for (size_t i = 0; i + 2 < lines.size(); i++) {
        const std::string& line = lines[i];
        int depth = 0, number = 0, length = 0;
        char move[8] = {};
        if (std::sscanf(line.c_str(), "info depth %d currmove %6s currmovenumber %d%n", &depth, move, &number,
                        &length) == 3) {
            EXPECT_EQ(size_t(length), line.size()) << line;
            EXPECT_GT(depth, lastDepth) << line;  // the depth being searched
            EXPECT_GE(number, 1) << line;
            EXPECT_NE(std::find(legal.begin(), legal.end(), move), legal.end()) << line;
            rootMoveLines++;
        } else if (line.find(" lowerbound ") != std::string::npos ||
                   line.find(" upperbound ") != std::string::npos) {
            EXPECT_EQ(line.rfind("info depth ", 0), 0u) << line;
        } else {
            const int exact = infoLineDepth(line);
            EXPECT_GT(exact, lastDepth) << line;
            lastDepth = exact;
        }
    }
    EXPECT_GE(rootMoveLines, 1);
    EXPECT_TRUE(isFinalInfoLine(lines[lines.size() - 2])) << lines[lines.size() - 2];
}

// "go mate N" stops at the first depth that proves a mate in at most N moves
// for the side to move, and answers with its first move; short of one it
// goes on to the line's other limits.
TEST(GoCommand, MateSearchesStopAtTheProvenMate) {
    struct {
        const char* fen;
        const char* go;
        const char* mate;  // of the last info line; nullptr: no mate score
        const char* best;  // nullptr: any legal move
        int lastDepth;     // 0: any
    } cases[] = {
        {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "go mate 1", "mate 1", "a1a8", 0},
        {"r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 1", "go mate 2", "mate 2", "d5f6",
         0},
        {"r1b3kr/ppp1Bp1p/1b6/n2P4/2p3q1/2Q2N2/P4PPP/RN2R1K1 w - - 1 1", "go mate 3", "mate 3", "c3h8", 0},
        {"2r3k1/p4p2/3Rp2p/1p2P1pK/8/1P4P1/P3Q2P/1q6 b - - 0 1", "go mate 3", "mate 3", "b1g6", 0},
        {"8/8/8/8/3K4/8/3R4/4k3 w - - 0 1", "go mate 5", "mate 5", nullptr, 0},
        // A mate shorter than asked for ends the search too.
        {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "go mate 4", "mate 1", "a1a8", 0},
        // A longer mate than asked for: on to the depth limit.
        {"r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 1", "go mate 1 depth 7", "mate 2",
         "d5f6", 7},
        // No mate: the depth limit, or with none the node limit.
        {START_FEN, "go depth 6 mate 3", nullptr, nullptr, 6},
        {START_FEN, "go mate 2 nodes 20000", nullptr, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " / " + c.go);
        const EngineRun run = runEngine(std::string("position fen ") + c.fen + "\n" + c.go + "\n");
        std::vector<int> depths;
        const std::string best = checkSearchOutput(run.out, depths);
        ASSERT_FALSE(depths.empty());
        const std::vector<std::string> lines = linesOf(run.out);
        std::string last;
        for (const std::string& line : lines)
            if (infoLineDepth(line) > 0) last = line;
        if (c.mate) {
            EXPECT_NE(last.find(std::string(" score ") + c.mate + " "), std::string::npos) << last;
            // At once: the first depth with that score is the last one.
            const std::string score = std::string(" score ") + c.mate + " ";
            const auto withScore = std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
                return l.find(score) != std::string::npos;
            });
            if (!c.lastDepth) {
                EXPECT_EQ(withScore, 1);
            }
        } else {
            EXPECT_EQ(last.find(" score mate "), std::string::npos) << last;
        }
        if (c.best) {
            EXPECT_EQ(best, c.best);
        }
        if (c.lastDepth) {
            EXPECT_EQ(depths.back(), c.lastDepth);
        }
    }
}

TEST(GoCommand, RootsWithoutASearchedMove) {
    struct {
        const char* position;
        const char* fen;  // whose legal moves the reply must be among; nullptr: no legal move
    } cases[] = {
        // Repeated twice: a draw found at the root, but a legal move is named.
        {"position startpos moves g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8", START_FEN},
        // Past the fifty-move count.
        {"position fen 4k3/8/8/8/8/8/8/4K2R w K - 101 80", "4k3/8/8/8/8/8/8/4K2R w K - 101 80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        for (const char* go : {"go depth 3", "go movetime 50", "go wtime 100 btime 100"}) {
            const EngineRun run = runEngine(std::string(c.position) + "\n" + go + "\n");
            std::vector<int> depths;
            const std::string best = checkSearchOutput(run.out, depths);
            const auto legal = legalMoveTexts(c.fen);
            EXPECT_NE(std::find(legal.begin(), legal.end(), best), legal.end()) << best;
        }
    }
}

// No legal move: one line with the result and "bestmove 0000" at once, for
// every kind of go; for "go infinite" and "go ponder" the answer waits for
// the stop, the line does not.
TEST(GoCommand, RootsWithNoLegalMoveAnswerAtOnce) {
    struct {
        const char* fen;
        const char* line;
    } cases[] = {
        {"7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", "info depth 0 score mate 0"},  // checkmated
        {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "info depth 0 score cp 0"},    // stalemate
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fen);
        for (const char* go : {"go depth 3", "go movetime 5000", "go wtime 100000 btime 100000",
                               "go nodes 100000", "go mate 3", "go"}) {
            const EngineRun run = runEngine(std::string("position fen ") + c.fen + "\n" + go + "\n");
            EXPECT_EQ(run.out, std::string(c.line) + "\nbestmove 0000\n") << go;
        }
        for (const char* go : {"go infinite", "go ponder wtime 1000 btime 1000"}) {
            EngineProcess engine;
            ASSERT_TRUE(engine.started());
            engine.send(std::string("position fen ") + c.fen + "\n" + go + "\n");
            EXPECT_EQ(engine.readLine(int(2000 * DEADLINE_SCALE)), std::optional<std::string>(c.line)) << go;
            EXPECT_EQ(engine.readLine(200), std::nullopt) << go;
            engine.send("stop\n");
            EXPECT_EQ(engine.readLine(int(2000 * DEADLINE_SCALE)),
                      std::optional<std::string>("bestmove 0000"))
                << go;
        }
    }
}

TEST(GoCommand, PromotionsAndMatesInTheReply) {
    // The newline in the searched text closes the move, so the promotion letter has to be there
    // and has to be the queen's.
    EngineRun run = runEngine("position fen 4k3/1P6/8/8/8/8/8/4K3 w - - 0 1\ngo depth 6\n");
    EXPECT_NE(run.out.find("bestmove b7b8q\n"), std::string::npos) << run.out;

    run = runEngine("position fen 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1\ngo depth 3\n");
    // Ra8 mates at once behind the unmoved pawns on f7, g7 and h7. The protocol gives mate
    // distances in moves, not plies, so a mate one ply away reads as "mate 1".
    EXPECT_NE(run.out.find(" multipv 1 score mate 1 "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("bestmove a1a8\n"), std::string::npos);
}

TEST(GoCommand, SeveralThreads) {
    for (const char* threads : {"2", "4", "8"}) {
        const EngineRun run = runEngine(std::string("setoption name Threads value ") + threads +
                                        "\ngo depth 9\ngo movetime 100\nisready\n");
        EXPECT_EQ(run.err, "");
        const std::vector<std::string> lines = linesOf(run.out);
        int bestmoves = 0, lastDepth = 0;
        for (const std::string& line : lines) {
            if (line.rfind("bestmove ", 0) == 0) {
                // The depth limit reached (a thread may record a deeper depth
                // first, so depth 9 itself need not be reported).
                if (bestmoves == 0) {
                    EXPECT_GE(lastDepth, 9) << threads;
                }
                bestmoves++;
                const auto legal = legalMoveTexts(START_FEN);
                EXPECT_NE(std::find(legal.begin(), legal.end(), line.substr(9)), legal.end()) << line;
            } else if (line != "readyok" && !isFinalInfoLine(line) && !isLivenessLine(line)) {
                lastDepth = infoLineDepth(line);
                EXPECT_GT(lastDepth, 0) << line;
            }
        }
        EXPECT_EQ(bestmoves, 2) << threads;
        // Answered at once, during the second search or after it.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "readyok"), 1);
    }
}

TEST(OptionCommands, RefusalsKeepTheValueAndSayWhy) {
    struct {
        std::string input;
        std::string output;
    } cases[] = {
        // Names are case-insensitive; values beyond the announced range are
        // refused at once (no table or pool is made for them).
        {"setoption name hash value 64\nsetoption name Hash value 33554433\nsetoption name threads value "
         "3000\n"
         "isready\n",
         "info string Hash refused: 33554433 is above the maximum of 33554432; Hash stays 64\n"
         "info string Threads refused: 3000 is above the maximum of 2048; Threads stays 1\nreadyok\n"},
        {"setoption name Hash value -5\nsetoption name Threads value 0\nsetoption name MULTIPV value 3\n"
         "setoption name MultiPV value 257\nisready\n",
         "info string Hash refused: -5 is below the minimum of 1; Hash stays 16\n"
         "info string Threads refused: 0 is below the minimum of 1; Threads stays 1\n"
         "info string MultiPV refused: 257 is above the maximum of 256; MultiPV stays 3\nreadyok\n"},
        {"setoption name Hash value\nsetoption name Threads\nsetoption name Hash value 12abc\n"
         "setoption name Hash value 2 0\nisready\n",
         "info string Hash refused: no value given; Hash stays 16\n"
         "info string Threads refused: no value given; Threads stays 1\n"
         "info string Hash refused: 12abc is not a whole number; Hash stays 16\n"
         "info string Hash refused: 2 0 is not a whole number; Hash stays 16\nreadyok\n"},
        {"setoption\nsetoption name\nsetoption name Foo value 1\nsetoption name Clear  Hash value x\n"
         "setoption  name  clear   hash\nisready\n",
         "info string setoption refused: no option name given\n"
         "info string setoption refused: no option name given\n"
         "info string setoption refused: no option named Foo\nreadyok\n"},
        // Input is quoted back only as short printable text (found by the
        // command-loop fuzz target: a control byte reached the output).
        {"setoption name Ponder value \x1b[2J\nsetoption name Hash value "
         "1234567890123456789012345678901234567890123\n"
         "setoption name \x01Hash value 3\nsetoption name Ponder value maybe\nisready\n",
         "info string Ponder refused: the value is neither true nor false; Ponder stays false\n"
         "info string Hash refused: the value is above the maximum of 33554432; Hash stays 16\n"
         "info string setoption refused: no such option\n"
         "info string Ponder refused: maybe is neither true nor false; Ponder stays false\nreadyok\n"},
        {"ucinewgame\nucinewgame\nisready\n", "readyok\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(runEngine(c.input).out, c.output) << c.input;

    // After a refusal the engine still plays with the value it had.
    for (const std::string& input :
         {std::string("setoption name Threads value 5000\ngo depth 4\n"),
          std::string("setoption name Threads value 0\nsetoption name Hash value -1\ngo depth 4\n")}) {
        std::vector<int> depths;
        const EngineRun run = runEngine(input);
        const std::string out = run.out.substr(run.out.find("info depth 1 "));
        checkSearchOutput(out, depths);
        EXPECT_EQ(depths, (std::vector<int>{1, 2, 3, 4})) << input;
    }
}

// Hash is announced up to 32 TiB, so that the machine says how large the
// table can be; a size it cannot give (32 TiB is more than any test machine
// has) is refused before anything is allocated, and the table it had stays
// with all it holds: the depth-1 search after the refusal reports the fill
// of the search before, the one after a real change an empty table.
TEST(OptionCommands, HashTheMachineCannotGiveKeepsTheTable) {
    const std::string announced = runEngine("uci\n").out;
    EXPECT_NE(announced.find("\noption name Hash type spin default 16 min 1 max 33554432\n"),
              std::string::npos);

    const EngineRun run = runEngine(
        "setoption name Hash value 1\ngo depth 10\nsetoption name Hash value 33554432\ngo depth 1\n"
        "setoption name Hash value 1\ngo depth 1\n");
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = linesOf(run.out);
    auto hashfull = [](const std::string& line) {
        const size_t at = line.find(" hashfull ");
        return at == std::string::npos ? -1 : std::stoi(line.substr(at + 10));
    };
    std::vector<std::string> refusals;
    std::vector<int> depthOneFills;
    for (const std::string& line : lines) {
        if (line.rfind("info string", 0) == 0) refusals.push_back(line);
        if (line.rfind("info depth 1 ", 0) == 0) depthOneFills.push_back(hashfull(line));
    }
    EXPECT_EQ(refusals, std::vector<std::string>{
                            "info string Hash refused: not enough memory for 33554432 MB; Hash stays 1"});
    ASSERT_EQ(depthOneFills.size(), 3u);
    EXPECT_GT(depthOneFills[1], 50);  // what depth 10 stored is still there
    EXPECT_EQ(depthOneFills[2], 0);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.rfind("bestmove ", 0) == 0; }),
              3);
}

// "Move Overhead" is checked against its range, and what it keeps in hand
// reaches the budget of a clock search: 30 s for 20 moves keep 50 ms for
// each with ease, but not 1.5 s, so that search answers after its first depth.
TEST(OptionCommands, MoveOverheadIsKeptInHand) {
    EXPECT_EQ(runEngine("setoption name Move Overhead value 5001\nsetoption name move overhead value -1\n"
                        "setoption name Move Overhead value 300\nsetoption name Move Overhead value 50ms\n"
                        "setoption name Move Overhead value 0\nsetoption name Move Overhead value 5000\n"
                        "setoption name Move Overhead value 4x\nisready\n")
                  .out,
              "info string Move Overhead refused: 5001 is above the maximum of 5000; Move Overhead stays 50\n"
              "info string Move Overhead refused: -1 is below the minimum of 0; Move Overhead stays 50\n"
              "info string Move Overhead refused: 50ms is not a whole number; Move Overhead stays 300\n"
              "info string Move Overhead refused: 4x is not a whole number; Move Overhead stays 5000\n"
              "readyok\n");

    const std::string search = "position startpos\ngo wtime 30000 btime 30000 movestogo 20\n";
    for (const auto& [options, lastDepth] :
         {std::pair<std::string, int>{"", 4}, {"setoption name Move Overhead value 1500\n", 1}}) {
        std::vector<int> depths;
        checkSearchOutput(runEngine(options + search).out, depths);
        ASSERT_FALSE(depths.empty()) << options;
        if (lastDepth == 1) {
            EXPECT_EQ(depths.back(), 1) << options;
        } else {
            EXPECT_GE(depths.back(), lastDepth) << options;
        }
    }
}

// "Clear Hash" forgets what searches learnt, as "ucinewgame" does: the
// search after it is the same as a fresh engine's.
TEST(OptionCommands, ClearHashGivesAFreshEnginesSearch) {
    // A node limit rather than a time limit makes the search repeatable, which comparing the
    // outputs of separate engines depends on.
    const std::string search = "position startpos moves e2e4 c7c5\ngo nodes 30000\n";
    const EngineRun fresh = runEngine(search);
    const EngineRun cleared = runEngine(
        "go depth 9\nposition fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 11\n"
        "go depth 10\nsetoption name Clear Hash\n" +
        search);
    // The control run: the same search after an earlier one, with nothing cleared. It has to
    // differ from the fresh engine's, or the equality for the cleared run would prove nothing.
    const EngineRun kept = runEngine("go depth 9\n" + search);
    // Cuts out the lines of the last search and removes their clock readings, which differ between
    // equal searches. It walks back from the final bestmove until the line before is another
    // bestmove, or to the top if there was one search only.
    auto lastSearch = [](const std::string& out) {
        std::string lines;
        const std::vector<std::string> all = linesOf(out);
        size_t start = all.size() - 1;
        while (start > 0 && all[start - 1].rfind("bestmove ", 0) != 0) start--;
        for (size_t i = start; i < all.size(); i++) {
            std::string line = all[i];
            for (const char* field : {" time ", " nps "}) {
                const size_t at = line.find(field);
                // Erases from the space before the field name up to the space after its number: "
                // time 12 pv" becomes " pv". If the field ends the line, find returns npos and
                // erase stops at the end of the string.
                if (at != std::string::npos) line.erase(at, line.find(' ', at + std::strlen(field)) - at);
            }
            lines += line + "\n";
        }
        return lines;
    };
    EXPECT_EQ(lastSearch(cleared.out), lastSearch(fresh.out));
    EXPECT_NE(lastSearch(kept.out), lastSearch(fresh.out));
}

TEST(OptionCommands, ReplaceTheTableAndThePool) {
    static EngineState state;
    initializeEngine(state);
    EXPECT_EQ(Table.numBuckets, 524288u);
    EXPECT_EQ(state.pool.shared.threadCount, 1);

    setOptionCommand(state, "setoption name Hash value 64");
    EXPECT_EQ(Table.numBuckets, 2097152u);
    setOptionCommand(state, "setoption name Hash value 1");
    EXPECT_EQ(Table.numBuckets, 32768u);
    setOptionCommand(state, "setoption name Hash value 3");
    EXPECT_EQ(Table.numBuckets, 65536u);
    ::testing::internal::CaptureStdout();
    setOptionCommand(state, "setoption name Hash value -30");
    setOptionCommand(state, "setoption name Hash value 33554433");
    setOptionCommand(state, "setoption name Hash value");
    EXPECT_EQ(linesOf(::testing::internal::GetCapturedStdout()).size(), 3u);
    EXPECT_EQ(Table.numBuckets, 65536u);

    setOptionCommand(state, "setoption name Threads value 4");
    ASSERT_EQ(state.pool.shared.threadCount, 4);
    for (int i = 0; i < 4; i++) EXPECT_EQ(state.pool.shared.threads[i].shared, &state.pool.shared);
    setOptionCommand(state, "setoption name threads value 3");
    Thread* before = state.pool.shared.threads;
    ::testing::internal::CaptureStdout();
    setOptionCommand(state, "setoption name Threads value 0");
    setOptionCommand(state, "setoption name Threads value 2049");
    EXPECT_EQ(::testing::internal::GetCapturedStdout().rfind("info string Threads refused", 0), 0u);
    EXPECT_EQ(state.pool.shared.threads, before);
    EXPECT_EQ(state.pool.shared.threadCount, 3);

    // "ucinewgame" forgets what a search learnt, and keeps the position.
    positionCommand(state, "position startpos moves e2e4");
    ::testing::internal::CaptureStdout();
    goCommand(state, "go depth 6");
    waitForSearch(state.pool);
    ::testing::internal::GetCapturedStdout();
    EXPECT_GT(Table.used.load(), 0u);
    newGameCommand(state);
    EXPECT_EQ(Table.used.load(), 0u);
    TranspositionEntry entry;
    EXPECT_FALSE(getTranspositionEntry(state.position.hash, entry));
    for (int i = 0; i < 3; i++) {
        const Thread& thread = state.pool.shared.threads[i];
        for (const auto& byFrom : thread.history)
            for (const auto& byTo : byFrom)
                for (const HistoryCounters& counters : byTo) ASSERT_EQ(counters.tries, 0u);
        for (const auto& row : thread.killers) ASSERT_TRUE(row[0] == NONE_MOVE && row[1] == NONE_MOVE);
    }
    EXPECT_EQ(state.position.turn, BLACK);
}

// Walks the output line by line with i: for each position a blank line, a header and six info
// lines, then the summary. The assertions before each read stop the test if the output is too
// short.
TEST(BenchCommand, OutputAndNodeTotal) {
    const EngineRun run = runEngine("bench 6\n");
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = linesOf(run.out);
    size_t i = 0;
    for (int position = 1; position <= 36; position++) {
        char header[32];
        // The number is padded to two characters, so the first header is "Position [ 1|36]".
        std::snprintf(header, sizeof(header), "Position [%2d|36]", position);
        ASSERT_LT(i + 1, lines.size());
        EXPECT_EQ(lines[i++], "");
        EXPECT_EQ(lines[i++], header);
        for (int depth = 1; depth <= 6; depth++) {
            ASSERT_LT(i, lines.size());
            EXPECT_EQ(infoLineDepth(lines[i]), depth) << lines[i];
            i++;
        }
    }
    // Exactly five lines remain: a blank one, the rule, time, nodes and speed. The command-line
    // form ends with one line more, which must not appear here.
    ASSERT_EQ(lines.size(), i + 5);
    EXPECT_EQ(lines[i], "");
    EXPECT_EQ(lines[i + 1], "------------------------");
    auto numberAfter = [](const std::string& line, const char* label, const char* unit) {
        const std::string prefix = label;
        // The length test demands at least one digit and keeps the subtraction below from
        // wrapping. For "Time  : 12ms" the label takes 8 characters and the unit 2, so 12 - 8 - 2
        // leaves the two digits. With an empty unit the rest of the line must be digits.
        if (line.rfind(prefix, 0) != 0 || line.size() < prefix.size() + std::strlen(unit) + 1) return false;
        const std::string digits =
            line.substr(prefix.size(), line.size() - prefix.size() - std::strlen(unit));
        return digits.find_first_not_of("0123456789") == std::string::npos &&
               line.substr(line.size() - std::strlen(unit)) == unit;
    };
    EXPECT_TRUE(numberAfter(lines[i + 2], "Time  : ", "ms")) << lines[i + 2];
    EXPECT_TRUE(numberAfter(lines[i + 3], "Nodes : ", "")) << lines[i + 3];
    EXPECT_TRUE(numberAfter(lines[i + 4], "NPS   : ", "")) << lines[i + 4];

    // The fingerprint of the search: any change of its behaviour changes it.
    EXPECT_EQ(benchNodes(run.out), 316995u);
}

TEST(BenchCommand, SameTotalFromStartUpAndAfterANewGame) {
    const uint64_t fresh = benchNodes(runEngine("bench 5\n").out);
    // Three benchmarks in one engine: after a search, straight after ucinewgame, and after another
    // benchmark. Only the second starts with nothing learnt, so only its total must equal the
    // fresh one.
    const EngineRun run = runEngine("go depth 7\nbench 5\nucinewgame\nbench 5\nbench 5\n");
    std::vector<uint64_t> totals;
    for (size_t at = run.out.find("Nodes : "); at != std::string::npos; at = run.out.find("Nodes : ", at + 1))
        totals.push_back(std::stoull(run.out.substr(at + 8)));
    // The totals are in the order of the bench commands; the indexing below needs all three.
    ASSERT_EQ(totals.size(), 3u);
    EXPECT_EQ(totals[1], fresh);  // after "ucinewgame"
    EXPECT_NE(totals[0], fresh);  // after a search, the history differs
    EXPECT_NE(totals[2], fresh);  // and after a bench
    // The command line form and a bench that leaves the position alone.
    EXPECT_EQ(benchNodes(runEngine("", "bench 5").out), fresh);
    const EngineRun after = runEngine("position startpos moves e2e4\nbench 1\nperft 1\n");
    EXPECT_EQ(linesOf(after.out).back(), "20");
}
