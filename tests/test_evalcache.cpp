// The evaluation cache: it hands out exactly what evaluateBoard gives, for
// scores of either sign, and an empty slot never passes for a score.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "eval_test_support.h"
#include "evaluate/evalcache.h"
#include "evaluate/evaluate.h"

namespace {

struct Caches {
    PawnTable pawns;
    EvalCache evals;
};

std::unique_ptr<Caches> emptyCaches() {
    auto caches = std::make_unique<Caches>();
    clearPawnTable(caches->pawns);
    clearEvalCache(caches->evals);
    return caches;
}

}  // namespace

TEST(EvalCache, HandsOutTheEvaluationOnMissAndOnHit) {
    auto caches = emptyCaches();
    struct Case {
        const char* fen;
        bool beyondField;  // too large a score to be kept
    };
    const Case cases[] = {
        {START_FEN, false},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 10", false},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 10", false},
        {"7k/8/8/8/8/8/QQQQQQQ1/QQQQKQQQ w - - 0 1", true},
        {"7k/8/8/8/8/8/QQQQQQQ1/QQQQKQQQ b - - 0 1", true},
        {"8/8/8/8/8/8/8/K6k w - - 0 1", false},  // 0
    };
    for (const Case& c : cases) {
        const Board board = boardFromFen(c.fen);
        const int expected = evaluateBoard(board, caches->pawns);
        EXPECT_EQ(std::abs(expected) >= EVAL_SCORE_LIMIT, c.beyondField) << c.fen;
        EXPECT_EQ(cachedEvaluation(board, caches->pawns, caches->evals), expected) << c.fen;
        EXPECT_EQ(cachedEvaluation(board, caches->pawns, caches->evals), expected) << c.fen;
    }
}

TEST(EvalCache, AnEmptySlotIsNoScore) {
    // Keys whose bits above the slot index are all zero, and one that is zero
    // altogether, meet slots holding key bits 0.
    auto caches = emptyCaches();
    Board board = boardFromFen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 10");
    const int expected = evaluateBoard(board, caches->pawns);
    ASSERT_NE(expected, 0);
    for (uint64_t key : {uint64_t(0), uint64_t(1), uint64_t(EVAL_CACHE_SIZE - 1)}) {
        board.hash = key;
        EXPECT_EQ(cachedEvaluation(board, caches->pawns, caches->evals), expected) << key;
    }
}
