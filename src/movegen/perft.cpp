#include "movegen/perft.h"

#include "board/move.h"
#include "movegen/exposure.h"
#include "movegen/legality.h"
#include "movegen/movegen.h"

namespace {

// The last ply: every move made, tested and unmade, and counted when legal,
// as the recursion's depth-0 case would count it. A function of its own, so
// that the compiler fits its registers to this loop alone: inside perft's
// frame the inlined maker spills its values to memory (about a quarter
// slower). Every move starts from the same position, so its state is saved
// once for all of them.
[[gnu::noinline]] uint64_t countLeaves(Board& board, const Move* moves, int count, Bitboard exposing) {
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

}  // namespace

// Every leaf is made, tested and unmade: perft checks the make/unmake path
// exactly as the search uses it. The list is walked from its last move. A
// side not in check tests only the moves that can expose its king; the
// others are legal as they stand. Every move of the list starts from this
// position, so its state is saved once.
uint64_t perft(Board& board, int depth) {
    if (depth <= 0) return 1;

    Move moves[MAX_MOVES];
    int count = 0;
    genAllMoves(board, moves, count);

    const int us = board.turn;
    const Bitboard exposing = isNotInCheck(board, us) ? exposingSquares(board) : ~Bitboard(0);
    if (depth == 1) return countLeaves(board, moves, count, exposing);

    uint64_t total = 0;
    Undo undo;
    saveBoardState(board, undo);
    for (int i = count - 1; i >= 0; i--) {
        applyMoveOverSaved(board, moves[i], undo);
        if (!mayExposeKing(exposing, moves[i]) || isNotInCheck(board, us)) total += perft(board, depth - 1);
        revertMove(board, moves[i], undo);
    }
    return total;
}
