#include "movegen/perft.h"

#include "board/move.h"
#include "movegen/exposure.h"
#include "movegen/legality.h"
#include "movegen/movegen.h"

namespace {

// GCC would fold the two copies of countLeaves below into one, identical
// as they are; clang folds no functions unless asked to.
#if defined(__GNUC__) && !defined(__clang__)
#define KEEP_APART __attribute__((no_icf))
#else
#define KEEP_APART
#endif

// The last ply: every move made, tested and unmade, and counted when legal,
// as the recursion's depth-0 case would count it. A function of its own, so
// that the compiler fits its registers to this loop alone: inside perft's
// frame the inlined maker spills its values to memory (about a quarter
// slower). Every move starts from the same position, so its state is saved
// once for all of them. The count that can be stopped has a copy of its
// own (Stoppable), so that the other one's stays fitted to its one caller:
// the perft command counts from the engine's current position, whose
// address the linker's optimiser builds into that copy (a third faster).
template <bool Stoppable>
[[gnu::noinline]] KEEP_APART uint64_t countLeaves(Board& board, const Move* moves, int count,
                                                  Bitboard exposing) {
    const int us = board.turn;
    uint64_t total = 0;
    Undo undo;
    saveBoardState(board, undo);
    for (int i = count - 1; i >= 0; i--) {
        applyMoveOverSaved(board, moves[i], undo);
        total += !mayExposeKing(exposing, moves[i]) || isNotInCheck(board, us);
        revertMove(board, moves[i], undo);
    }
    return total;
}

// Every leaf is made, tested and unmade: perft checks the make/unmake path
// exactly as the search uses it. The list is walked from its last move. A
// side not in check tests only the moves that can expose its king; the
// others are legal as they stand. Every move of the list starts from this
// position, so its state is saved once. A count that can be stopped looks
// at its flag at every node two plies or more above the leaves, a few
// microseconds apart; the one that cannot is compiled without the test.
template <bool Stoppable>
[[gnu::noinline]] uint64_t countTree(Board& board, int depth, const std::atomic<bool>* stop) {
    if (depth <= 0) return 1;
    if constexpr (Stoppable)
        if (depth >= 2 && stop->load(std::memory_order_relaxed)) return 0;

    Move moves[MAX_MOVES];
    int count = 0;
    genAllMoves(board, moves, count);

    const int us = board.turn;
    const Bitboard exposing = isNotInCheck(board, us) ? exposingSquares(board) : ~Bitboard(0);
    if (depth == 1) return countLeaves<Stoppable>(board, moves, count, exposing);

    uint64_t total = 0;
    Undo undo;
    saveBoardState(board, undo);
    for (int i = count - 1; i >= 0; i--) {
        applyMoveOverSaved(board, moves[i], undo);
        if (!mayExposeKing(exposing, moves[i]) || isNotInCheck(board, us))
            total += countTree<Stoppable>(board, depth - 1, stop);
        revertMove(board, moves[i], undo);
    }
    return total;
}

}  // namespace

uint64_t perft(Board& board, int depth) { return countTree<false>(board, depth, nullptr); }

uint64_t perft(Board& board, int depth, const std::atomic<bool>& stop) {
    return countTree<true>(board, depth, &stop);
}
