// Pawn structure scores and the pawn table that caches them.
#include <gtest/gtest.h>

#include <memory>

#include "eval_test_support.h"
#include "evaluate/pawns.h"

namespace {

struct PawnCase {
    const char* name;
    const char* fen;
    int whiteMg, whiteEg, blackMg, blackEg;
    Bitboard passed;
};

const PawnCase PawnCases[] = {
    // Eight connected pawns (14, 10) each side, and the h-pawn, visited last,
    // counts as isolated.
    {"start", START_FEN, 10, 0, 10, 0, 0},
    // a2 has nothing beside or behind it; b3 comes later: isolated, and
    // connected through a2.
    {"a2 b3", "4k3/8/8/8/8/1P6/P7/4K3 w - - 0 1", 2, -8, 0, 0, squares({"a2", "b3"})},
    // e2 isolated and stacked, e3 isolated.
    {"e2 e3", "4k3/8/8/8/8/4P3/4P3/4K3 w - - 0 1", -21, -39, 0, 0, squares({"e2", "e3"})},
    // Each isolated and backward on a file without enemy pawns.
    {"c3 d5", "4k3/8/8/3p4/8/2P5/8/4K3 w - - 0 1", -12, -20, -12, -20, 0},
    {"lone a2", "4k3/8/8/8/8/8/P7/4K3 w - - 0 1", -4, -10, 0, 0, squares({"a2"})},
    // c2 is backward with an enemy pawn on its file (b4 covers c3, c5 stands
    // on the c-file); black's b4 is connected through c5, and c5, visited
    // last, is isolated.
    {"backward on a closed file", "4k3/8/8/2p5/1p6/8/2P5/4K3 w - - 0 1", -5, -15, 6, 3, 0},
    // Black visits h6 before h7, so h6 is the one charged as stacked.
    {"black h6 h7", "4k3/7p/7p/8/8/8/8/4K3 w - - 0 1", 0, 0, -21, -39, squares({"h6", "h7"})},
};

// Shown by name where a case is listed or fails.
void PrintTo(const PawnCase& c, std::ostream* out) { *out << c.name; }

class PawnStructureCases : public ::testing::TestWithParam<PawnCase> {};

TEST_P(PawnStructureCases, ScoresEachColourAndFindsPassedPawns) {
    const PawnCase& c = GetParam();
    const Board board = boardFromFen(c.fen);
    int score[2][2];
    EXPECT_EQ(pawnStructureByColour(board, score), c.passed);
    EXPECT_EQ(score[WHITE][MG], c.whiteMg);
    EXPECT_EQ(score[WHITE][EG], c.whiteEg);
    EXPECT_EQ(score[BLACK][MG], c.blackMg);
    EXPECT_EQ(score[BLACK][EG], c.blackEg);

    auto table = std::make_unique<PawnTable>();
    const PawnEntry& entry = evaluatePawns(board, *table);
    EXPECT_EQ(entry.key, board.pawnHash);
    EXPECT_EQ(entry.passed, c.passed);
    EXPECT_EQ(entry.mg, c.whiteMg - c.blackMg);
    EXPECT_EQ(entry.eg, c.whiteEg - c.blackEg);
    EXPECT_EQ(&entry, &table->entries[board.pawnHash >> 48]);
}

INSTANTIATE_TEST_SUITE_P(Cases, PawnStructureCases, ::testing::ValuesIn(PawnCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

// A pawn on its last rank cannot be reached in play but can be written in a
// FEN; scoring it must stay on the board.
TEST(PawnStructure, PawnsOnTheEdgeRanksAreScoredSafely) {
    const Board board = boardFromFen("4k2P/8/8/8/8/8/8/p3K3 w - - 0 1");
    int score[2][2];
    EXPECT_EQ(pawnStructureByColour(board, score), squares({"h8", "a1"}));
    EXPECT_EQ(score[WHITE][MG], PawnIsolated[MG]);
    EXPECT_EQ(score[BLACK][MG], PawnIsolated[MG]);
}

// The table is observed through a marked entry: a hit returns the mark, a
// miss recomputes the entry.
TEST(PawnTable, SamePawnPlacementHitsUntilCleared) {
    const Board first = boardFromFen("4k3/pp6/8/8/8/8/PP6/4K3 w - - 0 1");
    // Same pawns, other pieces and side to move: same pawnHash.
    const Board second = boardFromFen("r3k3/pp6/8/8/8/8/PP6/R3K3 b - - 0 1");
    ASSERT_EQ(first.pawnHash, second.pawnHash);

    auto table = std::make_unique<PawnTable>();
    PawnEntry& slot = table->entries[first.pawnHash >> 48];
    const int computedMg = evaluatePawns(first, *table).mg;
    EXPECT_EQ(slot.key, first.pawnHash);

    slot.mg = 12345;
    EXPECT_EQ(evaluatePawns(second, *table).mg, 12345) << "second evaluation should hit";

    auto fresh = std::make_unique<PawnTable>();
    EXPECT_EQ(evaluatePawns(second, *fresh).mg, computedMg) << "a fresh table misses";

    clearPawnTable(*table);
    EXPECT_EQ(slot.key, 0u);
    EXPECT_EQ(evaluatePawns(second, *table).mg, computedMg) << "a cleared table misses";
}

// A slot holding another placement is replaced by the new one.
TEST(PawnTable, MissReplacesTheSlot) {
    const Board board = boardFromFen("4k3/pp6/8/8/8/8/PP6/4K3 w - - 0 1");
    auto table = std::make_unique<PawnTable>();
    PawnEntry& slot = table->entries[board.pawnHash >> 48];
    slot = PawnEntry{board.pawnHash ^ 1, ~0ull, 999, 999};
    const PawnEntry& entry = evaluatePawns(board, *table);
    EXPECT_EQ(entry.key, board.pawnHash);
    EXPECT_EQ(entry.passed, 0u);
    EXPECT_EQ(entry.mg, 0);
    EXPECT_EQ(entry.eg, 0);
}

// Without pawns the key is 0 and a cleared table already holds the right
// answer at index 0.
TEST(PawnTable, NoPawnsReadsTheZeroEntry) {
    const Board board = boardFromFen("4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
    ASSERT_EQ(board.pawnHash, 0u);
    auto table = std::make_unique<PawnTable>();
    const PawnEntry& entry = evaluatePawns(board, *table);
    EXPECT_EQ(&entry, &table->entries[0]);
    EXPECT_EQ(entry.mg, 0);
    EXPECT_EQ(entry.eg, 0);
    EXPECT_EQ(entry.passed, 0u);
}

}  // namespace
