// Zobrist keys, the FEN reader and writer, and refusing unusable positions.
#include <gtest/gtest.h>

#include <cstring>

#include "board/castling.h"
#include "movegen/legality.h"
#include "movegen/position_check.h"
#include "test_support.h"

// The literals pin the key values themselves, so a change in the order of the draws fails here
// first. The castling rows also show how a set of rights is keyed: castleKey(15) equals the keys
// of 1, 2, 4 and 8 XORed together, and castleKey(0) is the empty XOR, 0.
TEST(ZobristKeys, DrawnInTheirFixedOrder) {
    // The rows below copy the key values while the array is being built, so the tables have to be
    // set up before it.
    initializeTestTables();
    struct {
        uint64_t key, expected;
    } cases[] = {
        {ZorbistKeys[0][0], 0x083610FB1CD7C6A5ull},  // first three draws
        {ZorbistKeys[1][0], 0xA37F944BE9DFC323ull},
        {ZorbistKeys[0][1], 0xF6ABBE2515A93CBBull},
        {enpassKey(0), 0x7D56D658294A9988ull},
        {enpassKey(7), 0x586CDAC18FC14DF7ull},
        {castleKey(1), 0x67E85E44A0C80F99ull},
        {castleKey(2), 0x8CB3B4973DD5D7FEull},
        {castleKey(4), 0xE2A7AD2F6A9172B4ull},
        {castleKey(8), 0x5E4FCB4DCEE585C3ull},
        {castleKey(15), 0x57B38CB139692F10ull},
        {sideKey(), 0x4416F6191E3975A5ull},
        {castleKey(0), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.key, c.expected);
    // A zero key leaves a hash as it was when XORed in or out, so EMPTY squares and index 4 of
    // PawnKeys have no effect on one. For index 1 both tables must hold the same key on each
    // square.
    for (int sq = 0; sq < 64; sq++) {
        EXPECT_EQ(ZorbistKeys[EMPTY][sq], 0u);
        EXPECT_EQ(PawnKeys[4][sq], 0u);
        EXPECT_EQ(PawnKeys[1][sq], ZorbistKeys[1][sq]);
    }
}

TEST(BoardSetup, StartPosition) {
    Board board = boardFromFen(START_FEN);
    // Both hashes are built from the fixed keys, so they move when a key changes or when something
    // else goes into a hash.
    EXPECT_EQ(board.hash, 0x99024BCF65A1E9B3ull);
    EXPECT_EQ(board.pawnHash, 0xBE027E5767BFBC7Aull);
    EXPECT_EQ(board.turn, WHITE);
    // One bit for each right: K is 1, Q is 2, k is 4 and q is 8, together 15.
    EXPECT_EQ(board.castleRights, 15);
    // No en-passant square is -1, because 0 is a real square, a1.
    EXPECT_EQ(board.epSquare, -1);
    EXPECT_EQ(board.fiftyMoveRule, 0);
    EXPECT_EQ(board.numMoves, 0);
    EXPECT_EQ(board.midgame, 0);
    EXPECT_EQ(board.endgame, 0);
    // Squares count from a1 = 0 along each rank, so White's two ranks are bits 0 to 15.
    EXPECT_EQ(board.colours[WHITE], 0xFFFFull);
    // A square is rank * 8 + file, both from 0: e1 is 0 * 8 + 4 = 4 and e8 is 7 * 8 + 4 = 60.
    EXPECT_EQ(board.pieces[KING], squareBit(4) | squareBit(60));
}

// Kings and rooks stand at home in the shared placement, so no right is lost to the position and
// the expected value depends on the text alone. Letters may come in any order or twice, as they
// only set bits: "Kq" gives 1 + 8 = 9. A clock field that is missing or "-" reads as 0, and one
// too large stops at 1000000000 instead of overflowing.
TEST(BoardSetup, FieldReading) {
    const char* placement = "r3k2r/8/8/8/8/8/8/R3K2R";
    struct {
        // Starts with the blank that separates it from the placement.
        const char* rest;
        int castle, clock;
    } cases[] = {
        {" w KQkq - 0 1", 15, 0},
        {" w qkQK - 0 1", 15, 0},
        {" w KKQkq - 0 1", 15, 0},
        {" w - - 0 1", 0, 0},
        {" w Kq - 0 1", 9, 0},
        {" w - - 12 40", 0, 12},
        {" w - - 7 40", 0, 7},
        {" w - - - 40", 0, 0},
        {" w - - 100 80", 0, 100},
        {" w - - 1000000 80", 0, 1000000},
        {" w - - 0999999999999999999999 1", 0, 1000000000},  // saturates
        {" w KQ - 33", 3, 33},
        {" w KQ -", 3, 0},
        {" w", 0, 0},
        {" w - - 5 9 moves e1g1", 0, 5},
        {" w KQkq -", 15, 0},
    };
    for (const auto& c : cases) {
        std::string fen = std::string(placement) + c.rest;
        Board board = boardFromFen(fen.c_str());
        EXPECT_EQ(board.castleRights, c.castle) << fen;
        EXPECT_EQ(board.fiftyMoveRule, c.clock) << fen;
    }
}

// Ranks are counted from the top of the text, so the empty second group of "4k3//8" is rank 7.
// Digits next to each other simply add up: "44K3" describes 4 + 4 + 1 + 3 = 12 squares. A slash
// after the eighth rank already opens a ninth, and a second blank after the placement makes the
// side to move an empty field.
TEST(BoardSetup, TextThatIsNotAFenIsRefusedAndLeavesTheBoard) {
    struct {
        const char* text;
        // Compared as a whole, so rewording a message in the reader means changing it here too.
        const char* fault;
    } cases[] = {
        {"4k3/8/8/8 w - - 0 1", "the placement field describes 4 ranks, not 8"},
        {"4k3 w - - 0 1", "the placement field describes 1 rank, not 8"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNRR w KQkq - 0 1",
         "rank 1 of the placement field describes 9 squares, not 8"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPP/RNBQKBNR w KQkq - 0 1",
         "rank 2 of the placement field describes 7 squares, not 8"},
        {"4k3/8/8/8/8/8/8/4K3/8 w - - 0 1", "the placement field describes more than 8 ranks"},
        {"4k3/8/8/8/8/8/8/4K3/ w - - 0 1", "the placement field describes more than 8 ranks"},
        {"4k3//8/8/8/8/8/4K3 w - - 0 1", "rank 7 of the placement field describes 0 squares, not 8"},
        {"4k3/8/8/8/8/8/8/44K3 w - - 0 1", "rank 1 of the placement field describes 12 squares, not 8"},
        {"4k3/8/8/8/8/8/8/K7x w - - 0 1",
         "the placement field holds 'x', which is neither a piece letter nor a digit 1-8"},
        {"4k3/8/8/8/8/8/8/4K2\\ w - - 0 1",
         "the placement field holds '\\', which is neither a piece letter nor a digit 1-8"},
        {"4k3\\8\\8\\8\\8\\8\\8\\4K3 w - - 0 1",
         "the placement field holds '\\', which is neither a piece letter nor a digit 1-8"},
        {"4k3/8/8/8/8/8/8/4K2\t w - - 0 1",
         "the placement field holds a character that is neither a piece letter nor a digit 1-8"},
        {"4k3/8/8/8/8/8/8/4K03 w - - 0 1",
         "the placement field holds '0', which is neither a piece letter nor a digit 1-8"},
        {"4k3/8/8/8/8/8/8/9 w - - 0 1",
         "the placement field holds '9', which is neither a piece letter nor a digit 1-8"},
        {"", "the placement field is empty"},
        {" w - - 0 1", "the placement field is empty"},
        {"4k3/8/8/8/8/8/8/4K3 x - - 0 1", "the side to move must be w or b"},
        {"4k3/8/8/8/8/8/8/4K3 W - - 0 1", "the side to move must be w or b"},
        {"4k3/8/8/8/8/8/8/4K3 white - - 0 1", "the side to move must be w or b"},
        {"4k3/8/8/8/8/8/8/4K3", "the side to move must be w or b"},
        {"4k3/8/8/8/8/8/8/4K3 ", "the side to move must be w or b"},
        {"4k3/8/8/8/8/8/8/4K3  w - - 0 1", "the side to move must be w or b"},
    };
    for (const auto& c : cases) {
        Board board = boardFromFen(START_FEN);
        // Taken before the first call; both readers below are measured against this copy.
        const Board before = board;
        EXPECT_EQ(initializeBoard(board, c.text), c.fault) << c.text;
        EXPECT_TRUE(samePosition(board, before)) << c.text;
        // Runs on the same board as the call above, which must have left it alone. A fault in the
        // text has to come out of this function with the same message.
        EXPECT_EQ(setBoardFromFen(board, c.text), c.fault) << c.text;
        EXPECT_TRUE(samePosition(board, before)) << c.text;
    }
}

// The board starts with White to move and full castling rights, so a field the reader forgot to
// reset would show. In the second text "moves" stands where the clock would be and reads as 0.
TEST(BoardSetup, FourFieldFensReadTheClockAsZero) {
    for (const char* text : {"4k3/8/8/8/8/8/8/4K3 b - -", "4k3/8/8/8/8/8/8/4K3 b - - moves e8d8"}) {
        Board board = boardFromFen(START_FEN);
        EXPECT_EQ(initializeBoard(board, text), "") << text;
        EXPECT_EQ(board.turn, BLACK) << text;
        EXPECT_EQ(board.fiftyMoveRule, 0) << text;
        EXPECT_EQ(board.castleRights, 0) << text;
        // The writer fills in the two absent fields as "0 1". The king is still on e8 with Black
        // to move: the move after "moves" is not played.
        EXPECT_EQ(boardToFen(board), "4k3/8/8/8/8/8/8/4K3 b - - 0 1") << text;
    }
}

TEST(BoardSetup, EnPassantSquareOnlyWhenACaptureExists) {
    // Black has no pawn on d4 or f4, so nothing can capture on e3 and the square is dropped.
    Board none = boardFromFen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    EXPECT_EQ(none.epSquare, -1);

    // Here the pawn on d4 can capture on e3, so the square stays.
    Board kept = boardFromFen("rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    EXPECT_EQ(kept.epSquare, squareNamed("e3"));
    Board without = boardFromFen("rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1");
    // The hashes differ by exactly the key of the e-file, index 4. If a square without a capture
    // were kept, the same position would get two hashes depending on how it was reached.
    EXPECT_EQ(kept.hash, without.hash ^ enpassKey(4));

    // An en-passant field that names no double push just made is dropped:
    // wrong rank, no pawn in front, or off the board.
    for (const char* fen : {"4k3/8/8/3pP3/8/8/8/4K3 w - d3 0 1", "4k3/8/8/4P3/8/8/8/4K3 w - d6 0 1",
                            "4k3/8/8/3pP3/8/8/8/4K3 w - d9 0 1", "4k3/8/8/3pP3/8/8/8/4K3 w - z6 0 1"})
        EXPECT_EQ(boardFromFen(fen).epSquare, -1) << fen;
}

// Rights that do not fit are dropped one by one and the FEN is still accepted. In the last case g1
// holds a knight and b1, g8 and a8 are empty, so none of the four letters names a rook and the
// result is 0, although White has rooks on a1 and h1.
TEST(BoardSetup, CastlingRightsMustFitThePlacement) {
    // No rook on h1's side of the king: white's king side goes. A king off
    // its first rank takes both rights of its colour along; a king off the
    // e-file castles as in Chess960 with the outermost rook of each side.
    Board board = boardFromFen("r3k2r/8/8/8/8/8/8/R3K3 w KQkq - 0 1");
    EXPECT_EQ(board.castleRights, WHITE_QUEEN_SIDE | BLACK_KING_SIDE | BLACK_QUEEN_SIDE);
    board = boardFromFen("r6r/5k2/8/8/8/8/8/R3K2R w KQkq - 0 1");
    EXPECT_EQ(board.castleRights, WHITE_KING_SIDE | WHITE_QUEEN_SIDE);
    board = boardFromFen("r4k1r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    EXPECT_EQ(board.castleRights, ALL_CASTLING_RIGHTS);
    // Entry 2 is one of Black's castlings; it must start from the king's real square, not from e8.
    EXPECT_EQ(board.castling.castlings[2].kingFrom, squareNamed("f8"));
    // A file letter must name a rook of that colour on its first rank.
    EXPECT_EQ(boardFromFen("4k3/8/8/8/8/8/8/R3K1NR w GBga - 0 1").castleRights, 0);
}

TEST(BoardSetup, BrokenTextIsNeverReadPastItsEnd) {
    // Run under AddressSanitizer in CI: none of these may read or write out
    // of bounds; each is refused with the board unchanged, or read into
    // consistent bitboards.
    const char* texts[] = {"",
                           "r",
                           "////////////////////",
                           "8/8/8/8/8/8/8/8/8/8/8/8/k7",
                           "88888888888888888888K",
                           "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk",
                           "4k3/8/8/8/8/8/8/4K3 ",
                           "4k3/8/8/8/8/8/8/4K3 w ",
                           "4k3/8/8/8/8/8/8/4K3 w K",
                           "4k3/8/8/8/8/8/8/4K3 w - e",
                           "4k3/8/8/8/8/8/8/4K3 w - e3",
                           "4k3/8/8/8/8/8/8/4K3 w - - 9",
                           "\\\\\\\\ b",
                           "4k3/8/8/8/8/8/8/4K3 w - - 99999999999999999999999"};
    for (const char* text : texts) {
        Board board = boardFromFen(START_FEN);
        const Board before = board;
        // A non-empty result is the reason for refusing; only accepted texts go on to the bitboard
        // checks.
        if (!initializeBoard(board, text).empty()) {
            EXPECT_TRUE(samePosition(board, before)) << text;
            continue;
        }
        // The occupancy is rebuilt from the square array, so the two ways the board stores its
        // pieces are checked against each other.
        Bitboard occupied = 0;
        for (int sq = 0; sq < 64; sq++)
            if (board.squares[sq] != EMPTY) occupied |= squareBit(sq);
        EXPECT_EQ(board.colours[WHITE] | board.colours[BLACK], occupied) << text;
        // No square may belong to both colours.
        EXPECT_EQ(board.colours[WHITE] & board.colours[BLACK], 0u) << text;
        // An overflowing clock could turn negative; the last text, with its long row of nines,
        // tries that.
        EXPECT_GE(board.fiftyMoveRule, 0) << text;
    }
}

// Promoted pieces are counted as those beyond the starting set. Eight pawns and a second queen
// make 8 + 1 = 9 and are refused, while seven pawns make 8 and pass. Three bishops count as one
// promotion, so six pawns beside them give 7. Four rooks without pawns give only 2.
TEST(BoardSetup, UnusablePositionsAreRefusedAndLeaveTheBoard) {
    struct {
        const char* fen;
        bool usable;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", true},
        {"8/8/8/8/8/8/8/4K3 w - - 0 1", false},      // no black king
        {"4k3/8/8/8/8/8/8/8 b - - 0 1", false},      // no white king
        {"4k3/8/8/8/8/8/8/3KK3 w - - 0 1", false},   // two white kings
        {"4k3/4R3/8/8/8/8/8/4K3 w - - 0 1", false},  // black, not to move, in check
        {"4k3/4R3/8/8/8/8/8/4K3 b - - 0 1", true},   // black to move, in check
        {"3k4/8/8/8/8/8/8/3K4 w - - 0 1 moves", true},
        // No pawn on the first or last rank: a promotion capturing one left
        // its key in pawnHash.
        {"4k3/8/8/8/8/8/3p4/1KP5 b - - 0 1", false},
        {"2p1k3/1P6/8/8/8/8/8/4K3 w - - 0 1", false},
        {"P3k3/8/8/8/8/8/8/4K3 w - - 0 1", false},
        {"4k3/8/8/8/8/8/8/p3K3 b - - 0 1", false},
        {"4k3/P6p/8/8/8/8/p6P/4K3 w - - 0 1", true},
        // No more pawns and promoted pieces than the 8 pawns a side starts
        // with: more could hold more moves than a move list has room for.
        {"QQQQQQBk/Q5RB/Q6Q/Q6Q/Q6Q/Q6Q/Q6Q/KQQQQQQB w - - 0 1", false},  // 271 moves
        {"k7/8/8/8/8/8/PPPPPPPP/QQ2K3 w - - 0 1", false},
        {"k7/8/8/8/8/8/PPPPPPP1/QQ2K3 w - - 0 1", true},
        {"k7/8/8/8/8/8/PPPPPP2/BBBR1K2 w - - 0 1", true},
        {"k7/8/8/8/8/8/PPPPPPPP/BBBR1K2 w - - 0 1", false},
        {"rrrrk3/8/8/8/8/8/8/4K3 w - - 0 1", true},
        {"nnnnnnnn/nnnnnnnn/8/8/8/8/8/k1K5 b - - 0 1", false},
    };
    for (const auto& c : cases) {
        Board board = boardFromFen(START_FEN);
        const Board before = board;
        const std::string problem = setBoardFromFen(board, c.fen);
        // Only whether there is a message matters here, not its wording.
        EXPECT_EQ(problem.empty(), c.usable) << c.fen;
        if (!problem.empty()) {
            EXPECT_TRUE(samePosition(board, before)) << c.fen;
        }
    }
}

// The text must come back character for character, so the FENs have to be in the writer's own
// form. The e3 in the third survives only because the pawn on d4 can capture there; otherwise the
// reader would drop it and the writer could not give it back.
TEST(BoardSetup, FenWriterRoundTrips) {
    const char* fens[] = {START_FEN, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
                          "rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
                          "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 23 1", "4k3/8/8/8/8/8/8/4K2R w K - 0 1"};
    for (const char* fen : fens) {
        Board board = boardFromFen(fen);
        EXPECT_EQ(boardToFen(board), fen);
        Board again = boardFromFen(boardToFen(board).c_str());
        // EXPECT_EQ does not end the test, so after a mismatch in the text this still tells
        // whether the position itself was kept.
        EXPECT_TRUE(samePosition(board, again)) << fen;
    }
}
