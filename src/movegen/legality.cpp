/*
 * Decides whether one given move can be played on a board, without building the move list.
 * moveIsPsuedoLegal checks the piece on the from square, then hands pawns and castlings to their
 * own helpers and tests other pieces against their attack sets. moveIsLegal adds a trial of the
 * move on a copy. The pawn and castling rules restate those of the generator, so a change to
 * either needs the matching change in the other.
 */
#include "movegen/legality.h"

#include "board/move.h"
#include "movegen/attacks.h"

namespace {

bool castleIsPseudoLegal(const Board& board, int from, int to, Bitboard occupied) {
    const Castling& castling = board.castling.castlings[castlingIndexTo(to)];
    // The entry is found from the king's destination alone, so both of its squares must still
    // match the move.
    if (castling.kingFrom != from || castling.kingTo != to) return false;
    // castlingPathIsClear does not test whether the king stands in check, so that test is added
    // here.
    return castling.colour == board.turn && castlingPathIsClear(board, castling, occupied) &&
           isNotInCheck(board, board.turn);
}

bool pawnMoveIsPseudoLegal(const Board& board, Move move, Bitboard enemy, Bitboard occupied) {
    const int us = board.turn, from = moveFrom(move), to = moveTo(move);
    const Bitboard lastRank = us == WHITE ? RANK_8 : RANK_1;
    const Bitboard captures = pawnAttacks(us, from) & enemy;
    const int forward = us == WHITE ? 8 : -8;
    const int pushTo = from + forward;
    Bitboard push = 0;
    if (pushTo >= 0 && pushTo < 64 && !(occupied & squareBit(pushTo))) push = squareBit(pushTo);

    switch (moveType(move)) {
        case ENPASS_MOVE:
            return board.epSquare != -1 && to == board.epSquare &&
                   (pawnAttacks(us, from) & squareBit(to)) != 0;
        case NORMAL_MOVE: {
            // A pawn reaching the last rank must be a promotion, so a normal move there is
            // refused.
            Bitboard targets = (push | captures) & ~lastRank;
            const Bitboard startRank = us == WHITE ? RANK_2 : RANK_7;
            const Bitboard landing = us == WHITE ? RANK_4 : RANK_5;
            // A blocked first square leaves push at zero, so the pawn cannot jump over a piece.
            // From 12, pushTo is 20 and doubleTo is 28; from the start rank doubleTo stays on the
            // board.
            if (push && (squareBit(from) & startRank)) {
                const int doubleTo = pushTo + forward;
                if (!(occupied & squareBit(doubleTo))) targets |= squareBit(doubleTo) & landing;
            }
            return (targets & squareBit(to)) != 0;
        }
        case PROMOTION_MOVE:
            return ((push | captures) & lastRank & squareBit(to)) != 0;
        default:
            return false;
    }
}

}  // namespace

bool moveIsPsuedoLegal(const Board& board, Move move) {
    if (move == NONE_MOVE || move == NULL_MOVE) return false;

    const int us = board.turn, from = moveFrom(move), to = moveTo(move);
    const int code = board.squares[from];
    if (code == EMPTY || pieceColour(code) != us) return false;
    if (movePromotion(move) != 0 && moveType(move) != PROMOTION_MOVE) return false;

    const Bitboard own = board.colours[us], enemy = board.colours[1 - us];
    const Bitboard occupied = own | enemy;

    switch (pieceType(code)) {
        case PAWN:
            return pawnMoveIsPseudoLegal(board, move, enemy, occupied);
        case KING:
            if (moveType(move) == CASTLE_MOVE) return castleIsPseudoLegal(board, from, to, occupied);
            if (moveType(move) != NORMAL_MOVE) return false;
            return (KingMap[from] & ~own & squareBit(to)) != 0;
        default: {
            if (moveType(move) != NORMAL_MOVE) return false;
            const int type = pieceType(code);
            Bitboard targets = type == KNIGHT   ? KnightMap[from]
                               : type == BISHOP ? bishopAttacks(from, occupied)
                               : type == ROOK   ? rookAttacks(from, occupied)
                                                : queenAttacks(from, occupied);
            return (targets & ~own & squareBit(to)) != 0;
        }
    }
}

bool moveIsLegal(const Board& board, Move move) {
    if (!moveIsPsuedoLegal(board, move)) return false;
    Board copy = board;
    Undo undo;
    applyMove(copy, move, undo);
    // Only the copy was changed, so board.turn still names the side that moved.
    return isNotInCheck(copy, board.turn);
}
