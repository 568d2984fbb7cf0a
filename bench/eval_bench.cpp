// Speed of the static evaluation: evaluateBoard over the 36 positions of
// the "bench" command and the positions reached from them by a few random
// legal moves (fixed seed), with a warm pawn table, as in a search where
// most pawn placements are already cached. The time per iteration is the
// time of one call.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "board/bitutil.h"
#include "board/board.h"
#include "board/move.h"
#include "board/zobrist.h"
#include "evaluate/evaluate.h"
#include "evaluate/masks.h"
#include "evaluate/weights.h"
#include "movegen/attacks.h"
#include "movegen/legality.h"
#include "movegen/movegen.h"
#include "uci/bench.h"
#include "uci/startup.h"

namespace {

constexpr int RANDOM_PLIES = 8;  // positions kept after each random move

// Plays one random legal move; false when there is none.
bool playRandomMove(Board& board, std::mt19937& random) {
    Move moves[MAX_MOVES], legal[MAX_MOVES];
    int count = 0, legalCount = 0;
    genAllMoves(board, moves, count);
    for (int i = 0; i < count; i++) {
        Undo undo;
        applyMove(board, moves[i], undo);
        if (isNotInCheck(board, 1 - board.turn)) legal[legalCount++] = moves[i];
        revertMove(board, moves[i], undo);
    }
    if (legalCount == 0) return false;
    Undo undo;
    applyMove(board, legal[random() % unsigned(legalCount)], undo);
    board.numMoves = 0;  // the key history is of no use here
    return true;
}

std::vector<Board> benchmarkBoards() {
    initializeTables();

    std::vector<Board> boards;
    std::mt19937 random(12345);
    for (const char* fen : Benchmarks) {
        Board board{};
        initializeBoard(board, fen);
        boards.push_back(board);
        for (int ply = 0; ply < RANDOM_PLIES && playRandomMove(board, random); ply++) boards.push_back(board);
    }
    return boards;
}

void BM_EvaluateBoard(benchmark::State& state) {
    const std::vector<Board> boards = benchmarkBoards();
    auto pawnTable = std::make_unique<PawnTable>();
    for (const Board& board : boards) benchmark::DoNotOptimize(evaluateBoard(board, *pawnTable));

    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(evaluateBoard(boards[next], *pawnTable));
        if (++next == boards.size()) next = 0;
    }
    state.counters["positions"] = double(boards.size());
}
BENCHMARK(BM_EvaluateBoard);

}  // namespace

BENCHMARK_MAIN();
