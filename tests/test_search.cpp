// The searches on positions whose answers are known: mates with their
// distance, stalemate, the draw rules, the window bounds and the quiescence
// search's stand-pat and delta pruning.
#include <gtest/gtest.h>

#include <random>

#include "evaluate/evaluate.h"
#include "movegen/legality.h"
#include "search/givescheck.h"
#include "search/pruning.h"
#include "search_test_support.h"
#include "uci/bench.h"

namespace {

bool isCheckmate(const Board& board) { return !isNotInCheck(board, board.turn) && legalMoves(board).empty(); }

// Full-width test: can the side to move force mate within the given number
// of its own moves?
bool forcesMateWithin(Board& board, int moves) {
    if (moves == 0) return false;
    Move list[MAX_MOVES];
    int count = 0;
    genAllMoves(board, list, count);
    for (int i = 0; i < count; i++) {
        Undo undo;
        applyMove(board, list[i], undo);
        bool mates = false;
        if (isNotInCheck(board, 1 - board.turn)) {
            if (isCheckmate(board)) {
                mates = true;
            } else if (moves > 1 && !legalMoves(board).empty()) {
                // Every reply must still lose within the remaining moves.
                mates = true;
                Move replies[MAX_MOVES];
                int replyCount = 0;
                genAllMoves(board, replies, replyCount);
                for (int j = 0; j < replyCount && mates; j++) {
                    Undo replyUndo;
                    applyMove(board, replies[j], replyUndo);
                    if (isNotInCheck(board, 1 - board.turn)) mates = forcesMateWithin(board, moves - 1);
                    revertMove(board, replies[j], replyUndo);
                }
            }
        }
        revertMove(board, list[i], undo);
        if (mates) return true;
    }
    return false;
}

// The position after playing the variation.
Board afterVariation(Board board, const PVariation& pv) {
    for (int i = 0; i < pv.length; i++) {
        EXPECT_TRUE(moveIsPsuedoLegal(board, pv.moves[i])) << "move " << i;
        Undo undo;
        applyMove(board, pv.moves[i], undo);
        EXPECT_TRUE(isNotInCheck(board, 1 - board.turn)) << "move " << i << " leaves its king attacked";
    }
    return board;
}

}  // namespace

// Found by iterative deepening, as "go depth" finds them.
TEST(Search, MatesScoreMateLessThePlies) {
    struct {
        const char* fen;
        int depth;
        int plies;             // to the mate; negative: the side to move is mated
        int shorterMateCheck;  // full-width check that no faster mate exists, in moves (0: skipped)
    } cases[] = {
        {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 4, 1, 0},
        {"7k/8/8/8/8/8/R7/1R4K1 w - - 0 1", 5, 3, 1},
        {"8/8/8/8/7k/8/R7/1R4K1 w - - 0 1", 7, 5, 2},
        {"r1b1kb1r/pppp1ppp/5q2/4n3/3KP3/2N3PN/PPP4P/R1BQ1B1R b kq - 0 1", 9, 5, 0},  // black mates
        {"7k/R7/8/8/8/8/8/1R4K1 b - - 0 1", 4, -2, 0},  // Kg8 is forced, then Rb8 mates
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fen);
        SearchFixture fixture;
        fixture.deepen(boardFromFen(c.fen), c.depth);
        const Thread& thread = fixture.threads[0];
        const int score = fixture.info.lineScores[c.depth][0];
        const int plies = c.plies > 0 ? c.plies : -c.plies;
        EXPECT_EQ(score, c.plies > 0 ? MATE - plies : -(MATE - plies));
        // The variation is the mating line itself.
        ASSERT_EQ(thread.pv.length, plies);
        Board end = afterVariation(fixture.root, thread.pv);
        EXPECT_TRUE(isCheckmate(end));
        if (c.shorterMateCheck) {
            Board board = fixture.root;
            EXPECT_FALSE(forcesMateWithin(board, c.shorterMateCheck));
        }
    }
}

TEST(Search, NoLegalMoveAtTheRoot) {
    struct {
        const char* fen;
        int score;
    } cases[] = {
        {"7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", -MATE},  // checkmated at height 0
        {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 0},      // stalemate
        {"k7/1R6/1K6/8/8/8/8/8 b - - 0 1", 0},
    };
    for (const auto& c : cases) {
        SearchFixture fixture;
        Thread& thread = fixture.prepare(c.fen);
        for (int depth = 1; depth <= 4; depth++) {
            EXPECT_EQ(fixture.searchRoot(depth), c.score) << c.fen << " depth " << depth;
            EXPECT_EQ(thread.pv.length, 0);
        }
    }
    // Mated deeper in the tree: -(MATE - height).
    SearchFixture fixture;
    fixture.prepare("7k/6Q1/6K1/8/8/8/8/8 b - - 0 1");
    EXPECT_EQ(fixture.searchRoot(2, 3), -15997);
}

// White has a queen and a knight more; the knights' shuffle repeats
// positions.
TEST(Search, RepetitionDraws) {
    const char* fen = "4k3/8/8/8/8/8/8/QN2K3 w - - 0 1";
    const Board start = boardFromFen(fen);
    const Board once = playMoves(start, {"b1c3", "e8d8", "c3b1", "d8e8"});
    const Board twice = playMoves(once, {"b1c3", "e8d8", "c3b1", "d8e8"});
    SearchFixture fixture;

    // One earlier occurrence in the game: searched as usual.
    Thread& thread = fixture.prepare(once);
    EXPECT_GT(fixture.searchRoot(3), 500);
    EXPECT_GT(thread.pv.length, 0);

    // Two: a draw at once, before the node is counted.
    fixture.prepare(twice);
    EXPECT_EQ(fixture.searchRoot(3), 0);
    EXPECT_EQ(thread.pv.length, 0);
    EXPECT_EQ(thread.nodes.load(), 0u);

    // The same moves made inside the search (the root is the start, and the
    // node sits 4 plies below it): a return to the root position counts as
    // one occurrence only...
    fixture.prepare(start);
    thread.board = once;
    EXPECT_GT(fixture.searchRoot(3, 4), 500);

    // ...but a position met earlier on the path after the root is a draw.
    const Board pathRepeat = playMoves(start, {"e1d1", "e8d8", "d1e1", "d8e8", "e1d1"});
    fixture.prepare(start);
    thread.board = pathRepeat;
    EXPECT_EQ(search(thread, thread.pv, -MATE, MATE, 3, 5), 0);
    // The same position reached in the game, before the root: one earlier
    // occurrence, searched as usual.
    fixture.prepare(pathRepeat);
    EXPECT_LT(fixture.searchRoot(3), -500);  // black to move, a queen down
}

TEST(Search, FiftyMoveRule) {
    // Qxa2 is a capture, so the position after it is not drawn by the count.
    SearchFixture fixture;
    Thread& thread = fixture.prepare("4k3/8/8/8/8/8/r7/QN2K3 w - - 100 80");
    EXPECT_GT(fixture.searchRoot(3), 500);
    EXPECT_GT(thread.pv.length, 0);

    fixture.prepare("4k3/8/8/8/8/8/r7/QN2K3 w - - 101 80");
    EXPECT_EQ(fixture.searchRoot(3), 0);
    EXPECT_EQ(thread.pv.length, 0);
    EXPECT_EQ(thread.nodes.load(), 0u);
}

TEST(Search, MateDistancePruningAndHeightBound) {
    SearchFixture fixture;
    Thread& thread = fixture.prepare(START_FEN);
    // At height 10 nothing better than 15989 is possible.
    EXPECT_EQ(search(thread, thread.pv, 15990, 16000, 5, 10), 15990);
    EXPECT_EQ(thread.nodes.load(), 0u);
    EXPECT_EQ(search(thread, thread.pv, -16000, -15995, 5, 3), -15995);  // nothing worse than -15997

    // A chain of checks never runs past the variation or the key history:
    // the deepest nodes return the static evaluation.
    const int eval = evaluateBoard(thread.board, thread.pawnTable);
    EXPECT_EQ(search(thread, thread.pv, -MATE, MATE, 5, MAX_HEIGHT - 1), eval);
    EXPECT_EQ(qsearch(thread, thread.pv, -MATE, MATE, MAX_HEIGHT), eval);
    EXPECT_EQ(thread.pv.length, 0);
}

TEST(Quiescence, StandPatAndDeltaPruning) {
    struct {
        const char* fen;
        int margin;  // what the side not to move could lose at most
    } cases[] = {
        {"3qk3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", 935},  // a black queen
        {"3rk3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", 518},  // a rook
        {"3bk3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", 317},  // neither
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fen);
        SearchFixture fixture;
        Thread& thread = fixture.prepare(c.fen);
        const int eval = evaluateBoard(thread.board, thread.pawnTable);

        // Stand pat: eval at or above beta returns eval, no move looked at.
        EXPECT_EQ(qsearch(thread, thread.pv, eval - 10, eval, 0), eval);
        EXPECT_EQ(thread.pv.length, 0);
        EXPECT_EQ(thread.nodes.load(), 1u);

        // Hopeless: eval + margin below alpha.
        thread.nodes.store(0);
        const int alpha = eval + c.margin + 1;
        EXPECT_EQ(qsearch(thread, thread.pv, alpha, alpha + 1, 0), eval);
        EXPECT_EQ(thread.nodes.load(), 1u);

        // Just within the margin, the capture e4xd5 is looked at (its gain
        // of a pawn, 93, plus 55, is below the margin too, so it is skipped
        // before it is made).
        thread.nodes.store(0);
        EXPECT_EQ(qsearch(thread, thread.pv, alpha - 1, alpha, 0), eval);
        EXPECT_EQ(thread.nodes.load(), 1u);

        // A capture within reach is searched.
        thread.nodes.store(0);
        const int value = qsearch(thread, thread.pv, eval + 60, eval + 2000, 0);
        EXPECT_GE(thread.nodes.load(), 2u);
        EXPECT_EQ(value > eval + 60, thread.pv.length == 1);
    }

    // A pawn about to promote, of either side, switches the node test off:
    // the rook capture (483 + 55 above eval) is then searched.
    struct {
        const char* fen;
        bool searched;
    } promoting[] = {
        {"4k3/8/8/3r4/4P3/8/8/4K3 w - - 0 1", false},
        {"4k3/6P1/8/3r4/4P3/8/8/4K3 w - - 0 1", true},
        {"4k3/8/8/3r4/4P3/8/6p1/4K3 w - - 0 1", true},
        {"4k3/8/6p1/3r4/4P3/8/8/4K3 w - - 0 1", false},  // not yet on the seventh
    };
    for (const auto& c : promoting) {
        SearchFixture fixture;
        Thread& thread = fixture.prepare(c.fen);
        const int alpha = evaluateBoard(thread.board, thread.pawnTable) + 519;
        qsearch(thread, thread.pv, alpha, alpha + 1, 0);
        EXPECT_EQ(thread.nodes.load() > 1, c.searched) << c.fen;
    }

    // In check with no capture: the static evaluation.
    SearchFixture fixture;
    Thread& thread = fixture.prepare("4k3/8/8/8/8/8/4r3/K7 w - - 0 1");
    EXPECT_EQ(qsearch(thread, thread.pv, -MATE, MATE, 0), evaluateBoard(thread.board, thread.pawnTable));
}

TEST(SearchRules, MarginsAndReductions) {
    EXPECT_EQ(withMargin(0, futilityMargin(2)), 176);
    EXPECT_EQ(withMargin(500, -futilityMargin(3)), 234);  // 500 - 265.05
    EXPECT_EQ(withMargin(-100, futilityMargin(1)), -11);  // -11.65, toward zero
    EXPECT_EQ(withMargin(0, futilityMargin(8)), 706);

    struct {
        int depth, eval, beta, reduction;
    } nullMoves[] = {
        {6, 100, 100, 5}, {12, 800, 100, 7},  // 4 + 2 + 2 = 8, cut to 7
        {2, 299, 100, 4}, {2, 300, 100, 5},   // eval - beta of 199 adds nothing, of 200 adds 1
        {5, 0, 0, 4},
    };
    for (const auto& c : nullMoves)
        EXPECT_EQ(nullMoveReduction(c.depth, c.eval, c.beta), c.reduction) << c.depth << " " << c.eval;

    struct {
        int depth, played;
        bool isPV, tableMoveBest;
        int hist, reduction;
    } lates[] = {
        {10, 3, false, false, 0, 5},    // 2 + 1 + 0 + 2
        {3, 10, true, false, 128, 1},   // 2 + 0 + 0 + 0 - 5, raised to 1
        {4, 20, false, false, 0, 3},    // 2 + 0 + 2 + 2 = 6, cut to depth - 1
        {10, 3, false, true, 0, 6},     // a noisy table move that is the best so far
        {9, 11, true, false, 47, 2},    // 2 + 0 + 1 + 0 - 1
        {1 + 2, 3, true, false, 0, 2},  // depth 3: at most 2
    };
    for (const auto& c : lates)
        EXPECT_EQ(lateMoveReduction(c.depth, c.played, c.isPV, c.tableMoveBest, c.hist), c.reduction)
            << c.depth << " " << c.played;
}

// What the search relies on, over every figure a node can have: the
// reductions stay within their bounds and never reduce less for a later
// move, a deeper node or a worse history, and the futility margins grow
// with depth.
TEST(SearchRules, ReductionsAndMarginsOverEveryNode) {
    for (int depth = 1; depth < MAX_DEPTH; depth++) {
        EXPECT_LT(futilityMargin(depth - 1), futilityMargin(depth));
        // The null move is tried only at eval >= beta.
        for (int beta = -1000; beta <= 1000; beta += 250)
            for (int eval = beta; eval <= beta + 4000; eval += 50) {
                const int reduction = nullMoveReduction(depth, eval, beta);
                EXPECT_GE(reduction, 4);
                EXPECT_LE(reduction, 7);
                EXPECT_GE(nullMoveReduction(depth, eval + 50, beta), reduction);
            }
        if (depth <= 2) continue;  // late moves are reduced above depth 2 only
        for (int played = 3; played < MAX_MOVES; played += 7)
            for (bool isPV : {false, true})
                for (bool tableMoveBest : {false, true})
                    for (int hist = 0; hist <= 128; hist += 8) {
                        const int reduction = lateMoveReduction(depth, played, isPV, tableMoveBest, hist);
                        ASSERT_GE(reduction, 1) << depth << " " << played << " " << hist;
                        ASSERT_LE(reduction, depth - 1) << depth << " " << played << " " << hist;
                        EXPECT_GE(lateMoveReduction(depth, played + 7, isPV, tableMoveBest, hist), reduction);
                        EXPECT_GE(
                            lateMoveReduction(depth, played, isPV, tableMoveBest, std::max(0, hist - 8)),
                            reduction);
                        if (depth + 1 < MAX_DEPTH) {
                            EXPECT_GE(lateMoveReduction(depth + 1, played, isPV, tableMoveBest, hist),
                                      reduction);
                        }
                        if (!isPV) {
                            EXPECT_GE(reduction, lateMoveReduction(depth, played, true, tableMoveBest, hist));
                        }
                    }
    }
}

// The search leaves the board as it found it, and a deeper search of the
// same position never loses the principal variation's legality.
TEST(Search, LeavesTheBoardAndGivesLegalVariations) {
    for (const char* fen : {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 10",
                            "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 11", START_FEN}) {
        SearchFixture fixture;
        Thread& thread = fixture.prepare(fen);
        for (int depth = 1; depth <= 6; depth++) {
            fixture.searchRoot(depth);
            EXPECT_TRUE(samePosition(thread.board, fixture.root)) << fen << " depth " << depth;
            ASSERT_GT(thread.pv.length, 0);
            afterVariation(fixture.root, thread.pv);
        }
    }
}

// Late move pruning tells a checking move without making it; the answer
// must be the one making the move gives, for every quiet move of many
// positions (the benchmark positions and the games played out from them).
TEST(Search, QuietMoveGivesCheckWithoutMakingIt) {
    std::mt19937 random(17);
    int checks = 0, tested = 0;
    for (const char* fen : Benchmarks)
        playRandomGames(fen, 1, 60, random, [&](const Board& board, int) {
            Move moves[MAX_MOVES];
            int count = 0;
            genAllMoves(board, moves, count);
            for (int i = 0; i < count; i++) {
                const Move move = moves[i];
                if (board.squares[moveTo(move)] != EMPTY || moveType(move) != NORMAL_MOVE) continue;
                const bool told = quietMoveGivesCheck(board, move);
                Board after = board;
                Undo undo;
                applyMove(after, move, undo);
                const bool check = !isNotInCheck(after, after.turn);
                EXPECT_EQ(told, check) << boardToFen(board) << " " << moveText(move);
                checks += check;
                tested++;
            }
        });
    EXPECT_GT(checks, 100);  // the positions do hold checks, direct and discovered
    EXPECT_GT(tested, 10000);
}
