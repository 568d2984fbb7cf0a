/*
 * Picks the answer from the results a search recorded, then a move to ponder on. Moves read from
 * those results, a variation or the transposition table are tested for legality before use, and a
 * failure falls through to the next source. The best move is an input to the weaker choice and the
 * ponder move, so it is settled first.
 */
#include "search/reply.h"

#include "board/move.h"
#include "movegen/legality.h"
#include "movegen/movegen.h"
#include "search/strength.h"
#include "search/ttable.h"

int legalRootMoves(const Board& board, Move* moves) {
    Move generated[MAX_MOVES];
    int count = 0, legal = 0;
    genAllMoves(board, generated, count);
    for (int i = 0; i < count; i++)
        if (moveIsLegal(board, generated[i])) moves[legal++] = generated[i];
    return legal;
}

Move replyMove(const Board& root, const SearchInfo& info, const Move* rootMoves, int rootMoveCount) {
    const Move recorded = info.bestMoves[info.completedDepth];
    if (recorded != NONE_MOVE && moveIsLegal(root, recorded)) return recorded;
    if (rootMoveCount > 0) return rootMoves[0];
    Move moves[MAX_MOVES];
    return legalRootMoves(root, moves) > 0 ? moves[0] : NONE_MOVE;
}

Move weakerReplyMove(const Board& root, const SearchInfo& info, const WeakerChoice& choice, Move best) {
    // One line leaves nothing to choose between, and depth 0 has no recorded scores.
    if (info.completedDepth == 0 || info.lastLineCount < 2) return best;
    const int line =
        chooseLine(info.lineScores[info.completedDepth], info.lastLineCount, choice.plan, choice.seed);
    // Scores and first moves come from the same depth, so one index fits both.
    const Move chosen = info.lastLineMoves[line];
    return chosen != NONE_MOVE && moveIsLegal(root, chosen) ? chosen : best;
}

Move ponderMove(const Board& root, Move best, const PVariation& line) {
    if (best == NONE_MOVE || !moveIsLegal(root, best)) return NONE_MOVE;
    // Working on a copy leaves root untouched, so the move is never reverted.
    Board after = root;
    Undo undo;
    applyMove(after, best, undo);
    if (line.length >= 2 && line.moves[0] == best && moveIsLegal(after, line.moves[1])) return line.moves[1];
    TranspositionEntry entry;
    if (getTranspositionEntry(after.hash, entry) && entry.bestMove != NONE_MOVE &&
        moveIsLegal(after, entry.bestMove))
        return entry.bestMove;
    return NONE_MOVE;
}
