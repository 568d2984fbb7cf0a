// The board's self-consistency check: the boards the readers and moves make
// pass it, and each kind of corruption is caught.
#include <functional>
#include <random>

#include "board/consistency.h"
#include "test_support.h"

TEST(BoardConsistency, BoardsFromFenAndRandomGamesPass) {
    std::mt19937 random(7);
    for (const char* fen : {START_FEN, "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1",
                            "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3"})
        playRandomGames(fen, 4, 200, random, [](const Board& board, int) {
            const char* fault = boardInconsistency(board);
            EXPECT_EQ(fault, nullptr) << fault << " in " << boardToFen(board);
        });
}

// Keys and sums made to fit the squares again, so that only the field a case
// corrupts can be at fault.
void refreshKeys(Board& board) {
    computeBoardKeys(board, board.hash, board.pawnHash, board.midgame, board.endgame);
}

void moveRook(Board& board, const char* from, const char* to) {
    movePiece(board, makePiece(ROOK, WHITE), squareNamed(from), squareNamed(to));
    refreshKeys(board);
}

TEST(BoardConsistency, EachCorruptionIsCaught) {
    const Board good = boardFromFen("r3k2r/pppp1ppp/8/8/4pP2/8/PPPP2PP/R3K2R b KQkq f3 0 1");
    ASSERT_TRUE(boardIsConsistent(good));
    const std::function<void(Board&)> corruptions[] = {
        [](Board& b) { b.squares[squareNamed("d4")] = 30; },                        // no piece code
        [](Board& b) { b.squares[squareNamed("d4")] = makePiece(KNIGHT, WHITE); },  // bitboards behind
        [](Board& b) { b.pieces[BISHOP] ^= squareBit(squareNamed("d4")); },
        [](Board& b) { b.colours[BLACK] ^= squareBit(squareNamed("a8")); },
        [](Board& b) { b.hash ^= 1; },
        [](Board& b) { b.pawnHash ^= 1; },
        [](Board& b) { b.midgame += 1; },
        [](Board& b) { b.endgame -= 1; },
        [](Board& b) { b.turn = 2; },
        [](Board& b) { b.castleRights = 16; },
        [](Board& b) { moveRook(b, "h1", "d1"); },  // the king side's right, no rook on that side
        [](Board& b) { moveRook(b, "a1", "a3"); },  // the queen side's rook off the first rank
        [](Board& b) {
            b.epSquare = squareNamed("e3");  // no white pawn advanced past it
            refreshKeys(b);
        },
        [](Board& b) {
            b.turn = WHITE;  // f3 is then the wrong side's square
            refreshKeys(b);
        },
        [](Board& b) { b.fiftyMoveRule = -1; },
        [](Board& b) { b.numMoves = KEY_HISTORY_SIZE + 1; },
    };
    for (size_t i = 0; i < std::size(corruptions); i++) {
        Board board = good;
        corruptions[i](board);
        EXPECT_FALSE(boardIsConsistent(board)) << "corruption " << i;
    }

    // A right's rook may stand on any file beyond its king (Chess960), but
    // only on the square its castling starts from.
    Board board = boardFromFen("r3k2r/pppp1ppp/8/8/4pP2/8/PPPP2PP/1R2K1R1 b KQkq f3 0 1");
    EXPECT_TRUE(boardIsConsistent(board)) << boardInconsistency(board);
    moveRook(board, "g1", "h1");
    EXPECT_FALSE(boardIsConsistent(board));
}
