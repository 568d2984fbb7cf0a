/*
 * Turns moves into long algebraic text and back; reading writes out each pseudo-legal move of the
 * position and compares strings, so both directions share one format.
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
    char written[6];
    for (int i = count - 1; i >= 0; i--) {
        moveToString(moves[i], written, rules);
        if (std::strcmp(written, text) == 0) return moves[i];
        if (moveType(moves[i]) == CASTLE_MOVE && rules.chess960 &&
            isStandardCastling(rules.castlings[castlingIndexTo(moveTo(moves[i]))])) {
            // With king e1 and rook h1, the first text was e1h1; this second try gives e1g1.
            moveToString(moves[i], written, StandardCastling);
            if (std::strcmp(written, text) == 0) return moves[i];
        }
    }
    // Malformed text ends here too, but a returned move may still leave its own king attacked.
    return NONE_MOVE;
}

void moveToString(Move move, char* text, const CastlingRules& rules) {
    const int from = moveFrom(move);
    int to = moveTo(move);
    if (moveType(move) == CASTLE_MOVE) {
        const Castling& castling = rules.castlings[castlingIndexTo(to)];
        if (!castlingIsWrittenAsKingMove(castling, rules.chess960)) to = castling.rookFrom;
    }
    writeSquareName(from, text);
    writeSquareName(to, text + 2);
    if (moveType(move) == PROMOTION_MOVE) {
        // Black's letter serves both colours, keeping promotions lower case: e7e8q.
        text[4] = pieceLetter(makePiece(movePromotionType(move), BLACK));
        text[5] = '\0';
    } else {
        text[4] = '\0';
    }
}
