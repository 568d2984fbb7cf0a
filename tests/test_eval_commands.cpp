// The "eval" and "d" console commands.
#include <gtest/gtest.h>

#include <cinttypes>
#include <memory>
#include <string>

#include "eval_test_support.h"
#include "evaluate/evaluate.h"
#include "uci/displaycommand.h"
#include "uci/evalcommand.h"

namespace {

// Runs one console command on a fresh engine state that holds only the FEN's position, and returns
// the text it printed. As a template it takes evalCommand and displayCommand directly.
template <class Command>
std::string outputOf(const char* fen, Command command) {
    EngineState state;
    state.position = boardFromFen(fen);
    ::testing::internal::CaptureStdout();
    command(state);
    return ::testing::internal::GetCapturedStdout();
}

// The last line of text, without its newline.
std::string lastLine(const std::string& text) {
    // The last character is dropped unchecked, so the text must end in a newline: "a\nb\n" becomes
    // "a\nb", and the last newline left is the one before b.
    const std::string body = text.substr(0, text.size() - 1);
    return body.substr(body.rfind('\n') + 1);  // npos + 1 is 0: a single line
}

TEST(EvalCommand, EndsWithTheScoreOfEvaluateBoard) {
    // Both sides to move are covered, and the two knights give the drawn case, which must still
    // end with the score line.
    for (const char* fen : {
             START_FEN,
             "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1",
             "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 10",
             "4k3/8/8/8/8/8/8/R3K3 b - - 0 1",
             "4k3/8/8/8/8/8/8/1N2K1N1 w - - 0 1",
         }) {
        const Board board = boardFromFen(fen);
        auto table = std::make_unique<PawnTable>();
        const std::string out = outputOf(fen, evalCommand);
        // Stops the test on empty output, where back() would be undefined.
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out.back(), '\n');
        EXPECT_EQ(lastLine(out), "Final evaluation: " + std::to_string(evaluateBoard(board, *table))) << fen;
    }
}

TEST(EvalCommand, ListsEveryTermWithBothColoursAndPhases) {
    const std::string out = outputOf(START_FEN, evalCommand);
    EXPECT_NE(out.find(" Term                    |     White     |     Black     |     Total\n"),
              std::string::npos);
    // The total is White minus Black: 8 - 8 = 0 here, while the tempo, held by the side to move
    // alone, leaves 20 - 0 = 20.
    EXPECT_NE(out.find(" Knights                 |      8      0 |      8      0 |      0      0\n"),
              std::string::npos);
    EXPECT_NE(out.find(" Tempo                   |     20     10 |      0      0 |     20     10\n"),
              std::string::npos);
    // These rows are checked by name only. The space after the name keeps the header's "Total",
    // which ends its line, from passing for the Total row.
    for (const char* row : {"Material and placement", "Pawn structure", "Bishops", "Rooks", "Queens",
                            "King safety", "Passed pawns", "Total"})
        EXPECT_NE(out.find(std::string(" ") + row + " "), std::string::npos) << row;
    EXPECT_NE(out.find("Phase: 0 "), std::string::npos);
    EXPECT_NE(out.find("Blend factor: 0 "), std::string::npos);
}

TEST(EvalCommand, DrawnMaterialSaysSo) {
    // Compares the whole output, so a term table printed for drawn material would fail.
    EXPECT_EQ(outputOf("4k3/8/8/8/8/8/8/4KN2 w - - 0 1", evalCommand),
              "Drawn material: no pawns, rooks or queens, and a bare king against too little\n"
              "Final evaluation: 0\n");
}

std::string keyLine(const char* fen) {
    char line[40];
    // Sixteen upper-case hex digits with leading zeros; the line takes 22 characters and its
    // terminator, well within the buffer.
    std::snprintf(line, sizeof(line), "Key: %016" PRIX64 "\n", boardFromFen(fen).hash);
    return line;
}

TEST(DisplayCommand, StartPosition) {
    const std::string rule = " +---+---+---+---+---+---+---+---+\n";
    const std::string expected =
        rule + " | r | n | b | q | k | b | n | r | 8\n" + rule + " | p | p | p | p | p | p | p | p | 7\n" +
        rule + " |   |   |   |   |   |   |   |   | 6\n" + rule + " |   |   |   |   |   |   |   |   | 5\n" +
        rule + " |   |   |   |   |   |   |   |   | 4\n" + rule + " |   |   |   |   |   |   |   |   | 3\n" +
        rule + " | P | P | P | P | P | P | P | P | 2\n" + rule + " | R | N | B | Q | K | B | N | R | 1\n" +
        rule +
        "   a   b   c   d   e   f   g   h\n"
        "\n"
        "Fen: rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\n"
        "Side to move: white\n" +
        keyLine(START_FEN) + "Checkers: none\n";
    EXPECT_EQ(outputOf(START_FEN, displayCommand), expected);
}

TEST(DisplayCommand, SideToMoveAndCheckers) {
    struct Case {
        const char* fen;
        const char* side;
        const char* checkers;
    };
    // Checkers attack the king of the side to move and are expected from the lowest rank up, e2
    // before c3. The knight on f1 does not reach d1, so it is not listed.
    const Case cases[] = {
        {"4k3/8/8/8/8/2n5/4q3/3K4 w - - 0 1", "Side to move: white\n", "Checkers: e2 c3\n"},
        {"4k3/8/8/8/8/8/4q3/3K1n2 w - - 0 1", "Side to move: white\n", "Checkers: e2\n"},
        {"4k3/3P4/8/8/8/8/8/R3K3 b - - 0 1", "Side to move: black\n", "Checkers: d7\n"},
        {"4k3/8/8/8/8/8/8/R3K3 b - - 0 1", "Side to move: black\n", "Checkers: none\n"},
    };
    for (const Case& c : cases) {
        const std::string out = outputOf(c.fen, displayCommand);
        EXPECT_NE(out.find(std::string("\nFen: ") + c.fen + "\n"), std::string::npos) << out;
        EXPECT_NE(out.find(std::string("\n") + c.side), std::string::npos) << out;
        EXPECT_NE(out.find(keyLine(c.fen)), std::string::npos) << out;
        // lastLine strips the newline that the expected strings keep, so it is put back.
        EXPECT_EQ(lastLine(out) + "\n", c.checkers) << c.fen;
    }
}

// Through the real binary: both commands answer on stdout only.
TEST(EvalCommands, RunThroughTheEngine) {
    // The en passant field is a dash after e2e4: no black pawn could take on e3.
    const char* afterE4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1";
    auto table = std::make_unique<PawnTable>();
    const int score = evaluateBoard(boardFromFen(afterE4), *table);

    const EngineRun run = runEngine("position startpos moves e2e4\nd\neval\nquit\n");
    EXPECT_TRUE(run.err.empty());
    EXPECT_NE(run.out.find(std::string("Fen: ") + afterE4 + "\n"), std::string::npos) << run.out;
    // The eval score must be the last line, so quit may print nothing after it.
    EXPECT_EQ(lastLine(run.out), "Final evaluation: " + std::to_string(score));
}

}  // namespace
