/*
 * Finds the move a text names by writing out each generated move and comparing, so the result is
 * always one the generator lists, though it may leave the king in check.
 */
#include "movegen/movetext.h"

#include <cstring>

#include "board/move.h"
#include "movegen/movegen.h"

Move moveFromString(const Board& board, const char* text) {
    Move moves[MAX_MOVES];
    int count = 0;
    genAllMoves(board, moves, count);
    const CastlingRules& rules = board.castling;
    // Room for two squares, a promotion letter and the terminator, as in e7e8q.
    char written[6];
    for (int i = count - 1; i >= 0; i--) {
        moveToString(moves[i], written, rules);
        if (std::strcmp(written, text) == 0) return moves[i];
        if (moveType(moves[i]) == CASTLE_MOVE && rules.chess960 &&
            isStandardCastling(rules.castlings[castlingIndexTo(moveTo(moves[i]))])) {
            moveToString(moves[i], written, StandardCastling);
            if (std::strcmp(written, text) == 0) return moves[i];
        }
    }
    return NONE_MOVE;
}
