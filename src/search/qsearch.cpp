// The quiescence search: captures and promotions only, best first, with the
// static evaluation as the score of standing pat.
#include "board/move.h"
#include "evaluate/evaluate.h"
#include "evaluate/weights.h"
#include "movegen/legality.h"
#include "search/picker.h"
#include "search/search.h"

namespace {

// What the side not to move could lose at most, by its strongest piece: a
// node that cannot reach alpha even with it is hopeless.
inline int nodeDeltaMargin(const Board& board) {
    const Bitboard theirs = board.colours[1 - board.turn];
    if (theirs & board.pieces[QUEEN]) return 935;
    if (theirs & board.pieces[ROOK]) return 518;
    return 317;
}

// A pawn about to promote, of either colour, can change the score by far
// more than any margin.
inline bool pawnAboutToPromote(const Board& board) {
    return (board.pieces[PAWN] & ((board.colours[WHITE] & RANK_7) | (board.colours[BLACK] & RANK_2))) != 0;
}

// The material a noisy move wins: the victim, and for a promotion the new
// piece less the pawn.
inline int moveGain(const Board& board, Move move) {
    int gain = PieceValues[pieceType(board.squares[moveTo(move)])][EG];
    if (moveType(move) == PROMOTION_MOVE)
        gain += PieceValues[movePromotionType(move)][EG] - PieceValues[PAWN][EG];
    return gain;
}

constexpr int MOVE_DELTA_MARGIN = 55;

}  // namespace

int qsearch(Thread& thread, PVariation& pv, int alpha, int beta, int height) {
    Board& board = thread.board;
    PVariation childPV;
    // Step 1. Empty variation.
    pv.length = 0;

    // Step 2. Stop test (may leave the whole search), and count the node.
    checkForStop(thread);
    countNode(thread);
    noteHeight(thread, height);

    // Step 3. At the deepest height the variation can hold, the static
    // evaluation is the score.
    if (height > MAX_HEIGHT - 1) return cachedEvaluation(board, thread.pawnTable, thread.evalCache);

    // Step 4. Stand pat: the side to move may decline every capture.
    const int eval = cachedEvaluation(board, thread.pawnTable, thread.evalCache);
    int best = eval;
    if (eval > alpha) alpha = eval;
    if (alpha >= beta) return eval;

    // Step 5. Delta pruning of the node: even the best capture cannot
    // reach alpha.
    if (eval + nodeDeltaMargin(board) < alpha && !pawnAboutToPromote(board)) return eval;

    // Step 6. Noisy moves, best first.
    MovePicker picker;
    initializeMovePicker(picker, true, NONE_MOVE, NONE_MOVE, NONE_MOVE, thread.history);
    Undo undo;
    while (const Move move = selectNextMove(picker, board)) {
        // Step 6.1. Delta pruning of the move.
        if (eval + MOVE_DELTA_MARGIN + moveGain(board, move) < alpha) continue;

        // Step 6.2. Legality, then the reply.
        applyMove(board, move, undo);
        prefetchPawnEntry(thread.pawnTable, board.pawnHash);
        if (!isNotInCheck(board, 1 - board.turn)) {
            revertMove(board, move, undo);
            continue;
        }
        const int value = -qsearch(thread, childPV, -beta, -alpha, height + 1);
        revertMove(board, move, undo);

        // Step 6.3. A better score, the variation above alpha, and the
        // cut-off.
        if (value > best) {
            best = value;
            if (value > alpha) {
                alpha = value;
                extendVariation(pv, move, childPV);
            }
        }
        if (alpha >= beta) return best;
    }
    return best;
}
