// Making and unmaking moves: every field restored, incremental keys and sums
// equal to a fresh computation, rights and counters.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "movegen/legality.h"
#include "test_support.h"

namespace {

// Between them these positions offer castling on both wings, an en-passant capture (e5xf6 in the
// last) and a promotion with capture (d7xc8 in the fifth), the moves that touch more than two
// squares or change the piece.
const char* const Positions[] = {
    START_FEN,
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
};

// Compares the incrementally updated keys and sums with values computed from the placement alone,
// so an update that was missed or applied twice shows up at the move where it happens. A failed
// ASSERT leaves only this helper; the calling test goes on.
void expectKeysFromScratch(const Board& board, const std::string& context) {
    uint64_t hash, pawnHash;
    int midgame, endgame;
    computeBoardKeys(board, hash, pawnHash, midgame, endgame);
    ASSERT_EQ(board.hash, hash) << context;
    ASSERT_EQ(board.pawnHash, pawnHash) << context;
    ASSERT_EQ(board.midgame, midgame) << context;
    ASSERT_EQ(board.endgame, endgame) << context;
    // The FEN reader, given the same position, arrives at the same record.
    Board fresh = boardFromFen(boardToFen(board).c_str());
    ASSERT_TRUE(samePosition(fresh, board, false)) << context;
}

// Plays the moves in order, so the texts must alternate between the sides. The single Undo is
// overwritten by each move because nothing is taken back here.
Board afterMoves(const char* fen, std::initializer_list<const char*> moves) {
    Board board = boardFromFen(fen);
    Undo undo;
    for (const char* text : moves) {
        Move move = findMove(board, text);
        // EXPECT rather than ASSERT, since ASSERT needs a function that returns void.
        EXPECT_NE(move, NONE_MOVE) << text;
        applyMove(board, move, undo);
    }
    return board;
}

}  // namespace

TEST(MakeUnmake, EveryMoveRestoresEveryField) {
    for (const char* fen : Positions) {
        Board board = boardFromFen(fen);
        board.keyHistory[0] = 0x1234;  // an entry below numMoves must survive
        board.numMoves = 1;
        Move moves[MAX_MOVES];
        int count = 0;
        // The list may include moves that leave the own king attacked. They are made and unmade
        // too, since a caller can discover this only after making the move.
        genAllMoves(board, moves, count);
        for (int i = 0; i < count; i++) {
            const Board before = board;
            Undo undo;
            applyMove(board, moves[i], undo);
            // The hash from before the move is stored at the old numMoves, here 1, behind the
            // entry that was already there.
            EXPECT_EQ(board.keyHistory[1], before.hash);
            revertMove(board, moves[i], undo);
            // ASSERT, because the same board serves the next move: continuing from one that was
            // not restored would make all later results meaningless.
            ASSERT_TRUE(samePosition(board, before)) << fen << " move " << moves[i];
        }
        const Board before = board;
        Undo undo;
        applyNullMove(board, undo);
        // A null move stores the marker in place of a position hash.
        EXPECT_EQ(board.keyHistory[1], NULL_MOVE);
        revertNullMove(board, undo);
        EXPECT_TRUE(samePosition(board, before)) << fen << " null move";
    }
}

// Here moves follow one another without being taken back, so an error in a key would carry on
// through the game; checking at each ply, with a fixed seed, points to the move that caused it.
TEST(MakeUnmake, RandomGamesKeepKeysAndSumsExact) {
    std::mt19937 random(20261222);
    for (const char* fen : Positions)
        playRandomGames(fen, 20, 120, random, [&](const Board& board, int ply) {
            expectKeysFromScratch(board, std::string(fen) + " ply " + std::to_string(ply));
        });
}

TEST(MakeUnmake, EnPassantSquareFollowsTheCaptureRule) {
    Board plain = afterMoves(START_FEN, {"e2e4"});
    // No black pawn can capture on e3, so no square is recorded and the hash equals that of the
    // same position read without one.
    EXPECT_EQ(plain.epSquare, -1);
    EXPECT_EQ(plain.hash, boardFromFen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1").hash);

    Board capture = afterMoves("rnbqkbnr/ppp1pppp/8/8/3p4/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", {"e2e4"});
    // With a black pawn on d4 the capture is possible: 20 is e3, and the hash differs from the
    // plain position by the key of the e-file (4) alone.
    EXPECT_EQ(capture.epSquare, 20);
    Board without = boardFromFen("rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1");
    EXPECT_EQ(capture.hash, without.hash ^ enpassKey(4));
}

TEST(MakeUnmake, CastlingRights) {
    const char* fen = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 5 10";
    Board castled = afterMoves(fen, {"e1g1"});
    EXPECT_EQ(castled.castleRights, BLACK_KING_SIDE | BLACK_QUEEN_SIDE);
    EXPECT_EQ(castled.squares[squareNamed("g1")], makePiece(KING, WHITE));
    EXPECT_EQ(castled.squares[squareNamed("f1")], makePiece(ROOK, WHITE));
    EXPECT_EQ(castled.squares[squareNamed("h1")], EMPTY);
    EXPECT_EQ(castled.fiftyMoveRule, 6);  // castling is no reset

    EXPECT_EQ(afterMoves(fen, {"h1h5"}).castleRights, ALL_CASTLING_RIGHTS & ~WHITE_KING_SIDE);
    // One move can cost both sides a right: the rook leaves a1 and captures the one on a8.
    EXPECT_EQ(afterMoves(fen, {"a1a8"}).castleRights,
              ALL_CASTLING_RIGHTS & ~WHITE_QUEEN_SIDE & ~BLACK_QUEEN_SIDE);

    // The king's step to e2 gives up both white rights and black's castling both of its own, which
    // leaves 0.
    Board longCastle = afterMoves(fen, {"e1e2", "e8c8"});
    EXPECT_EQ(longCastle.squares[squareNamed("c8")], makePiece(KING, BLACK));
    EXPECT_EQ(longCastle.squares[squareNamed("d8")], makePiece(ROOK, BLACK));
    EXPECT_EQ(longCastle.castleRights, 0);
}

TEST(MakeUnmake, CastlingTable) {
    // The mask of every square: 15 but on the kings' and rooks' home squares.
    for (int sq = 0; sq < 64; sq++) {
        // A mask clears the rights that depend on its square, so combining the masks of both ends
        // of a move with AND gives what survives: for a1a8, 13 & 7 = 5, the two kingside rights.
        const int expected = sq == 0    ? 13
                             : sq == 4  ? 12
                             : sq == 7  ? 14
                             : sq == 56 ? 7
                             : sq == 60 ? 3
                             : sq == 63 ? 11
                                        : 15;
        EXPECT_EQ(StandardCastling.mask[sq], expected) << sq;
    }
    // The moves are written as numbers so that makeMove is checked against fixed words and not
    // against itself.
    struct {
        Move move;
        int right;
        const char* rookFrom;
        const char* rookTo;
    } cases[] = {
        {0x1184, WHITE_KING_SIDE, "h1", "f1"},
        {0x1084, WHITE_QUEEN_SIDE, "a1", "d1"},
        {0x1FBC, BLACK_KING_SIDE, "h8", "f8"},
        {0x1EBC, BLACK_QUEEN_SIDE, "a8", "d8"},
    };
    for (const auto& c : cases) {
        // The destination is enough to find the entry, since the four castlings end on four
        // different squares.
        const Castling& castling = StandardCastling.castlings[castlingIndexTo(moveTo(c.move))];
        EXPECT_EQ(castling.right, c.right);
        EXPECT_EQ(makeMove(castling.kingFrom, castling.kingTo, CASTLE_MOVE), c.move);
        EXPECT_EQ(castling.rookFrom, squareNamed(c.rookFrom));
        EXPECT_EQ(castling.rookTo, squareNamed(c.rookTo));
    }
}

TEST(MakeUnmake, CountersOfCapturesAndPromotions) {
    // The counter starts at 7 in each position. A capture or any pawn move, promotion included,
    // sets it to 0, while the king move raises it to 8.
    EXPECT_EQ(afterMoves("4k3/8/8/3pP3/8/8/8/4K3 w - d6 7 40", {"e5d6"}).fiftyMoveRule, 0);
    EXPECT_EQ(afterMoves("4k3/1P6/8/8/8/8/8/4K3 w - - 7 40", {"b7b8n"}).fiftyMoveRule, 0);
    EXPECT_EQ(afterMoves("4k3/1P6/8/8/8/8/8/4K3 w - - 7 40", {"e1d1"}).fiftyMoveRule, 8);
    Board promoted = afterMoves("r3k3/1P6/8/8/8/8/8/4K3 w q - 7 40", {"b7a8q"});
    EXPECT_EQ(promoted.squares[squareNamed("a8")], makePiece(QUEEN, WHITE));
    EXPECT_EQ(promoted.castleRights, 0);  // the captured rook takes its right along
}

TEST(MoveText, LongAlgebraic) {
    // Five characters for the longest text, a promotion, and one for the terminator.
    char text[6];
    struct {
        Move move;
        const char* text;
    } cases[] = {
        {Move(makeMove(squareNamed("e7"), squareNamed("e8"), PROMOTION_MOVE) | PROMOTE_TO_QUEEN), "e7e8q"},
        {Move(makeMove(squareNamed("a2"), squareNamed("a1"), PROMOTION_MOVE) | PROMOTE_TO_KNIGHT), "a2a1n"},
        {makeMove(60, 58, CASTLE_MOVE), "e8c8"},
        {NONE_MOVE, "a1a1"},
    };
    for (const auto& c : cases) {
        moveToString(c.move, text, StandardCastling);
        EXPECT_STREQ(text, c.text);
    }
    // The origin takes the low six bits, the destination the next six, and the castling type adds
    // 0x1000: 4 + 6 * 64 = 0x184, giving 0x1184.
    EXPECT_EQ(makeMove(4, 6, CASTLE_MOVE), 0x1184);
    EXPECT_EQ(makeMove(60, 58, CASTLE_MOVE), 0x1EBC);
}
