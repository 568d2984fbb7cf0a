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
    pv.length = 0;

    checkForStop(thread);
    countNode(thread);

    if (height > MAX_HEIGHT - 1) return cachedEvaluation(board, thread.pawnTable, thread.evalCache);

    // Stand pat.
    const int eval = cachedEvaluation(board, thread.pawnTable, thread.evalCache);
    int best = eval;
    if (eval > alpha) alpha = eval;
    if (alpha >= beta) return eval;

    if (eval + nodeDeltaMargin(board) < alpha && !pawnAboutToPromote(board)) return eval;

    MovePicker picker;
    initializeMovePicker(picker, 1, NONE_MOVE, NONE_MOVE, NONE_MOVE, thread.history);
    Undo undo;
    while (const Move move = selectNextMove(picker, board)) {
        if (eval + MOVE_DELTA_MARGIN + moveGain(board, move) < alpha) continue;

        applyMove(board, move, undo);
        prefetchPawnEntry(thread.pawnTable, board.pawnHash);
        if (!isNotInCheck(board, 1 - board.turn)) {
            revertMove(board, move, undo);
            continue;
        }
        const int value = -qsearch(thread, childPV, -beta, -alpha, height + 1);
        revertMove(board, move, undo);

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
