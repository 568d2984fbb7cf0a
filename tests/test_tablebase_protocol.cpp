// The endgame tables through the binary, as a GUI analyst uses them: the
// options, loading and reloading, and what the searches make of the tables.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine_process.h"
#include "tablebase/probe.h"
#include "tablebase_support.h"
#include "test_support.h"

namespace {

std::string setPath(const std::string& path) { return "setoption name SyzygyPath value " + path + "\n"; }

// Each setting of the path says in one line what it found; the path can be
// set again and again, to other folders and back to none, with searches in
// between, and nothing reaches stderr.
TEST(TablebaseProtocol, SettingThePathLoadsAndSaysWhatItFound) {
    SKIP_WITHOUT_SYZYGY();
    const std::string found = "info string SyzygyPath: 72 table files, the largest for 5 pieces\n";
    const std::string search = "position fen 8/8/8/6B1/8/8/4k3/1K5N b - - 0 1\ngo depth 4\n";
    struct {
        std::string input, output;
    } cases[] = {
        {setPath(SyzygyFolder), found},
        {setPath("/no/such/folder"),
         "info string SyzygyPath: no table files found; not found: /no/such/folder; no tables in use\n"},
        {setPath(SyzygyFolder + "/stats"), "info string SyzygyPath: no table files found; no tables in: " +
                                               SyzygyFolder + "/stats; no tables in use\n"},
        {setPath("/no/such:" + SyzygyFolder + ":" + SyzygyFolder + "/stats"),
         "info string SyzygyPath: 72 table files, the largest for 5 pieces; not found: /no/such; no tables "
         "in: " +
             SyzygyFolder + "/stats\n"},
        {setPath("<empty>"), "info string SyzygyPath: no tables in use\n"},
        {"setoption name SyzygyPath value\n", "info string SyzygyPath: no tables in use\n"},
        {"setoption name SyzygyPath\n", "info string SyzygyPath: no tables in use\n"},
        {setPath(std::string(300, 'x')),
         "info string SyzygyPath: no table files found; not found: (a name too long or not printable); no "
         "tables in use\n"},
        {setPath("\x01\x7f:::"),
         "info string SyzygyPath: no table files found; not found: (a name too long or not printable); no "
         "tables in use\n"},
    };
    for (const auto& c : cases) {
        const EngineRun run = runEngine(c.input);
        EXPECT_EQ(run.out, c.output) << c.input;
        EXPECT_EQ(run.err, "") << c.input;
    }

    // Loaded, searched, cleared, searched, loaded again, twice over.
    std::string input, expected;
    for (int round = 0; round < 2; round++) {
        for (const std::string& path : {SyzygyFolder, std::string("<empty>"), SyzygyFolder + ":/tmp"}) {
            input += setPath(path) + search + "isready\n";
        }
    }
    const EngineRun run = runEngine(input);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 1);
    int loads = 0, replies = 0;
    for (const std::string& line : linesOf(run.out)) {
        loads += line.rfind("info string SyzygyPath: ", 0) == 0;
        replies += line.rfind("bestmove ", 0) == 0;
    }
    EXPECT_EQ(loads, 6);
    EXPECT_EQ(replies, 6);
}

// A damaged table file would abort the library when its table is set up,
// and it writes on stdout and stderr of its own: the engine says which
// table is damaged, loads nothing, and goes on without tables.
TEST(TablebaseProtocol, DamagedTableFilesAreRefused) {
    SKIP_WITHOUT_SYZYGY();
    const std::string folder =
        std::string(::testing::TempDir()) + "tobrenne_damaged_" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(SyzygyFolder + "/KQvK.rtbz", folder + "/KQvK.rtbz",
                               std::filesystem::copy_options::overwrite_existing);
    std::mt19937 random(7);
    const auto writeTable = [&](const std::string& head, size_t size) {
        std::string bytes = head;
        while (bytes.size() < size) bytes += char(random());
        std::ofstream(folder + "/KQvK.rtbw", std::ios::binary) << bytes;
    };
    const std::string search = "position fen 8/8/8/8/4k3/8/1Q6/K7 w - - 0 1\ngo depth 4\n";
    const std::string refused =
        "info string SyzygyPath: the table files of KQvK are damaged (reading them fails); no tables in "
        "use\n";
    struct {
        const char* what;
        std::string head;
        size_t size;
    } cases[] = {
        {"cut short", "", 1000},
        {"not a table", "", 6416},
        {"a table's mark, then noise", "\x71\xe8\x23\x5d", 6416},
    };
    for (const auto& c : cases) {
        writeTable(c.head, c.size);
        // The first folder that has a table is the one read.
        for (const std::string& path : {folder, folder + ":" + SyzygyFolder}) {
            const EngineRun run = runEngine(setPath(path) + search);
            EXPECT_EQ(run.err, "") << c.what;
            EXPECT_EQ(linesOf(run.out).front() + "\n", refused) << c.what << "\n" << run.out;
            EXPECT_EQ(run.out.find("tbhits"), std::string::npos) << c.what;
            EXPECT_NE(run.out.find("bestmove "), std::string::npos) << c.what;
        }
        const EngineRun run = runEngine(setPath(SyzygyFolder + ":" + folder) + search);
        EXPECT_EQ(run.err, "") << c.what;
        EXPECT_EQ(linesOf(run.out).front(),
                  "info string SyzygyPath: 74 table files, the largest for 5 pieces");
        EXPECT_NE(run.out.find("score cp 15870"), std::string::npos) << c.what << "\n" << run.out;
    }
    std::filesystem::remove_all(folder);
}

TEST(TablebaseProtocol, ProbingOptionsCheckTheirRanges) {
    const struct {
        const char* input;
        const char* output;
    } cases[] = {
        {"setoption name SyzygyProbeDepth value 0\n",
         "info string SyzygyProbeDepth refused: 0 is below the minimum of 1; SyzygyProbeDepth stays 1\n"},
        {"setoption name SyzygyProbeDepth value 100\nsetoption name SyzygyProbeDepth value 101\n",
         "info string SyzygyProbeDepth refused: 101 is above the maximum of 100; SyzygyProbeDepth stays "
         "100\n"},
        {"setoption name SyzygyProbeLimit value 8\n",
         "info string SyzygyProbeLimit refused: 8 is above the maximum of 7; SyzygyProbeLimit stays 7\n"},
        {"setoption name SyzygyProbeLimit value 0\nsetoption name SyzygyProbeLimit value -1\n",
         "info string SyzygyProbeLimit refused: -1 is below the minimum of 0; SyzygyProbeLimit stays 0\n"},
        {"setoption name Syzygy50MoveRule value false\nsetoption name Syzygy50MoveRule value maybe\n",
         "info string Syzygy50MoveRule refused: maybe is neither true nor false; Syzygy50MoveRule stays "
         "false\n"},
    };
    for (const auto& c : cases) {
        const EngineRun run = runEngine(c.input);
        EXPECT_EQ(run.out, c.output) << c.input;
        EXPECT_EQ(run.err, "");
    }
}

}  // namespace

namespace {

// The last info line's score ("cp 15870", "mate 7") and the answer of a
// search run through the binary.
struct Answer {
    std::string score, bestmove, lastInfo;
    std::vector<std::string> scores;  // of the last depth's lines, in order
};

Answer answerOf(const std::string& output) {
    Answer answer;
    int lastDepth = -1;
    for (const std::string& line : linesOf(output)) {
        if (line.rfind("bestmove ", 0) == 0) answer.bestmove = line.substr(9, line.find(' ', 9) - 9);
        if (line.rfind("info depth ", 0) != 0) continue;
        const int depth = std::stoi(line.substr(11));
        if (depth != lastDepth) answer.scores.clear();
        lastDepth = depth;
        const size_t at = line.find(" score ") + 7;
        const size_t end = line.find(' ', line.find(' ', at) + 1);
        answer.scores.push_back(line.substr(at, end - at));
        answer.score = answer.scores.front();
        answer.lastInfo = line;
    }
    return answer;
}

// Whether the score text shows a win (positive) or loss (negative) of the
// tables or a proved mate of that sign.
bool showsTableWin(const std::string& score, int sign) {
    if (score.rfind("mate ", 0) == 0) return (std::stoi(score.substr(5)) > 0) == (sign > 0);
    return score == (sign > 0 ? "cp 15870" : "cp -15870");
}

// The ranks of the tables (in this process) for the root moves; the best.
int rankOfMove(const std::string& fen, const std::string& move, bool rule50, int& best) {
    const Board board = boardFromFen(fen.c_str());
    const std::vector<Move> moves = legalMoves(board);
    std::vector<int> ranks(moves.size());
    EXPECT_TRUE(rankRootMoves(board, rule50, false, moves.data(), int(moves.size()), ranks.data())) << fen;
    best = *std::max_element(ranks.begin(), ranks.end());
    for (size_t i = 0; i < moves.size(); i++)
        if (moveTexts(&moves[i], 1)[0] == move) return ranks[i];
    ADD_FAILURE() << move << " is no legal move of " << fen;
    return -WIN_RANK - 1;
}

// Positions of every kind of table result: the search shows the tables'
// result and answers with a move that keeps it (one of the best rank),
// with the fifty-move rule counted and not.
TEST(TablebaseProtocol, TheAnswerKeepsTheTablesResult) {
    SKIP_WITHOUT_SYZYGY();
    loadTestTables();
    enum Shown { WIN, LOSS, DRAW, CURSED, BLESSED };
    struct {
        const char* what;
        const char* fen;
        bool rule50;
        Shown shown;
    } cases[] = {
        {"KQvK, won", "8/8/8/8/4k3/8/1Q6/K7 w - - 0 1", true, WIN},
        {"KQvK, lost in 20 plies", "8/8/8/8/4k3/8/1Q6/K7 b - - 0 1", true, LOSS},
        {"KQvKR, lost in 62 plies", "8/8/2k5/1r6/8/8/8/2KQ4 b - - 0 1", true, LOSS},
        {"KQvKR, won", "8/8/2k5/1r6/8/8/8/2KQ4 w - - 0 1", true, WIN},
        {"KBNvK, won in 66 plies", "8/8/8/6B1/8/8/4k3/1K5N w - - 0 1", true, WIN},
        {"KBNvK, the rule comes first", "8/8/8/6B1/8/8/4k3/1K5N w - - 60 1", true, CURSED},
        {"KBvK, drawn", "8/8/8/8/4k3/8/1B6/K7 w - - 0 1", true, DRAW},
        {"KRvKR, won in 7 plies", "8/8/8/R7/8/8/8/rk1K4 w - - 0 1", true, WIN},
        {"KPvKP, won in 21 plies", "8/7k/1p6/1P6/7K/8/8/8 w - - 0 1", true, WIN},
        {"KPvK, only two king moves win", "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", true, WIN},
        {"KQvKQ, the capture into KQvK wins", "k7/8/8/8/8/8/8/Kq1Q4 w - - 0 1", true, WIN},
        {"KBBvKN, cursed win", "8/8/8/1B6/8/8/4n3/1KBk4 w - - 0 1", true, CURSED},
        {"KBBvKN, cursed win, rule off", "8/8/8/1B6/8/8/4n3/1KBk4 w - - 0 1", false, WIN},
        {"KBBvKN, blessed loss", "8/8/8/1B6/8/8/8/1KBk2n1 b - - 0 1", true, BLESSED},
        {"KBBvKN, blessed loss, rule off", "8/8/8/1B6/8/8/8/1KBk2n1 b - - 0 1", false, LOSS},
        {"KBBvKN, won in 100 plies", "B7/8/8/8/8/8/8/nKBk4 w - - 0 1", true, WIN},
    };
    for (const auto& c : cases) {
        const std::string input = setPath(SyzygyFolder) + "setoption name Syzygy50MoveRule value " +
                                  (c.rule50 ? "true" : "false") + "\nposition fen " + c.fen +
                                  "\ngo depth 9\n";
        const EngineRun run = runEngine(input);
        EXPECT_EQ(run.err, "");
        const Answer answer = answerOf(run.out);
        int best = 0;
        EXPECT_EQ(rankOfMove(c.fen, answer.bestmove, c.rule50, best), best)
            << c.what << ": " << answer.bestmove;
        switch (c.shown) {
            case WIN:
                EXPECT_TRUE(showsTableWin(answer.score, 1)) << c.what << ": " << answer.score;
                break;
            case LOSS:
                EXPECT_TRUE(showsTableWin(answer.score, -1)) << c.what << ": " << answer.score;
                break;
            case DRAW:
                EXPECT_EQ(answer.score, "cp 0") << c.what;
                break;
            case CURSED:
                EXPECT_EQ(answer.score, "cp 1") << c.what;
                break;
            case BLESSED:
                EXPECT_EQ(answer.score, "cp -1") << c.what;
                break;
        }
    }
}

// With MultiPV every root move keeps its line, the table's result first:
// the two winning king moves, then the drawing moves.
TEST(TablebaseProtocol, LinesAreRankedByTheTablesFirst) {
    SKIP_WITHOUT_SYZYGY();
    const EngineRun run =
        runEngine(setPath(SyzygyFolder) +
                  "setoption name MultiPV value 6\nposition fen 4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\n"
                  "go depth 8\n");
    const Answer answer = answerOf(run.out);
    ASSERT_EQ(answer.scores.size(), 6u) << run.out;
    for (size_t i = 0; i < 6; i++)
        EXPECT_EQ(answer.scores[i], i < 2 ? "cp 15870" : "cp 0") << i << "\n" << run.out;
    EXPECT_TRUE(answer.bestmove == "e1d2" || answer.bestmove == "e1f2") << answer.bestmove;
}

// searchmoves still decides which moves are searched (the tables rank those),
// and the strength limit chooses only among the moves that keep the result.
TEST(TablebaseProtocol, SearchmovesAndTheStrengthLimitStillApply) {
    SKIP_WITHOUT_SYZYGY();
    const std::string kpk = "position fen 4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\n";
    Answer answer =
        answerOf(runEngine(setPath(SyzygyFolder) + kpk + "go depth 6 searchmoves e1d1 e2e3\n").out);
    EXPECT_TRUE(answer.bestmove == "e1d1" || answer.bestmove == "e2e3") << answer.bestmove;
    EXPECT_EQ(answer.score, "cp 0");
    for (int seed = 0; seed < 4; seed++) {
        answer =
            answerOf(runEngine(setPath(SyzygyFolder) +
                               "setoption name UCI_LimitStrength value true\nsetoption name Seed value " +
                               std::to_string(seed) + "\n" + kpk + "go wtime 1000 btime 1000\n")
                         .out);
        EXPECT_TRUE(answer.bestmove == "e1d2" || answer.bestmove == "e1f2")
            << seed << ": " << answer.bestmove;
    }
}

// tbhits follows hashfull only while tables are in use; without them the
// lines are as they always were.
TEST(TablebaseProtocol, TbhitsOnlyWithTablesInUse) {
    SKIP_WITHOUT_SYZYGY();
    const std::string kqk = "position fen 8/8/8/8/4k3/8/1Q6/K7 w - - 0 1\ngo depth 5\n";
    const std::string start = "position startpos\ngo depth 5\n";
    for (const std::string& line : linesOf(runEngine(kqk + start + "go nodes 1\n").out))
        EXPECT_EQ(line.find("tbhits"), std::string::npos) << line;
    const EngineRun run = runEngine(setPath(SyzygyFolder) + kqk + start);
    int withHits = 0, infoLines = 0;
    for (const std::string& line : linesOf(run.out)) {
        if (line.rfind("info depth", 0) != 0) continue;
        infoLines += 1;
        const size_t at = line.find(" hashfull ");
        ASSERT_NE(at, std::string::npos);
        const size_t hits = line.find(" tbhits ", at);
        ASSERT_EQ(hits, line.find(' ', at + 10)) << line;
        withHits += std::stoull(line.substr(hits + 8)) > 0;
    }
    EXPECT_EQ(infoLines, 10);
    EXPECT_EQ(withHits, 5);  // the endgame's; the start position has none
    for (const std::string& line : linesOf(runEngine(setPath(SyzygyFolder) + setPath("<empty>") + kqk).out))
        EXPECT_EQ(line.find("tbhits"), std::string::npos) << line;
    // SyzygyProbeLimit 0 uses no table.
    for (const std::string& line :
         linesOf(runEngine(setPath(SyzygyFolder) + "setoption name SyzygyProbeLimit value 0\n" + kqk).out))
        EXPECT_EQ(line.find("cp 15870"), std::string::npos) << line;
}

// A Chess960 position is probed once no castling right is left.
TEST(TablebaseProtocol, CastlingRightsKeepAPositionOutOfTheTables) {
    SKIP_WITHOUT_SYZYGY();
    const std::string chess960 = setPath(SyzygyFolder) + "setoption name UCI_Chess960 value true\n";
    Answer answer =
        answerOf(runEngine(chess960 + "position fen 6k1/8/8/8/8/8/8/1R2K3 w B - 0 1\ngo depth 4\n").out);
    EXPECT_FALSE(showsTableWin(answer.score, 1)) << answer.score;
    answer = answerOf(runEngine(chess960 + "position fen 6k1/8/8/8/8/8/8/1R2K3 w - - 0 1\ngo depth 4\n").out);
    EXPECT_TRUE(showsTableWin(answer.score, 1)) << answer.score;
}

// Several threads probe the same tables at once (clean under ThreadSanitizer).
TEST(TablebaseProtocol, ThreadsProbeTogether) {
    SKIP_WITHOUT_SYZYGY();
    loadTestTables();
    const char* fen = "B7/8/8/8/8/8/8/nKBk4 w - - 0 1";
    const EngineRun run = runEngine(setPath(SyzygyFolder) + "setoption name Threads value 4\nposition fen " +
                                    fen + "\ngo depth 12\n");
    EXPECT_EQ(run.err, "");
    const Answer answer = answerOf(run.out);
    int best = 0;
    EXPECT_EQ(rankOfMove(fen, answer.bestmove, true, best), best) << answer.bestmove;
    EXPECT_TRUE(showsTableWin(answer.score, 1)) << answer.score;
}

// KBNvK's longest win (Black to move, mated in 65 plies with the best
// defence), the engine playing both sides with the tables: White mates
// within the fifty-move rule, every White move keeping the win.
TEST(TablebaseProtocol, TheLongestKbnkWinIsMatedWithinTheRule) {
    SKIP_WITHOUT_SYZYGY();
    loadTestTables();
    EngineProcess engine;
    ASSERT_TRUE(engine.started());
    engine.send(setPath(SyzygyFolder));
    const std::string start = "8/8/8/6B1/8/8/4k3/1K5N b - - 0 1";
    Board board = boardFromFen(start.c_str());
    std::string moves;
    int plies = 0;
    while (!legalMoves(board).empty() && plies < 100) {
        engine.send("position fen " + start + (moves.empty() ? "" : " moves" + moves) + "\ngo depth 8\n");
        const std::optional<std::string> reply = engine.waitFor("bestmove ", int(30000 * DEADLINE_SCALE));
        ASSERT_TRUE(reply) << "no answer after" << moves;
        const std::string text = reply->substr(9, reply->find(' ', 9) - 9);
        const Move move = findMove(board, text);
        ASSERT_TRUE(isLegalMove(board, move)) << text << " after" << moves;
        if (board.turn == WHITE) {
            int best = 0;
            Board zeroed = board;
            zeroed.fiftyMoveRule = 0;  // the win is counted from here on
            EXPECT_EQ(rankOfMove(boardToFen(zeroed), text, false, best), best) << text << " after" << moves;
        }
        Undo undo;
        applyMove(board, move, undo);
        moves += " " + text;
        plies++;
    }
    EXPECT_TRUE(legalMoves(board).empty() && !isNotInCheck(board, board.turn)) << "no mate after" << moves;
    EXPECT_LE(plies, 100);
    EXPECT_EQ(board.fiftyMoveRule, plies);  // nothing was taken: the rule counted every ply
}

}  // namespace
