// Making and unmaking moves with incremental keys and piece-square sums.
#pragma once

#include "board/board.h"
#include "board/castling.h"

// What applyMove saves and revertMove restores: the BoardState before the
// move, and the code that stood on the captured square (EMPTY when none).
struct Undo : BoardState {
    int capturePiece;
};

void applyMove(Board& board, Move move, Undo& undo);
void applyNormalMove(Board& board, Move move, Undo& undo);
void applyCastleMove(Board& board, Move move, Undo& undo);
void applyEnpassMove(Board& board, Move move, Undo& undo);
void applyPromotionMove(Board& board, Move move, Undo& undo);

// The null move of the search: passes the turn, pushes NULL_MOVE on the key
// history. Only hash, epSquare, turn and numMoves change.
void applyNullMove(Board& board, Undo& undo);
void revertNullMove(Board& board, const Undo& undo);

// Long algebraic text: e2e4, e1g1, e7e8q. text needs room for 6 characters.
void moveToString(Move move, char* text);

// The squares of the pawn taken en passant, seen from the mover.
inline int enpassVictim(int epSquare, int mover) { return mover == WHITE ? epSquare - 8 : epSquare + 8; }

// Unmakes move: the BoardState comes back from undo in one copy, the
// placement by the reverse piece moves. Inline: it is on the hottest path.
inline void revertMove(Board& board, Move move, const Undo& undo) {
    const int from = moveFrom(move), to = moveTo(move);
    board.numMoves -= 1;
    static_cast<BoardState&>(board) = undo;

    const int mover = undo.turn, captured = undo.capturePiece;
    switch (moveType(move)) {
        case NORMAL_MOVE:
            movePiece(board, board.squares[to], to, from);
            putPiece(board, captured, to);
            break;
        case CASTLE_MOVE: {
            const Castling& castling = castlingTo(to);
            movePiece(board, makePiece(KING, mover), to, from);
            movePiece(board, makePiece(ROOK, mover), castling.rookTo, castling.rookFrom);
            break;
        }
        case ENPASS_MOVE:
            movePiece(board, makePiece(PAWN, mover), to, from);
            putPiece(board, captured, enpassVictim(undo.epSquare, mover));
            break;
        default:  // PROMOTION_MOVE
            removePiece(board, board.squares[to], to);
            putPiece(board, captured, to);
            putPiece(board, makePiece(PAWN, mover), from);
            break;
    }
}
