#include "search/picker.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "evaluate/weights.h"
#include "movegen/legality.h"
#include "movegen/movegen.h"

namespace {

// A queen promotion has every one of the move word's top four bits set.
constexpr int QUEEN_PROMOTION_BITS = PROMOTION_MOVE | PROMOTE_TO_QUEEN;

// Selection sort, one step per call: the highest score of the range, the
// lowest index among equals; the range's last move takes its place.
//
// The scan is one maximum over keys that hold the score above nine bits of
// 511 - index, so that of equal scores the lowest index has the largest key:
// a loop without branches that the compiler runs on several keys at once.
// Scores stay far inside the 23 bits this leaves (they are at most a few
// thousand either way), and an index below MAX_MOVES fits in nine bits.
constexpr int INDEX_BITS = 9;
constexpr int INDEX_MASK = (1 << INDEX_BITS) - 1;
static_assert(MAX_MOVES <= 1 << INDEX_BITS);

Move popBestMove(MovePicker& picker, int first, int& left) {
    const int last = first + left - 1;
    int bestKey = INT_MIN;
    for (int i = first; i <= last; i++)
        bestKey = std::max(bestKey, picker.values[i] * (1 << INDEX_BITS) + (INDEX_MASK - i));
    const int best = INDEX_MASK - (bestKey & INDEX_MASK);
    const Move move = picker.moves[best];
    picker.moves[best] = picker.moves[last];
    picker.values[best] = picker.values[last];
    left -= 1;
    return move;
}

inline bool usable(const Board& board, Move move) {
    return move != NONE_MOVE && move != NULL_MOVE && moveIsPsuedoLegal(board, move);
}

}  // namespace

int noisyMoveValue(const Board& board, Move move) {
    int value =
        PieceValues[pieceType(board.squares[moveTo(move)])][EG] - pieceType(board.squares[moveFrom(move)]);
    if ((move & QUEEN_PROMOTION_BITS) == QUEEN_PROMOTION_BITS)
        value += PieceValues[QUEEN][EG];
    else if (moveType(move) == ENPASS_MOVE)
        value = PieceValues[PAWN][EG];
    return value;
}

int quietMoveValue(const Board& board, Move move, const HistoryTable& history) {
    const int from = moveFrom(move), to = moveTo(move), piece = board.squares[from];
    return historyScore(history[board.turn][from][to], 512) + std::abs(PSQTMidgame[piece][to]) -
           std::abs(PSQTMidgame[piece][from]);
}

void initializeMovePicker(MovePicker& picker, bool noisyOnly, Move tableMove, Move killer1, Move killer2,
                          const HistoryTable& history) {
    picker.noisyOnly = noisyOnly;
    picker.stage = STAGE_TABLE;
    picker.noisyLeft = picker.quietLeft = 0;
    picker.tableMove = tableMove;
    picker.killer1 = killer1 == tableMove ? NONE_MOVE : killer1;
    picker.killer2 = killer2 == tableMove ? NONE_MOVE : killer2;
    picker.history = &history;
}

Move selectNextMove(MovePicker& picker, const Board& board) {
    switch (picker.stage) {
        case STAGE_TABLE:
            picker.stage = STAGE_GENERATE_NOISY;
            if (usable(board, picker.tableMove)) return picker.tableMove;
            [[fallthrough]];

        case STAGE_GENERATE_NOISY:
            genNoisyMoves(board, picker.moves, picker.noisyLeft);
            for (int i = 0; i < picker.noisyLeft; i++)
                picker.values[i] = noisyMoveValue(board, picker.moves[i]);
            picker.noisySize = picker.noisyLeft;
            picker.stage = STAGE_NOISY;
            [[fallthrough]];

        case STAGE_NOISY:
            while (picker.noisyLeft > 0) {
                const Move move = popBestMove(picker, 0, picker.noisyLeft);
                if (move == picker.tableMove) continue;
                // A killer that is a capture here comes out now, not again.
                if (move == picker.killer1) picker.killer1 = NONE_MOVE;
                if (move == picker.killer2) picker.killer2 = NONE_MOVE;
                return move;
            }
            if (picker.noisyOnly) {
                picker.stage = STAGE_DONE;
                return NONE_MOVE;
            }
            picker.stage = STAGE_KILLER_1;
            [[fallthrough]];

        case STAGE_KILLER_1:
            picker.stage = STAGE_KILLER_2;
            if (usable(board, picker.killer1)) return picker.killer1;
            [[fallthrough]];

        case STAGE_KILLER_2:
            picker.stage = STAGE_GENERATE_QUIET;
            if (usable(board, picker.killer2)) return picker.killer2;
            [[fallthrough]];

        case STAGE_GENERATE_QUIET: {
            int count = picker.noisySize;
            genQuietMoves(board, picker.moves, count);
            picker.quietLeft = count - picker.noisySize;
            for (int i = picker.noisySize; i < count; i++)
                picker.values[i] = quietMoveValue(board, picker.moves[i], *picker.history);
            picker.stage = STAGE_QUIET;
        }
            [[fallthrough]];

        case STAGE_QUIET:
            while (picker.quietLeft > 0) {
                const Move move = popBestMove(picker, picker.noisySize, picker.quietLeft);
                if (move == picker.tableMove || move == picker.killer1 || move == picker.killer2) continue;
                return move;
            }
            picker.stage = STAGE_DONE;
            [[fallthrough]];

        default:
            return NONE_MOVE;
    }
}
