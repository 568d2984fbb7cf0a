// Making and unmaking moves with incremental keys and piece-square sums.
// applyMove, the normal maker and revertMove are inline here, and applyMove
// and the normal maker always inlined: they run at every node of perft and
// the searches, and as calls (through a table of makers, or left to the
// compiler's choice) they cost perft a quarter of its time. The makers of
// the rare moves are calls.
#pragma once

#include <cassert>

#include "board/board.h"
#include "board/castling.h"
#include "board/consistency.h"
#include "board/zobrist.h"
#include "evaluate/psqt.h"

// What applyMove saves and revertMove restores: the BoardState before the
// move, and the code that stood on the captured square (EMPTY when none).
struct Undo : BoardState {
    int capturePiece;
};

void applyCastleMove(Board& board, Move move, Undo& undo);
void applyEnpassMove(Board& board, Move move, Undo& undo);
void applyPromotionMove(Board& board, Move move, Undo& undo);

// The null move of the search: passes the turn, pushes NULL_MOVE on the key
// history. Only hash, epSquare, turn and numMoves change.
void applyNullMove(Board& board, Undo& undo);
void revertNullMove(Board& board, const Undo& undo);

// The king and the rook of a castling, both taken off before either is put
// down: in Chess960 the king may land where its rook stood and the rook
// where the king stood, and either may stay where it is (the XOR of a
// square with itself is no move).
inline void moveCastlingPieces(Board& board, const Castling& castling, int kingFrom, int kingTo, int rookFrom,
                               int rookTo) {
    const int king = makePiece(KING, castling.colour), rook = makePiece(ROOK, castling.colour);
    const Bitboard kingPath = squareBit(kingFrom) ^ squareBit(kingTo);
    const Bitboard rookPath = squareBit(rookFrom) ^ squareBit(rookTo);
    board.pieces[KING] ^= kingPath;
    board.pieces[ROOK] ^= rookPath;
    board.colours[castling.colour] ^= kingPath ^ rookPath;
    board.squares[kingFrom] = EMPTY;
    board.squares[rookFrom] = EMPTY;
    board.squares[kingTo] = uint8_t(king);
    board.squares[rookTo] = uint8_t(rook);
}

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

    // A piece enters or leaves a square: its key and its values. The rows of
    // EMPTY are zero, so these may be applied to whatever stands on a target
    // square. Each returns the key it applied: a pawn's key in PawnKeys is
    // its key in ZorbistKeys (every other piece's is zero), so the makers add
    // the returned key to pawnHash where the piece is a pawn.
    uint64_t pieceIn(int code, int sq) {
        const uint64_t key = ZorbistKeys[code][sq];
        hash ^= key;
        midgame += PSQTMidgame[code][sq];
        endgame += PSQTEndgame[code][sq];
        return key;
    }
    uint64_t pieceOut(int code, int sq) {
        const uint64_t key = ZorbistKeys[code][sq];
        hash ^= key;
        midgame -= PSQTMidgame[code][sq];
        endgame -= PSQTEndgame[code][sq];
        return key;
    }
    uint64_t pieceMoved(int code, int from, int to) { return pieceOut(code, from) ^ pieceIn(code, to); }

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

// Any piece, with or without a capture. The captured piece's updates are
// skipped for an empty target square (most moves), and the pawn key and the
// fifty-move counter are touched only where a pawn moves or is taken.
[[gnu::always_inline]] inline void applyNormalMove(Board& board, Move move, Undo& undo) {
    const int from = moveFrom(move), to = moveTo(move), mover = board.turn;
    const int moved = board.squares[from], captured = board.squares[to];

    ScoreChange change;
    const uint64_t movedKeys = change.pieceMoved(moved, from, to);
    change.castleRights(board, board.castleRights & board.castling.mask[from] & board.castling.mask[to]);
    change.clearEnpass(board);

    undo.capturePiece = captured;
    if (captured != EMPTY) {
        const uint64_t capturedKey = change.pieceOut(captured, to);
        if (pieceType(captured) == PAWN) change.pawnHash ^= capturedKey;
        removePiece(board, captured, to);
        board.fiftyMoveRule = 0;
    }
    movePiece(board, moved, from, to);

    if (pieceType(moved) == PAWN) {
        change.pawnHash ^= movedKeys;
        board.fiftyMoveRule = 0;
        if ((to ^ from) == 16 && enpassCapturePossible(board, to, 1 - mover)) {
            board.epSquare = (from + to) / 2;
            change.hash ^= enpassKey(from & 7);
        }
    }
    change.addTo(board);
    board.turn = 1 - mover;
}

// Saves what revertMove copies back: the first half of applyMove.
inline void saveBoardState(const Board& board, Undo& undo) { static_cast<BoardState&>(undo) = board; }

// applyMove without saving the BoardState, for a caller whose undo already
// holds this position's (saveBoardState, or an earlier make and unmake of a
// move from here): the last ply of perft makes every move of a list from one
// position, and the state it saves is the same for all of them.
[[gnu::always_inline]] inline void applyMoveOverSaved(Board& board, Move move, Undo& undo) {
    assert(board.numMoves < KEY_HISTORY_SIZE);
    board.keyHistory[board.numMoves++] = board.hash;
    board.fiftyMoveRule += 1;
    board.hash ^= sideKey();

    // Normal moves first: nearly every move is one.
    if (moveType(move) == NORMAL_MOVE) [[likely]]
        applyNormalMove(board, move, undo);
    else if (moveType(move) == CASTLE_MOVE)
        applyCastleMove(board, move, undo);
    else if (moveType(move) == ENPASS_MOVE)
        applyEnpassMove(board, move, undo);
    else
        applyPromotionMove(board, move, undo);
    assert(boardIsConsistent(board));
}

// Makes move, which must be pseudo-legal on board; fills undo. The legality
// test (the mover's king not attacked) is the caller's. The key history must
// have room for one more entry (see Board).
[[gnu::always_inline]] inline void applyMove(Board& board, Move move, Undo& undo) {
    saveBoardState(board, undo);
    applyMoveOverSaved(board, move, undo);
}

// Unmakes move: the BoardState comes back from undo in one copy, the
// placement by the reverse piece moves.
inline void revertMove(Board& board, Move move, const Undo& undo) {
    const int from = moveFrom(move), to = moveTo(move);
    board.numMoves -= 1;
    static_cast<BoardState&>(board) = undo;

    const int mover = undo.turn, captured = undo.capturePiece;
    if (moveType(move) == NORMAL_MOVE) [[likely]] {
        movePiece(board, board.squares[to], to, from);
        if (captured != EMPTY) putPiece(board, captured, to);
        assert(boardIsConsistent(board));
        return;
    }
    switch (moveType(move)) {
        case CASTLE_MOVE: {
            const Castling& castling = board.castling.castlings[castlingIndexTo(to)];
            moveCastlingPieces(board, castling, castling.kingTo, castling.kingFrom, castling.rookTo,
                               castling.rookFrom);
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
    assert(boardIsConsistent(board));
}
