// Making and unmaking moves with incremental keys and piece-square sums.
// The normal maker, applyMove and revertMove are inline here: they run at
// every node of perft and the searches, and a call through a table of
// makers kept the compiler from fitting them to their callers.
#pragma once

#include "board/board.h"
#include "board/castling.h"
#include "board/zobrist.h"
#include "evaluate/psqt.h"

// What applyMove saves and revertMove restores: the BoardState before the
// move, and the code that stood on the captured square (EMPTY when none).
struct Undo : BoardState {
    int capturePiece;
};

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

// What a move does to the keys and the running sums, gathered here and added
// to the Board once at the end of the maker. Added to the Board piece by
// piece, every update would go to memory: the key tables are plain arrays of
// the same types as the Board's fields, so the compiler must assume that
// they overlap.
struct ScoreChange {
    uint64_t hash = 0, pawnHash = 0;
    int midgame = 0, endgame = 0;

    // A piece enters or leaves a square. The rows of EMPTY are zero, so the
    // makers apply these to whatever stands on a target square. A pawn's key
    // in PawnKeys is its key in ZorbistKeys and every other piece's is zero:
    // the pawn key is taken from the one key already loaded.
    void pieceIn(int code, int sq) {
        const uint64_t key = ZorbistKeys[code][sq];
        hash ^= key;
        pawnHash ^= key & pawnKeyMask(code);
        midgame += PSQTMidgame[code][sq];
        endgame += PSQTEndgame[code][sq];
    }
    void pieceOut(int code, int sq) {
        const uint64_t key = ZorbistKeys[code][sq];
        hash ^= key;
        pawnHash ^= key & pawnKeyMask(code);
        midgame -= PSQTMidgame[code][sq];
        endgame -= PSQTEndgame[code][sq];
    }
    static uint64_t pawnKeyMask(int code) { return pieceType(code) == PAWN ? ~uint64_t(0) : 0; }
    void pieceMoved(int code, int from, int to) {
        pieceOut(code, from);
        pieceIn(code, to);
    }

    // Most moves keep the rights; their keys would cancel, so they are
    // skipped.
    void castleRights(Board& board, int rights) {
        if (rights == board.castleRights) return;
        hash ^= castleKey(board.castleRights) ^ castleKey(rights);
        board.castleRights = rights;
    }
    void clearEnpass(Board& board) {
        if (board.epSquare == -1) return;
        hash ^= enpassKey(board.epSquare & 7);
        board.epSquare = -1;
    }

    void addTo(Board& board) const {
        board.hash ^= hash;
        board.pawnHash ^= pawnHash;
        board.midgame += midgame;
        board.endgame += endgame;
    }
};

// Makes move, which must be pseudo-legal on board; fills undo. The legality
// test (the mover's king not attacked) is the caller's.
inline void applyMove(Board& board, Move move, Undo& undo) {
    static_cast<BoardState&>(undo) = board;

    board.keyHistory[board.numMoves++] = board.hash;
    board.fiftyMoveRule += 1;
    board.hash ^= sideKey();

    switch (moveType(move)) {
        case NORMAL_MOVE:
            applyNormalMove(board, move, undo);
            break;
        case CASTLE_MOVE:
            applyCastleMove(board, move, undo);
            break;
        case ENPASS_MOVE:
            applyEnpassMove(board, move, undo);
            break;
        default:
            applyPromotionMove(board, move, undo);
            break;
    }
}

// Unmakes move: the BoardState comes back from undo in one copy, the
// placement by the reverse piece moves.
inline void revertMove(Board& board, Move move, const Undo& undo) {
    const int from = moveFrom(move), to = moveTo(move);
    board.numMoves -= 1;
    static_cast<BoardState&>(board) = undo;

    const int mover = undo.turn, captured = undo.capturePiece;
    switch (moveType(move)) {
        case NORMAL_MOVE:
            movePiece(board, board.squares[to], to, from);
            if (captured != EMPTY) putPiece(board, captured, to);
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
