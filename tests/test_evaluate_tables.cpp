// The piece-square tables built at start-up and the evaluation masks.
#include <gtest/gtest.h>

#include "eval_test_support.h"

namespace {

// SetUpTestSuite is static and runs once, before the first test of the suite. The tests below only
// read the tables, so they can share one initialisation and run in any order.
class EvalTables : public ::testing::Test {
   protected:
    static void SetUpTestSuite() { initializeTestTables(); }
};

// Each cell holds material and placement bonus as one sum, so a change to either moves these
// literals. Black cells carry the opposite sign: a knight on g1 gives 287, its mirror image on g8
// gives -287. The pawn on a8 shows that ranks a pawn cannot normally stand on have filled cells
// too.
TEST_F(EvalTables, PieceSquareCellsIncludeMaterial) {
    struct Case {
        int code;
        const char* square;
        int mg, eg;
    };
    const Case cases[] = {
        {makePiece(KNIGHT, WHITE), "g1", 287, 258}, {makePiece(KNIGHT, BLACK), "g8", -287, -258},
        {makePiece(KING, WHITE), "g1", 161, 43},    {makePiece(KING, BLACK), "g8", -161, -43},
        {makePiece(QUEEN, WHITE), "d1", 826, 837},  {makePiece(ROOK, WHITE), "a1", 432, 462},
        {makePiece(BISHOP, WHITE), "c1", 300, 287}, {makePiece(PAWN, WHITE), "e2", 83, 90},
        {makePiece(PAWN, WHITE), "e4", 90, 79},     {makePiece(PAWN, BLACK), "e7", -83, -90},
        {makePiece(PAWN, WHITE), "a8", 70, 93},     {makePiece(KNIGHT, WHITE), "a8", 186, 250},
    };
    for (const Case& c : cases) {
        // The trace names the square only. g1, g8 and a8 each occur with two pieces, and there the
        // expected value tells them apart.
        SCOPED_TRACE(c.square);
        EXPECT_EQ(PSQTMidgame[c.code][squareNamed(c.square)], c.mg);
        EXPECT_EQ(PSQTEndgame[c.code][squareNamed(c.square)], c.eg);
    }
}

TEST_F(EvalTables, BlackRowsMirrorWhiteRowsNegated) {
    for (int type = PAWN; type <= KING; type++)
        for (int s = 0; s < 64; s++) {
            // s ^ 56 flips the three rank bits and keeps the file: g1 is 6, and 6 ^ 56 = 62 is g8.
            // The s ^ 7 further down flips the file instead.
            EXPECT_EQ(PSQTMidgame[makePiece(type, BLACK)][s ^ 56], -PSQTMidgame[makePiece(type, WHITE)][s]);
            EXPECT_EQ(PSQTEndgame[makePiece(type, BLACK)][s ^ 56], -PSQTEndgame[makePiece(type, WHITE)][s]);
            // Left-right symmetric as well: the half-board tables fold the files.
            EXPECT_EQ(PSQTMidgame[makePiece(type, WHITE)][s ^ 7], PSQTMidgame[makePiece(type, WHITE)][s]);
        }
}

TEST_F(EvalTables, RowsOfNonPieceCodesAreZero) {
    for (int code = 0; code < 32; code++) {
        // Only a code with both a real colour and a real type is skipped; failing either test is
        // enough to demand a row of zeros.
        if (pieceColour(code) < 2 && pieceType(code) <= KING) continue;
        for (int s = 0; s < 64; s++) {
            EXPECT_EQ(PSQTMidgame[code][s], 0) << code;
            EXPECT_EQ(PSQTEndgame[code][s], 0) << code;
        }
    }
}

TEST_F(EvalTables, PieceValuesByType) {
    // The order must follow the numbering of the piece types, since the loop indexes this array
    // and PieceValues with the same type.
    const int* named[6] = {PawnValue, KnightValue, BishopValue, RookValue, QueenValue, KingValue};
    for (int type = PAWN; type <= KING; type++) {
        EXPECT_EQ(PieceValues[type][MG], named[type][MG]);
        EXPECT_EQ(PieceValues[type][EG], named[type][EG]);
    }
    for (int type : {6, 7}) {
        EXPECT_EQ(PieceValues[type][MG], 0);
        EXPECT_EQ(PieceValues[type][EG], 0);
    }
    // Ties the zero rows to their use: an empty square has type 6, so looking up its value yields
    // 0 without a special case.
    EXPECT_EQ(pieceType(EMPTY), 6);
}

TEST_F(EvalTables, RelativeSquare32) {
    struct Case {
        int colour;
        const char* square;
        int cell;
    };
    // A cell is 4 times the rank as seen by the colour, plus the distance to the nearer side edge.
    // White's f7 gives 4 * 6 + 2 = 26, and b6 for black is on its third rank, so 4 * 2 + 1 = 9.
    const Case cases[] = {
        {WHITE, "h1", 0},  {WHITE, "e1", 3}, {BLACK, "e8", 3}, {BLACK, "a1", 28},
        {WHITE, "d8", 31}, {WHITE, "b3", 9}, {BLACK, "b6", 9}, {WHITE, "f7", 26},
    };
    for (const Case& c : cases)
        EXPECT_EQ(relativeSquare32(c.colour, squareNamed(c.square)), c.cell) << c.square;
    for (int s = 0; s < 64; s++) EXPECT_EQ(SQInv[s], s ^ 56);
}

TEST_F(EvalTables, FileAndRankBitboards) {
    for (int i = 0; i < 8; i++) {
        EXPECT_EQ(Ranks[i], 0xFFull << (8 * i));
        EXPECT_EQ(Files[i], 0x0101010101010101ull << i);
    }
}

TEST_F(EvalTables, PawnStructureMasks) {
    // The mask covers the neighbouring files over their whole length, whatever the pawn's rank. On
    // the a-file and h-file just one neighbour remains, with no wrap to the other edge.
    EXPECT_EQ(IsolatedPawnMasks[squareNamed("a2")], 0x0202020202020202ull);
    EXPECT_EQ(IsolatedPawnMasks[squareNamed("h7")], 0x4040404040404040ull);
    EXPECT_EQ(IsolatedPawnMasks[squareNamed("e4")], 0x2828282828282828ull);

    const Bitboard dToF = Files[3] | Files[4] | Files[5];
    EXPECT_EQ(PassedPawnMasks[WHITE][squareNamed("e2")], dToF & ~(RANK_1 | RANK_2));
    EXPECT_EQ(PassedPawnMasks[BLACK][squareNamed("e7")], dToF & ~(RANK_8 | RANK_7));
    EXPECT_EQ(PassedPawnMasks[WHITE][squareNamed("a6")], squares({"a7", "a8", "b7", "b8"}));
    EXPECT_EQ(PassedPawnMasks[WHITE][squareNamed("e8")], 0u);
    EXPECT_EQ(PassedPawnMasks[BLACK][squareNamed("e1")], 0u);

    // Unlike the passed-pawn mask, this one leaves out the square's own file: it holds the squares
    // from which enemy pawns could come to attack d5.
    EXPECT_EQ(OutpostSquareMasks[WHITE][squareNamed("d5")], squares({"c6", "c7", "c8", "e6", "e7", "e8"}));
    EXPECT_EQ(OutpostSquareMasks[BLACK][squareNamed("h4")], squares({"g3", "g2", "g1"}));
    // White's constant fills bytes 3 to 5, ranks 4 to 6; black's fills bytes 2 to 4, ranks 3 to 5,
    // the same ranks from its side.
    EXPECT_EQ(OutpostRanks[WHITE], 0x0000FFFFFF000000ull);
    EXPECT_EQ(OutpostRanks[BLACK], 0x000000FFFFFF0000ull);

    EXPECT_EQ(PawnConnectedMasks[WHITE][squareNamed("e4")], squares({"d4", "f4", "d3", "f3"}));
    EXPECT_EQ(PawnConnectedMasks[BLACK][squareNamed("e4")], squares({"d4", "f4", "d5", "f5"}));
    EXPECT_EQ(PawnConnectedMasks[BLACK][squareNamed("a5")], squares({"b5", "b6"}));
    EXPECT_EQ(PawnConnectedMasks[WHITE][squareNamed("h2")], squares({"g2", "g1"}));
    for (int c = WHITE; c <= BLACK; c++) {
        EXPECT_EQ(PawnConnectedMasks[c][squareNamed("e1")], 0u);
        EXPECT_EQ(PawnConnectedMasks[c][squareNamed("e8")], 0u);
    }
}

}  // namespace
