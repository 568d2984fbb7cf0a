// The engine binary driven through its pipes as a GUI or a script drives it.
#include <gtest/gtest.h>

#include "test_support.h"

namespace {

// Tests compare this text with the engine's whole output, so option order, spacing, defaults and
// ranges must match character for character. A change to any option the engine announces has to be
// made here too. It ends after the newline of uciok, which lets a test append the next expected
// line directly.
const char* const UciReply =
    "id name Tobrenne 8.61\n"
    "id author Halvecka\n"
    "option name Hash type spin default 16 min 1 max 33554432\n"
    "option name Threads type spin default 1 min 1 max 2048\n"
    "option name MultiPV type spin default 1 min 1 max 256\n"
    "option name Ponder type check default false\n"
    "option name Move Overhead type spin default 50 min 0 max 5000\n"
    "option name Clear Hash type button\n"
    "option name UCI_Chess960 type check default false\n"
    "option name UCI_LimitStrength type check default false\n"
    "option name UCI_Elo type spin default 1400 min 1400 max 2200\n"
    "option name UCI_ShowWDL type check default false\n"
    "option name Seed type spin default 0 min 0 max 2147483647\n"
    "option name SyzygyPath type string default <empty>\n"
    "option name SyzygyProbeDepth type spin default 1 min 1 max 100\n"
    "option name Syzygy50MoveRule type check default true\n"
    "option name SyzygyProbeLimit type spin default 7 min 0 max 7\n"
    "uciok\n";

}  // namespace

TEST(Protocol, IdentifiesAndEndsWithStatusOne) {
    // The isready after quit must stay unanswered: a loop that read on would print a second
    // readyok.
    EngineRun run = runEngine("uci\nisready\nquit\nisready\n");
    EXPECT_EQ(run.out, std::string(UciReply) + "readyok\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "");

    // With no command there may be no output at all, not even a greeting, and the status is the
    // same 1 that quit gives.
    run = runEngine("");  // end of input right after start-up
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.status, 1);

    // The carriage returns must be dropped before lines are compared, since uci and isready are
    // matched as whole lines. No quit is sent here, so the status comes from the end of input.
    run = runEngine("uci\r\nisready\r\n", "some ignored arguments");
    EXPECT_EQ(run.out, std::string(UciReply) + "readyok\n");
    EXPECT_EQ(run.status, 1);
}

// An empty expected output means the line was passed over without any message. A bare perft counts
// as depth 0 and gives 1, while "positionfoo" is taken as a position command that leaves the start
// position, hence its 20 moves.
TEST(Protocol, RecognitionTable) {
    struct {
        const char* input;
        const char* output;
    } cases[] = {
        {"uci \n", ""},  // whole-line tests take the word alone
        {" uci\n", ""},
        {"uci now\n", ""},
        {"UCI\nQuit\nisready\n", "readyok\n"},  // case-sensitive
        {"ucinewgame\n", ""},                   // not taken for uci
        {"\n\nisready\n", "readyok\n"},         // empty lines are skipped
        {"isreadyx\nstop\nponderhit\n", ""},
        {"positionfoo\nperft 1\n", "20\n"},  // prefix test
        {"perft\n", "1\n"},
        {"perft 2\nperft 0\n", "400\n1\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(runEngine(c.input).out, c.output) << c.input;
}

// The 8,191 x's form one unknown line, so the isready behind them starts a new piece and is
// answered. The 20,000 y's split into 8,191, 8,191 and 3,618 characters, all ignored, and the last
// isready gives the second readyok.
TEST(Protocol, LongLinesAreReadInPieces) {
    // 8,191 characters fill the buffer; what follows is read as the next line.
    EngineRun run = runEngine(std::string(8191, 'x') + "isready\n" + std::string(20000, 'y') + "\nisready\n");
    EXPECT_EQ(run.out, "readyok\nreadyok\n");
}

// Here perft 1 reveals the position reached by counting its legal moves. Skipping e3e5 and still
// playing e7e5 gives 29; stopping at the bad token would leave Black's 20 replies to e2e4. In the
// promotion rows, 9 is five king moves plus four promotions, so the pawn has not moved, while 3 is
// the checked king's escapes.
TEST(Protocol, PositionCommand) {
    struct {
        const char* input;
        const char* output;
    } cases[] = {
        {"position startpos moves e2e4 e7e5 g1f3\nperft 1\n", "29\n"},
        {"position startpos moves e2e4  e7e5 \nperft 1\n", "29\n"},     // two blanks, trailing blank
        {"position startpos moves e2e4 e3e5 e7e5\nperft 1\n", "29\n"},  // a token that fits nothing
        {"position startpos moves e2e4\nposition moves e7e5\nperft 1\n", "29\n"},  // on the current position
        {"position startpos moves e2e4 e7e5\nposition\nperft 1\n", "29\n"},
        {"position fen 4k3/1P6/8/8/8/8/8/4K3 w - - 0 1 moves b7b8q\nperft 1\n", "3\n"},  // queen on b8 checks
        {"position fen 4k3/1P6/8/8/8/8/8/4K3 w - - 0 1 moves b7b8Q\nperft 1\n", "9\n"},  // capital: no match
        {"position fen 4k3/1P6/8/8/8/8/8/4K3 w - - 0 1 moves b7b8\nperft 1\n", "9\n"},
        {"position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1 moves e1g1 e8c8\nperft 1\n", "24\n"},
        // A move that would leave the mover's own king attacked is skipped.
        {"position fen 4k3/8/8/8/8/8/4r3/4K3 w - - 0 1 moves e1d2 e1f1\nperft 1\n", "18\n"},
        {"position fen 4k3/8/8/8/8/8/8/4K3 w - - 0 1 moves e1e2 e8e7 e2e1 e7e8\nperft 1\n", "5\n"},
    };
    // Every row has its own engine run, so no position carries over from one to the next.
    for (const auto& c : cases) EXPECT_EQ(runEngine(c.input).out, c.output) << c.input;
}

// The count after each refusal shows which position survived: 20 is the start position, 29 the one
// after e2e4 e7e5. The row with four fields is accepted instead: the move counters may be absent,
// e8d8 is played, and White's king has 5 moves.
TEST(Protocol, RefusalsKeepThePositionAndSayWhy) {
    struct {
        const char* input;
        // The entire expected output, so the reason must appear exactly once and before the perft
        // count.
        const char* output;
    } cases[] = {
        {"position fen 8/8/8/8/8/8/8/8 w - - 0 1\nperft 1\n",
         "info string position refused: the position needs exactly one white king\n20\n"},
        {"position fen 4k3/8/8/8/8/8/8/4KK2 w - - 0 1 moves e1e2\nperft 1\n",
         "info string position refused: the position needs exactly one white king\n20\n"},
        {"position fen 4k3/4R3/8/8/8/8/8/4K3 w - - 0 1\nperft 1\n",
         "info string position refused: the side not to move is in check\n20\n"},
        {"position fen\nperft 1\n", "info string position refused: no FEN text follows fen\n20\n"},
        // Malformed FENs: the position set before stays, whole.
        {"position startpos\nposition fen 4k3/8/8/8 w - - 0 1\nperft 1\n",
         "info string position refused: the placement field describes 4 ranks, not 8\n20\n"},
        {"position startpos moves e2e4 e7e5\n"
         "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNRR w KQkq - 0 1\nperft 1\n",
         "info string position refused: rank 1 of the placement field describes 9 squares, not 8\n29\n"},
        {"position startpos moves e2e4 e7e5\nposition fen 4k3/8/8/8/8/8/8/4K3 x - - 0 1\nperft 1\n",
         "info string position refused: the side to move must be w or b\n29\n"},
        {"position fen 4k3/8/8/8/8/8/8/4K3 b - - moves e8d8\nperft 1\n", "5\n"},  // four fields
        {"position fen 4k3/8/8/8/8/8/3p4/1KP5 b - - 0 1\nperft 1\n",
         "info string position refused: a pawn stands on the first or the last rank\n20\n"},
        // 271 pseudo-legal moves, more than a move list holds.
        {"position fen QQQQQQBk/Q5RB/Q6Q/Q6Q/Q6Q/Q6Q/Q6Q/KQQQQQQB w - - 0 1\nperft 1\n",
         "info string position refused: white has more pawns and promoted pieces than the 8 pawns a game "
         "starts with\n20\n"},
        {"perft -3\nperft 1\n", "info string perft refused: the depth must be 0 or more\n20\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(runEngine(c.input).out, c.output) << c.input;
}
