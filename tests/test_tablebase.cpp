// The table wrapper: which files count as tables, loading (again and again,
// and back to none), the win/draw/loss probes and the root ranking.
#include <gtest/gtest.h>
#include <malloc.h>

#include <map>
#include <random>

#include "tablebase/probe.h"
#include "tablebase/tablebase.h"
#include "tablebase_support.h"
#include "test_support.h"

namespace {

TEST(Tablebase, TableFileNames) {
    struct {
        const char* name;
        bool table;
    } cases[] = {
        {"KQvK.rtbw", true},   {"KBBvKN.rtbz", true},     {"KRPPvKRP.rtbw", true}, {"KvK.rtbw", true},
        {"KQvK.rtbm", false},  {"KQvK.rtbw.part", false}, {"kqvk.rtbw", false},    {"QKvK.rtbw", false},
        {"KQKvK.rtbw", false}, {"KQvKX.rtbw", false},     {"KQK.rtbw", false},     {"KQRBNPvKQ.rtbw", false},
        {".rtbw", false},      {"KvKv.rtbw", false},      {"vK.rtbw", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isTableFileName(c.name), c.table) << c.name;
}

TEST(Tablebase, PathFolders) {
    using Folders = std::vector<std::string>;
    EXPECT_EQ(tablebaseFolders(""), Folders{});
    EXPECT_EQ(tablebaseFolders(":::"), Folders{});
    EXPECT_EQ(tablebaseFolders("/a"), Folders{"/a"});
    EXPECT_EQ(tablebaseFolders("/a::b c:/d/"), (Folders{"/a", "b c", "/d/"}));
}

TEST(Tablebase, LoadingSaysWhatItFoundAndCanBeRepeated) {
    SKIP_WITHOUT_SYZYGY();
    const Board kqk = boardFromFen("8/8/8/8/4k3/8/1Q6/K7 b - - 0 1");
    for (int round = 0; round < 3; round++) {
        TablebaseLoad load = loadTestTables(SyzygyFolder);
        EXPECT_EQ(load.files, 72);
        EXPECT_EQ(load.largest, 5);
        EXPECT_EQ(tablebasePieces(), 5);
        EXPECT_EQ(probeWdl(kqk), WDL_LOSS);

        load = loadTestTables("/no/such/folder:" + SyzygyFolder + "/stats");
        EXPECT_EQ(load.largest, 0);
        EXPECT_EQ(load.missing, std::vector<std::string>{"/no/such/folder"});
        EXPECT_EQ(load.empty, std::vector<std::string>{SyzygyFolder + "/stats"});
        EXPECT_EQ(tablebasePieces(), 0);

        load = loadTestTables(SyzygyFolder + ":/no/such/folder");
        EXPECT_EQ(load.largest, 5);
        EXPECT_EQ(probeWdl(kqk), WDL_LOSS);

        for (const char* none : {"<empty>", "", ":"}) {
            load = loadTestTables(none);
            EXPECT_EQ(load.largest, 0) << none;
            EXPECT_EQ(tablebasePieces(), 0) << none;
        }
    }
}

// Verdicts from the side to move's view, the longest wins of stats/ among
// them.
TEST(Tablebase, WinDrawLossProbes) {
    SKIP_WITHOUT_SYZYGY();
    loadTestTables(SyzygyFolder);
    struct {
        const char* fen;
        int wdl;
    } cases[] = {
        {"8/8/8/8/4k3/8/1Q6/K7 b - - 0 1", WDL_LOSS},
        {"8/8/8/8/4k3/8/1Q6/K7 w - - 0 1", WDL_WIN},
        {"8/8/8/8/4k3/8/1B6/K7 w - - 0 1", WDL_DRAW},
        {"8/8/2k5/1r6/8/8/8/2KQ4 b - - 0 1", WDL_LOSS},
        {"8/8/8/8/8/8/pk2K3/6B1 b - - 0 1", WDL_WIN},
        {"B7/8/8/8/8/8/8/nKBk4 b - - 0 1", WDL_LOSS},
        {"8/8/8/1B6/8/8/8/1KBk2n1 b - - 0 1", WDL_BLESSED_LOSS},
        // Six pieces: no table.
        {"8/8/8/8/4k3/8/1QQQ2P1/K7 b - - 0 1", WDL_NONE},
    };
    for (const auto& c : cases) EXPECT_EQ(probeWdl(boardFromFen(c.fen)), c.wdl) << c.fen;
}

// A verdict is the best of the verdicts after one move, on random positions
// of three and four pieces (where no win is cursed), en-passant captures
// among them: the board reaches the prober whole.
TEST(Tablebase, ProbesAgreeWithOnePlyOfPlay) {
    SKIP_WITHOUT_SYZYGY();
    loadTestTables(SyzygyFolder);
    std::mt19937 random(2025);
    const char* starts[] = {"8/1p6/8/2P5/8/8/8/K1k5 b - - 0 1", "8/8/2k5/1r6/8/8/8/2KQ4 b - - 0 1",
                            "8/5p2/8/6P1/8/2k5/8/K7 b - - 0 1", "8/8/8/8/8/8/pk2K3/6B1 b - - 0 1"};
    int checked = 0, enPassant = 0;
    for (const char* fen : starts)
        playRandomGames(fen, 25, 40, random, [&](const Board& position, int) {
            Board board = position;
            board.fiftyMoveRule = 0;
            const std::vector<Move> moves = legalMoves(board);
            if (moves.empty() || countSetBits(board.colours[WHITE] | board.colours[BLACK]) > 4) return;
            int best = WDL_LOSS;
            for (const Move move : moves) {
                Undo undo;
                applyMove(board, move, undo);
                const int fifty = board.fiftyMoveRule;
                board.fiftyMoveRule = 0;
                const int child = probeWdl(board);
                board.fiftyMoveRule = fifty;
                revertMove(board, move, undo);
                ASSERT_NE(child, WDL_NONE);
                best = std::max(best, WDL_WIN - child);
            }
            EXPECT_EQ(probeWdl(board), best) << boardToFen(board);
            checked += 1;
            enPassant += board.epSquare >= 0;
        });
    EXPECT_GT(checked, 1000);
    EXPECT_GT(enPassant, 0);
}

// Every table is set up when it is loaded, so that the search's probes only
// read: thousands of probes of random positions allocate nothing.
TEST(Tablebase, ProbesAfterLoadingAllocateNothing) {
    SKIP_WITHOUT_SYZYGY();
#ifdef TOBRENNE_SANITIZED
    GTEST_SKIP() << "the sanitizers' allocator is not glibc's";
#endif
    loadTestTables(SyzygyFolder);
    std::mt19937 random(25);
    const char* starts[] = {"8/8/8/1B6/8/8/8/1KBk2n1 b - - 0 1", "8/8/8/8/1pP5/8/8/K1k5 b - c3 0 1",
                            "8/8/2k5/1r6/8/8/8/2KQ4 b - - 0 1", "8/7k/1p6/1P6/7K/8/8/8 w - - 0 1"};
    std::vector<Board> boards;
    for (const char* fen : starts)
        playRandomGames(fen, 20, 60, random, [&](const Board& board, int) { boards.push_back(board); });
    for (Board& board : boards) board.fiftyMoveRule = 0;
    int found = 0;
    const size_t before = mallinfo2().uordblks;
    for (const Board& board : boards) found += probeWdl(board) != WDL_NONE;
    EXPECT_EQ(mallinfo2().uordblks, before);
    EXPECT_EQ(found, int(boards.size()));
}

TEST(Tablebase, RootRanking) {
    SKIP_WITHOUT_SYZYGY();
    loadTestTables(SyzygyFolder);
    auto ranks = [](const char* fen, bool rule50) {
        const Board board = boardFromFen(fen);
        const std::vector<Move> moves = legalMoves(board);
        std::vector<int> ranks(moves.size());
        std::map<std::string, int> byMove;
        if (!rankRootMoves(board, rule50, false, moves.data(), int(moves.size()), ranks.data()))
            return byMove;
        for (size_t i = 0; i < moves.size(); i++) byMove[moveTexts(&moves[i], 1)[0]] = ranks[i];
        return byMove;
    };
    // KBNvK, White to move: the king's moves and most bishop moves win, the
    // moves that give a piece away draw.
    std::map<std::string, int> kbnk = ranks("8/8/8/6B1/8/8/4k3/1K5N w - - 0 1", true);
    ASSERT_EQ(kbnk.size(), 16u);
    EXPECT_EQ(kbnk["b1c2"], WIN_RANK);
    EXPECT_EQ(kbnk["g5d2"], 0);
    EXPECT_EQ(kbnk["h1f2"], 0);
    EXPECT_EQ(rankVerdict(kbnk["b1c2"], true), WDL_WIN);
    // With 60 half-moves gone the mate (65 plies) comes after the rule:
    // no move wins within it any more, and the nearer win ranks higher.
    std::map<std::string, int> late = ranks("8/8/8/6B1/8/8/4k3/1K5N w - - 60 1", true);
    EXPECT_GT(late["b1c2"], 0);
    EXPECT_LT(late["b1c2"], RULE_WIN_RANK);
    EXPECT_EQ(rankVerdict(late["b1c2"], true), WDL_CURSED_WIN);
    EXPECT_EQ(late["g5d2"], 0);
    // Black, lost: every move loses, the longest defence ranks highest.
    std::map<std::string, int> lost = ranks("8/8/8/6B1/8/8/4k3/1K5N b - - 0 1", true);
    ASSERT_EQ(lost.size(), 5u);
    for (const auto& [move, rank] : lost) EXPECT_LT(rank, 0) << move;
    EXPECT_EQ(rankVerdict(lost["e2d1"], true), WDL_LOSS);
    // Castling rights keep a position out of the tables.
    EXPECT_TRUE(ranks("4k3/8/8/8/8/8/8/4K2R w K - 0 1", true).empty());
    // Verdicts of the ranks, with and without the fifty-move rule.
    EXPECT_EQ(rankVerdict(WIN_RANK, true), WDL_WIN);
    EXPECT_EQ(rankVerdict(RULE_WIN_RANK - 1, true), WDL_CURSED_WIN);
    EXPECT_EQ(rankVerdict(RULE_WIN_RANK - 1, false), WDL_WIN);
    EXPECT_EQ(rankVerdict(1, false), WDL_WIN);
    EXPECT_EQ(rankVerdict(0, false), WDL_DRAW);
    EXPECT_EQ(rankVerdict(-1, true), WDL_BLESSED_LOSS);
    EXPECT_EQ(rankVerdict(-1, false), WDL_LOSS);
    EXPECT_EQ(rankVerdict(-WIN_RANK, true), WDL_LOSS);
}

}  // namespace
