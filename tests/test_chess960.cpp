// Chess960: castling fields of every notation read and written in both
// modes, castling moves read and written in both modes, the castlings of
// every shape made and unmade, and games from Chess960 start positions
// whose every position reads back from its own FEN.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "test_support.h"
#include "uci/engine.h"
#include "uci/position.h"

namespace {

EngineState& stateWithChess960(bool chess960) {
    initializeTestTables();
    static EngineState state;
    initializeBoard(state.position, START_FEN);
    state.chess960 = chess960;
    return state;
}

// The castling field of a FEN written with and without Chess960.
std::string castlingFieldOf(Board board, bool chess960) {
    board.castling.chess960 = chess960;
    const std::string fen = boardToFen(board);
    const size_t side = fen.find(' ');
    return fen.substr(side + 3, fen.find(' ', side + 3) - side - 3);
}

std::string squareName(int sq) { return {char('a' + fileOf(sq)), char('1' + rankOf(sq))}; }

// The castling rooks of the rights held, in KQkq order, "-" for a right not
// held: "h1 a1 - a8".
std::string castlingRooks(const Board& board) {
    std::string rooks;
    for (int index = 0; index < 4; index++) {
        if (index) rooks += ' ';
        rooks +=
            board.castleRights & (1 << index) ? squareName(board.castling.castlings[index].rookFrom) : "-";
    }
    return rooks;
}

}  // namespace

TEST(Chess960, CastlingFieldsInEveryNotation) {
    struct {
        const char* fen;
        const char* rooks;     // the castling rook of each right read
        const char* standard;  // the field written without Chess960
        const char* chess960;  // and with it
    } cases[] = {
        // The start position in Shredder-FEN, and the same in X-FEN.
        {"bqnnrkrb/pppppppp/8/8/8/8/PPPPPPPP/BQNNRKRB w GEge - 0 1", "g1 e1 g8 e8", "KQkq", "GEge"},
        {"bqnnrkrb/pppppppp/8/8/8/8/PPPPPPPP/BQNNRKRB w KQkq - 0 1", "g1 e1 g8 e8", "KQkq", "GEge"},
        {"bqnnrkrb/pppppppp/8/8/8/8/PPPPPPPP/BQNNRKRB w GQke - 0 1", "g1 e1 g8 e8", "KQkq", "GEge"},
        // Rooks in the corners: KQkq in both modes, whatever was read.
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w HAha - 0 1", "h1 a1 h8 a8", "KQkq", "KQkq"},
        {"rk5r/8/8/8/8/8/8/RK5R w HAha - 0 1", "h1 a1 h8 a8", "KQkq", "KQkq"},
        // Two rooks on one side: K names the outer one, a file letter the
        // inner one, which is then always written as its letter (X-FEN).
        {"4k3/8/8/8/8/8/8/R3K1RR w KQ - 0 1", "h1 a1 - -", "KQ", "KQ"},
        {"4k3/8/8/8/8/8/8/R3K1RR w GQ - 0 1", "g1 a1 - -", "GQ", "GA"},
        {"rr2k3/8/8/8/8/8/8/4K3 b b - 0 1", "- - - b8", "b", "b"},
        // Black alone, and a mix of notations for one colour.
        {"1rk1r3/8/8/8/8/8/8/4K3 b eq - 0 1", "- - e8 b8", "kq", "eb"},
        // Rights that fit no rook or no king on its first rank are dropped.
        {"4k3/8/8/8/8/8/8/R3K1NR w GBga - 0 1", "- - - -", "-", "-"},
        {"r3k2r/8/8/8/8/8/4K3/R6R w KQkq - 0 1", "- - h8 a8", "kq", "kq"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w HAhaKQkq-x - 0 1", "h1 a1 h8 a8", "KQkq", "KQkq"},
    };
    for (const auto& c : cases) {
        const Board board = boardFromFen(c.fen);
        EXPECT_EQ(castlingRooks(board), c.rooks) << c.fen;
        EXPECT_EQ(castlingFieldOf(board, false), c.standard) << c.fen;
        EXPECT_EQ(castlingFieldOf(board, true), c.chess960) << c.fen;
        // Either text reads back as the same castlings.
        for (bool chess960 : {false, true}) {
            Board written = board;
            written.castling.chess960 = chess960;
            const Board again = boardFromFen(boardToFen(written).c_str());
            EXPECT_EQ(castlingRooks(again), c.rooks) << c.fen;
            EXPECT_EQ(again.hash, board.hash) << c.fen;
        }
    }
}

TEST(Chess960, CastlingMoveTextInBothModes) {
    struct {
        const char* fen;
        const char* standard;  // the castling's text without Chess960
        const char* chess960;  // and with it
        const char* king;      // where king and rook stand after it
        const char* rook;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", "e1h1", "g1", "f1"},
        {"r3k3/8/8/8/8/8/8/4K3 b q - 0 1", "e8c8", "e8a8", "c8", "d8"},
        // Any other castling is the king taking its rook in both modes: the
        // king's move would be b1c1 (a king move too) or g1g1 (none).
        {"4k3/8/8/8/8/8/8/RK6 w A - 0 1", "b1a1", "b1a1", "c1", "d1"},
        {"4k3/8/8/8/8/8/8/6KR w H - 0 1", "g1h1", "g1h1", "g1", "f1"},
        {"4k3/8/8/8/8/8/8/5KR1 w G - 0 1", "f1g1", "f1g1", "g1", "f1"},  // king and rook change places
        {"4k3/8/8/8/8/8/8/1RK5 w B - 0 1", "c1b1", "c1b1", "c1", "d1"},  // the rook passes the king
        {"4k3/8/8/8/8/8/8/2KR4 w D - 0 1", "c1d1", "c1d1", "g1", "f1"},
        {"1r2k3/8/8/8/8/8/8/4K3 b b - 0 1", "e8b8", "e8b8", "c8", "d8"},
    };
    for (const auto& c : cases) {
        for (bool chess960 : {false, true}) {
            EngineState& state = stateWithChess960(chess960);
            const std::string text = chess960 ? c.chess960 : c.standard;
            positionCommand(state, (std::string("position fen ") + c.fen).c_str());
            const Board before = state.position;
            std::vector<Move> castlings;
            for (Move move : legalMoves(before))
                if (moveType(move) == CASTLE_MOVE) castlings.push_back(move);
            ASSERT_EQ(castlings.size(), 1u) << c.fen;
            EXPECT_EQ(moveTexts(castlings.data(), 1, before.castling)[0], text) << c.fen;

            positionCommand(state, (std::string("position fen ") + c.fen + " moves " + text).c_str());
            const Board& after = state.position;
            const int colour = before.turn;
            EXPECT_EQ(after.squares[squareNamed(c.king)], makePiece(KING, colour)) << c.fen << " " << text;
            EXPECT_EQ(after.squares[squareNamed(c.rook)], makePiece(ROOK, colour)) << c.fen << " " << text;
            EXPECT_EQ(after.castleRights & (colour == WHITE ? 3 : 12), 0) << c.fen;
            EXPECT_TRUE(samePosition(after, boardFromFen(boardToFen(after).c_str()), false)) << c.fen;
        }
    }

    // Outside Chess960 the king taking its rook is no move in the standard
    // position; in Chess960 the standard castling also reads as the king's
    // move, as a GUI may still send it.
    const char* fen = "position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1 moves ";
    EngineState& standard = stateWithChess960(false);
    positionCommand(standard, (std::string(fen) + "e1h1").c_str());
    EXPECT_TRUE(samePosition(standard.position, boardFromFen(fen + 13)));
    EngineState& chess960 = stateWithChess960(true);
    positionCommand(chess960, (std::string(fen) + "e1g1").c_str());
    EXPECT_EQ(chess960.position.squares[squareNamed("g1")], makePiece(KING, WHITE));
    // A king next to its rook: b1c1 is the king's step, b1a1 the castling.
    positionCommand(standard, "position fen 4k3/8/8/8/8/8/8/RK6 w A - 0 1 moves b1c1");
    EXPECT_EQ(standard.position.squares[squareNamed("a1")], makePiece(ROOK, WHITE));
    EXPECT_EQ(standard.position.squares[squareNamed("c1")], makePiece(KING, WHITE));
}

TEST(Chess960, GamesReadBackFromTheirFens) {
    // Random games from three start positions (0, 518 the standard one, 959):
    // every position has the keys and sums of its placement, and its FEN,
    // written in either mode, reads back as the same position with the
    // same castlings.
    std::mt19937 random(960);
    for (const char* fen : {"bbqnnrkr/pppppppp/8/8/8/8/PPPPPPPP/BBQNNRKR w HFhf - 0 1",
                            "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w HAha - 0 1",
                            "rkrnnqbb/pppppppp/8/8/8/8/PPPPPPPP/RKRNNQBB w CAca - 0 1"}) {
        playRandomGames(fen, 20, 80, random, [&](const Board& board, int) {
            uint64_t hash, pawnHash;
            int midgame, endgame;
            computeBoardKeys(board, hash, pawnHash, midgame, endgame);
            ASSERT_EQ(board.hash, hash) << boardToFen(board);
            ASSERT_EQ(board.pawnHash, pawnHash);
            for (bool chess960 : {false, true}) {
                Board written = board;
                written.castling.chess960 = chess960;
                const Board again = boardFromFen(boardToFen(written).c_str());
                ASSERT_TRUE(samePosition(again, board, false)) << boardToFen(written);
                ASSERT_EQ(castlingRooks(again), castlingRooks(board)) << boardToFen(written);
            }
        });
    }
}

TEST(Chess960, OptionAndTextsThroughTheBinary) {
    // The king stays on g1 and its rook comes to f1 with mate: the best move
    // is the castling, written as the king taking its rook.
    const std::string mate = "position fen 5k2/4p1p1/3N3N/8/8/8/8/6KR w H - 0 1\ngo depth 3\n";
    const EngineRun run = runEngine(
        "setoption name UCI_Chess960 value true\n"
        "position fen bqnnrkrb/pppppppp/8/8/8/8/PPPPPPPP/BQNNRKRB w KQkq - 0 1\nd\n"
        "position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1 moves e1h1 e8a8\nd\n" +
        mate +
        "setoption name UCI_Chess960 value maybe\n"
        "setoption name UCI_Chess960 value false\n"
        "position fen bqnnrkrb/pppppppp/8/8/8/8/PPPPPPPP/BQNNRKRB w GEge - 0 1\nd\n" +
        mate);
    std::vector<std::string> fens, answers;
    for (const std::string& line : linesOf(run.out)) {
        if (line.rfind("Fen: ", 0) == 0) fens.push_back(line.substr(5));
        if (line.rfind("bestmove", 0) == 0 || line.rfind("info string", 0) == 0) answers.push_back(line);
    }
    EXPECT_EQ(fens, (std::vector<std::string>{"bqnnrkrb/pppppppp/8/8/8/8/PPPPPPPP/BQNNRKRB w GEge - 0 1",
                                              "2kr3r/8/8/8/8/8/8/R4RK1 w - - 2 1",
                                              "bqnnrkrb/pppppppp/8/8/8/8/PPPPPPPP/BQNNRKRB w KQkq - 0 1"}));
    EXPECT_EQ(
        answers,
        (std::vector<std::string>{
            "bestmove g1h1",
            "info string UCI_Chess960 refused: maybe is neither true nor false; UCI_Chess960 stays true",
            "bestmove g1h1"}));
}
