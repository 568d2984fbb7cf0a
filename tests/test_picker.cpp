// The move picker: what it hands out, in which order, and how it scores.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>

#include "movegen/legality.h"
#include "search/picker.h"
#include "test_support.h"
#include "uci/bench.h"

namespace {

struct History {
    HistoryTable table;
};

// History as a search sees it: every counter aged to at least 1.
std::unique_ptr<History> agedHistory() {
    auto history = std::make_unique<History>();
    std::memset(&history->table, 0, sizeof(HistoryTable));
    ageHistory(history->table);
    return history;
}

std::vector<Move> walk(const Board& board, bool noisyOnly, Move tableMove, Move killer1, Move killer2,
                       const HistoryTable& history) {
    MovePicker picker;
    initializeMovePicker(picker, noisyOnly, tableMove, killer1, killer2, history);
    std::vector<Move> out;
    while (const Move move = selectNextMove(picker, board)) {
        out.push_back(move);
        if (out.size() > 300) break;
    }
    // Once done, done for good.
    EXPECT_EQ(selectNextMove(picker, board), NONE_MOVE);
    EXPECT_EQ(selectNextMove(picker, board), NONE_MOVE);
    return out;
}

std::vector<std::string> texts(const std::vector<Move>& moves) {
    return moveTexts(moves.data(), int(moves.size()));
}

bool isNoisy(const Board& board, Move move) {
    return board.squares[moveTo(move)] != EMPTY || moveType(move) == ENPASS_MOVE ||
           moveType(move) == PROMOTION_MOVE;
}

}  // namespace

// Whatever table move and (distinct) killers it is given, the picker hands out every
// pseudo-legal move exactly once and nothing else; the table move (when it
// is a move of the position) first, then the noisy moves by falling score,
// the killers that are quiet moves, and the quiet moves by falling score.
TEST(MovePicker, HandsOutEveryMoveOnceInStageOrder) {
    auto history = agedHistory();
    std::mt19937 random(7);
    const Move garbage[] = {NONE_MOVE, NULL_MOVE, makeMove(0, 63, NORMAL_MOVE),
                            makeMove(12, 28, NORMAL_MOVE)};
    for (const char* fen : Benchmarks) {
        const Board board = boardFromFen(fen);
        Move all[MAX_MOVES];
        int count = 0;
        genAllMoves(board, all, count);
        ASSERT_GT(count, 0) << fen;
        for (int trial = 0; trial < 12; trial++) {
            auto pick = [&](int kind) { return kind == 0 ? all[random() % count] : garbage[random() % 4]; };
            const Move tableMove = pick(random() % 3 == 0), killer1 = pick(random() % 3 == 0);
            // The search never keeps the same move in both killer slots.
            Move killer2 = pick(random() % 3 == 0);
            while (killer2 == killer1 && killer1 != NONE_MOVE) killer2 = pick(random() % 3 == 0);
            const std::vector<Move> out = walk(board, false, tableMove, killer1, killer2, history->table);
            SCOPED_TRACE(std::string(fen) + " trial " + std::to_string(trial));

            std::vector<Move> expected(all, all + count), got = out;
            std::sort(expected.begin(), expected.end());
            std::sort(got.begin(), got.end());
            EXPECT_EQ(got, expected);

            size_t i = 0;
            if (moveIsPsuedoLegal(board, tableMove)) {
                ASSERT_FALSE(out.empty());
                EXPECT_EQ(out[i++], tableMove);
            }
            int lastNoisy = INT32_MAX;
            for (; i < out.size() && isNoisy(board, out[i]); i++) {
                const int value = noisyMoveValue(board, out[i]);
                EXPECT_LE(value, lastNoisy);
                lastNoisy = value;
            }
            for (Move killer : {killer1, killer2})
                if (killer != tableMove && moveIsPsuedoLegal(board, killer) && !isNoisy(board, killer)) {
                    ASSERT_LT(i, out.size());
                    EXPECT_EQ(out[i++], killer);
                }
            for (; i < out.size(); i++)
                EXPECT_FALSE(isNoisy(board, out[i])) << "noisy move after the quiet stage";
        }
    }
}

TEST(MovePicker, TableMoveAndKillersComeOutOnce) {
    auto history = agedHistory();
    // e4xd5 is a capture, Nb1-c3 and Ng1-f3 are quiet.
    const Board board = boardFromFen("4k3/8/8/3p4/4P3/8/8/1N2K1N1 w - - 0 1");
    const Move capture = findMove(board, "e4d5"), nc3 = findMove(board, "b1c3"),
               nf3 = findMove(board, "g1f3");

    std::vector<std::string> out = texts(walk(board, false, capture, nf3, nc3, history->table));
    ASSERT_GE(out.size(), 4u);
    EXPECT_EQ(out[0], "e4d5");  // the table move, not again in the noisy stage
    EXPECT_EQ(out[1], "g1f3");  // the killers in their stages
    EXPECT_EQ(out[2], "b1c3");
    EXPECT_EQ(std::count(out.begin(), out.end(), "e4d5"), 1);
    EXPECT_EQ(std::count(out.begin(), out.end(), "g1f3"), 1);
    EXPECT_EQ(std::count(out.begin(), out.end(), "b1c3"), 1);

    // A killer equal to the table move is dropped; a killer that is a
    // capture here comes out in the noisy stage only.
    out = texts(walk(board, false, nf3, nf3, capture, history->table));
    EXPECT_EQ(out[0], "g1f3");
    EXPECT_EQ(out[1], "e4d5");
    EXPECT_EQ(std::count(out.begin(), out.end(), "g1f3"), 1);
    EXPECT_EQ(std::count(out.begin(), out.end(), "e4d5"), 1);

    // NONE_MOVE, NULL_MOVE and a move of another position are never handed
    // out by the table stage.
    for (Move bad : {NONE_MOVE, NULL_MOVE, makeMove(squareNamed("d5"), squareNamed("d4"), NORMAL_MOVE)}) {
        out = texts(walk(board, false, bad, NONE_MOVE, NONE_MOVE, history->table));
        EXPECT_EQ(out[0], "e4d5");  // the only noisy move comes first
    }
}

TEST(MovePicker, NoisyScores) {
    struct {
        const char* fen;
        const char* move;
        int value;
    } cases[] = {
        {"4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1", "e4d5", 880},  // pawn takes queen
        {"4k3/8/8/3p4/8/8/8/3QK3 w - - 0 1", "d1d5", 89},    // queen takes pawn
        {"4k3/8/8/8/8/8/3n4/4K3 w - - 0 1", "e1d2", 295},    // king takes knight
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8q", 880},   // quiet queen promotion
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8r", 0},     // other promotions: the capture only
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8n", 0},
        {"r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7a8q", 1363},  // takes a rook and promotes to a queen
        {"r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7a8b", 483},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", 93},         // en passant
        {"4k3/8/8/8/8/8/1p6/R3K3 b - - 0 1", "b2a1q", 483 + 880},  // black alike
    };
    for (const auto& c : cases) {
        const Board board = boardFromFen(c.fen);
        const Move move = findMove(board, c.move);
        ASSERT_NE(move, NONE_MOVE) << c.fen << " " << c.move;
        EXPECT_EQ(noisyMoveValue(board, move), c.value) << c.fen << " " << c.move;
    }
}

TEST(MovePicker, QuietScoresAddHistoryToThePlacementGain) {
    auto history = agedHistory();
    const Board board = boardFromFen("4k3/8/8/8/8/8/8/1N2K3 w - - 0 1");
    const Move move = findMove(board, "b1c3");
    const int plain = quietMoveValue(board, move, history->table);  // counters 1 of 1: 512
    history->table[WHITE][squareNamed("b1")][squareNamed("c3")] = {3, 4};
    EXPECT_EQ(quietMoveValue(board, move, history->table), plain - 512 + 384);
    history->table[WHITE][squareNamed("b1")][squareNamed("c3")] = {0, 4000000000u};
    EXPECT_EQ(quietMoveValue(board, move, history->table), plain - 512);

    // The gain is seen from the mover's side: a black move and its white
    // mirror image score alike.
    const Board mirror = boardFromFen("1n2k3/8/8/8/8/8/8/4K3 b - - 0 1");
    EXPECT_EQ(quietMoveValue(mirror, findMove(mirror, "b8c6"), agedHistory()->table), plain);
}

TEST(MovePicker, EqualScoresComeOutByIndexAfterEarlierSwaps) {
    auto history = agedHistory();
    // Two pawn captures of pawns score alike: generation order decides.
    const Board board = boardFromFen("4k3/8/8/2p1p3/3P4/8/8/4K3 w - - 0 1");
    EXPECT_EQ(texts(walk(board, true, NONE_MOVE, NONE_MOVE, NONE_MOVE, history->table)),
              (std::vector<std::string>{"d4c5", "d4e5"}));

    // The selection moves the last move into the gap it leaves, so later ties
    // are not broken by first generation: scores 7 9 7 1 7 come out as the
    // 9, the first 7, then the fifth 7 (moved into slot 1), the third, the 1.
    MovePicker picker;
    initializeMovePicker(picker, true, NONE_MOVE, NONE_MOVE, NONE_MOVE, history->table);
    const int values[5] = {7, 9, 7, 1, 7};
    for (int i = 0; i < 5; i++) {
        picker.moves[i] = Move(100 + i);
        picker.values[i] = values[i];
    }
    picker.noisySize = picker.noisyLeft = 5;
    picker.stage = STAGE_NOISY;
    std::vector<int> order;
    while (const Move move = selectNextMove(picker, board)) order.push_back(move - 100);
    EXPECT_EQ(order, (std::vector<int>{1, 0, 4, 2, 3}));
}

TEST(MovePicker, NoisyOnlyMode) {
    auto history = agedHistory();
    // No capture or promotion: nothing at all, and no quiet move generated.
    const Board quiet = boardFromFen(START_FEN);
    MovePicker picker;
    initializeMovePicker(picker, true, NONE_MOVE, NONE_MOVE, NONE_MOVE, history->table);
    EXPECT_EQ(selectNextMove(picker, quiet), NONE_MOVE);
    EXPECT_EQ(picker.stage, STAGE_DONE);
    EXPECT_EQ(picker.quietLeft, 0);

    // Generated as e4d5 (93), b8q (880), b8r, b8b, b8n (0 each); the swaps
    // of the first two picks put b8b ahead of b8r.
    const Board board = boardFromFen("4k3/1P6/8/3p4/4P3/8/8/4K3 w - - 0 1");
    EXPECT_EQ(texts(walk(board, true, NONE_MOVE, NONE_MOVE, NONE_MOVE, history->table)),
              (std::vector<std::string>{"b7b8q", "e4d5", "b7b8b", "b7b8r", "b7b8n"}));
}

TEST(MovePicker, PositionWithoutLegalMovesStillYieldsPseudoLegalOnes) {
    auto history = agedHistory();
    // Stalemate: the king's pseudo-legal moves all walk into attacks.
    const Board board = boardFromFen("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1");
    EXPECT_EQ(walk(board, false, NONE_MOVE, NONE_MOVE, NONE_MOVE, history->table).size(), 3u);
}

// The search stops asking for moves at a futile node once only quiet moves
// are left; the picker must never hand out a noisy move after saying so.
TEST(MovePicker, OnlyQuietMovesLeftAfterTheNoisyStage) {
    auto history = agedHistory();
    std::mt19937 random(3);
    for (const char* fen : Benchmarks) {
        const Board board = boardFromFen(fen);
        Move all[MAX_MOVES];
        int count = 0;
        genAllMoves(board, all, count);
        for (int trial = 0; trial < 8; trial++) {
            const Move tableMove = trial % 2 ? all[random() % count] : NONE_MOVE;
            const Move killer1 = all[random() % count],
                       killer2 = trial % 3 ? all[random() % count] : NONE_MOVE;
            MovePicker picker;
            initializeMovePicker(picker, false, tableMove, killer1, killer2 == killer1 ? NONE_MOVE : killer2,
                                 history->table);
            EXPECT_FALSE(onlyQuietMovesLeft(picker));
            bool saidQuiet = false;
            while (true) {
                saidQuiet = saidQuiet || onlyQuietMovesLeft(picker);
                const Move move = selectNextMove(picker, board);
                if (move == NONE_MOVE) break;
                if (saidQuiet) {
                    EXPECT_FALSE(isNoisy(board, move)) << fen << " " << texts({move})[0];
                }
            }
            EXPECT_TRUE(onlyQuietMovesLeft(picker));
        }
    }
}
