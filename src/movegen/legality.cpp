#include "movegen/legality.h"

#include "board/castling.h"
#include "board/move.h"
#include "movegen/attacks.h"

namespace {

int castleIsPseudoLegal(const Board& board, int from, int to, Bitboard occupied) {
    for (const Castling& castling : Castlings) {
        if (castling.kingFrom != from || castling.kingTo != to) continue;
        if (castling.colour != board.turn) return 0;
        if (occupied & castling.mustBeEmpty) return 0;
        if (!(board.castleRights & castling.right)) return 0;
        if (!isNotInCheck(board, board.turn)) return 0;
        return !squareIsAttacked(board, board.turn, castling.kingCrosses);
    }
    return 0;
}

int pawnMoveIsPseudoLegal(const Board& board, Move move, Bitboard enemy, Bitboard occupied) {
    const int t = board.turn, from = moveFrom(move), to = moveTo(move);
    const Bitboard lastRank = t == WHITE ? RANK_8 : RANK_1;
    const Bitboard captures = pawnAttacks(t, from) & enemy;
    const int forward = t == WHITE ? 8 : -8;
    const int pushTo = from + forward;
    Bitboard push = 0;
    if (pushTo >= 0 && pushTo < 64 && !(occupied & squareBit(pushTo))) push = squareBit(pushTo);

    switch (moveType(move)) {
        case ENPASS_MOVE:
            return board.epSquare != -1 && to == board.epSquare && (pawnAttacks(t, from) & squareBit(to));
        case NORMAL_MOVE: {
            Bitboard targets = (push | captures) & ~lastRank;
            const Bitboard startRank = t == WHITE ? RANK_2 : RANK_7;
            const Bitboard landing = t == WHITE ? RANK_4 : RANK_5;
            if (push && (squareBit(from) & startRank)) {
                const int doubleTo = pushTo + forward;
                if (!(occupied & squareBit(doubleTo))) targets |= squareBit(doubleTo) & landing;
            }
            return (targets & squareBit(to)) != 0;
        }
        case PROMOTION_MOVE:
            return ((push | captures) & lastRank & squareBit(to)) != 0;
        default:
            return 0;
    }
}

}  // namespace

int moveIsPsuedoLegal(const Board& board, Move move) {
    if (move == NONE_MOVE || move == NULL_MOVE) return 0;

    const int t = board.turn, from = moveFrom(move), to = moveTo(move);
    const int code = board.squares[from];
    if (code == EMPTY || pieceColour(code) != t) return 0;
    if (movePromotion(move) != 0 && moveType(move) != PROMOTION_MOVE) return 0;

    const Bitboard own = board.colours[t], enemy = board.colours[1 - t];
    const Bitboard occupied = own | enemy;

    switch (pieceType(code)) {
        case PAWN:
            return pawnMoveIsPseudoLegal(board, move, enemy, occupied);
        case KING:
            if (moveType(move) == CASTLE_MOVE) return castleIsPseudoLegal(board, from, to, occupied);
            if (moveType(move) != NORMAL_MOVE) return 0;
            return (KingMap[from] & ~own & squareBit(to)) != 0;
        default: {
            if (moveType(move) != NORMAL_MOVE) return 0;
            const int type = pieceType(code);
            Bitboard targets = type == KNIGHT   ? KnightMap[from]
                               : type == BISHOP ? bishopAttacks(from, occupied)
                               : type == ROOK   ? rookAttacks(from, occupied)
                                                : queenAttacks(from, occupied);
            return (targets & ~own & squareBit(to)) != 0;
        }
    }
}

int moveIsLegal(const Board& board, Move move) {
    if (!moveIsPsuedoLegal(board, move)) return 0;
    Board copy = board;
    Undo undo;
    applyMove(copy, move, undo);
    return isNotInCheck(copy, board.turn);
}
