#include "board/move.h"

#include "board/zobrist.h"
#include "evaluate/psqt.h"

namespace {

inline void clearEnpass(Board& board) {
    if (board.epSquare != -1) {
        board.hash ^= enpassKey(board.epSquare & 7);
        board.epSquare = -1;
    }
}

// Most moves keep the rights; their keys would cancel, so they are skipped.
inline void updateCastleRights(Board& board, int rights) {
    if (rights == board.castleRights) return;
    board.hash ^= castleKey(board.castleRights) ^ castleKey(rights);
    board.castleRights = rights;
}

// The keys and running sums of a piece that enters or leaves a square. The
// rows of EMPTY are zero, so a maker applies them to whatever stands on its
// target square; the pawn-key rows of the other pieces are zero too. The
// makers change the placement first and the keys and sums after it: a store
// to the square array between two key updates would make the compiler keep
// every update in memory.
inline void scorePieceIn(Board& board, int code, int sq) {
    board.hash ^= ZorbistKeys[code][sq];
    board.pawnHash ^= PawnKeys[code][sq];
    board.midgame += PSQTMidgame[code][sq];
    board.endgame += PSQTEndgame[code][sq];
}

inline void scorePieceOut(Board& board, int code, int sq) {
    board.hash ^= ZorbistKeys[code][sq];
    board.pawnHash ^= PawnKeys[code][sq];
    board.midgame -= PSQTMidgame[code][sq];
    board.endgame -= PSQTEndgame[code][sq];
}

inline void scorePieceMoved(Board& board, int code, int from, int to) {
    scorePieceOut(board, code, from);
    scorePieceIn(board, code, to);
}

using Maker = void (*)(Board&, Move, Undo&);
const Maker Makers[4] = {applyNormalMove, applyCastleMove, applyEnpassMove, applyPromotionMove};

}  // namespace

void applyMove(Board& board, Move move, Undo& undo) {
    static_cast<BoardState&>(undo) = board;

    board.keyHistory[board.numMoves++] = board.hash;
    board.fiftyMoveRule += 1;
    board.hash ^= sideKey();

    Makers[moveType(move) >> 12](board, move, undo);
}

void applyNormalMove(Board& board, Move move, Undo& undo) {
    const int from = moveFrom(move), to = moveTo(move), mover = board.turn;
    const int moved = board.squares[from], captured = board.squares[to];

    if (pieceType(moved) == PAWN || captured != EMPTY) board.fiftyMoveRule = 0;
    undo.capturePiece = captured;

    removePiece(board, captured, to);
    movePiece(board, moved, from, to);
    scorePieceOut(board, captured, to);
    scorePieceMoved(board, moved, from, to);
    updateCastleRights(board, board.castleRights & CastleMask[from] & CastleMask[to]);
    clearEnpass(board);

    if (pieceType(moved) == PAWN && (to ^ from) == 16 && enpassCapturePossible(board, to, 1 - mover)) {
        board.epSquare = (from + to) / 2;
        board.hash ^= enpassKey(from & 7);
    }
    board.turn = 1 - mover;
}

void applyCastleMove(Board& board, Move move, Undo& undo) {
    const int from = moveFrom(move), to = moveTo(move), mover = board.turn;
    const int king = makePiece(KING, mover), rook = makePiece(ROOK, mover);
    const int rookFrom = castlingTo(to).rookFrom, rookTo = castlingTo(to).rookTo;

    undo.capturePiece = EMPTY;
    movePiece(board, king, from, to);
    movePiece(board, rook, rookFrom, rookTo);
    scorePieceMoved(board, king, from, to);
    scorePieceMoved(board, rook, rookFrom, rookTo);
    updateCastleRights(board, board.castleRights & CastleMask[from]);
    clearEnpass(board);
    board.turn = 1 - mover;
}

void applyEnpassMove(Board& board, Move move, Undo& undo) {
    const int from = moveFrom(move), to = moveTo(move), mover = board.turn;
    const int pawn = makePiece(PAWN, mover), victim = makePiece(PAWN, 1 - mover);
    const int victimSquare = enpassVictim(board.epSquare, mover);

    board.fiftyMoveRule = 0;
    undo.capturePiece = victim;
    removePiece(board, victim, victimSquare);
    movePiece(board, pawn, from, to);
    scorePieceOut(board, victim, victimSquare);
    scorePieceMoved(board, pawn, from, to);
    clearEnpass(board);
    board.turn = 1 - mover;
}

void applyPromotionMove(Board& board, Move move, Undo& undo) {
    const int from = moveFrom(move), to = moveTo(move), mover = board.turn;
    const int pawn = makePiece(PAWN, mover), promoted = makePiece(movePromotionType(move), mover);
    const int captured = board.squares[to];

    board.fiftyMoveRule = 0;
    undo.capturePiece = captured;
    removePiece(board, captured, to);
    removePiece(board, pawn, from);
    putPiece(board, promoted, to);
    scorePieceOut(board, captured, to);
    scorePieceOut(board, pawn, from);
    scorePieceIn(board, promoted, to);
    // Capturing a rook on its corner takes that rook's right away.
    updateCastleRights(board, board.castleRights & CastleMask[to]);
    clearEnpass(board);
    board.turn = 1 - mover;
}

void applyNullMove(Board& board, Undo& undo) {
    static_cast<BoardState&>(undo) = board;
    board.keyHistory[board.numMoves++] = NULL_MOVE;
    board.turn = 1 - board.turn;
    board.hash ^= sideKey();
    clearEnpass(board);
}

void revertNullMove(Board& board, const Undo& undo) {
    static_cast<BoardState&>(board) = undo;
    board.numMoves -= 1;
}

void moveToString(Move move, char* text) {
    const int from = moveFrom(move), to = moveTo(move);
    text[0] = char('a' + fileOf(from));
    text[1] = char('1' + rankOf(from));
    text[2] = char('a' + fileOf(to));
    text[3] = char('1' + rankOf(to));
    if (moveType(move) == PROMOTION_MOVE) {
        text[4] = pieceLetter(makePiece(movePromotionType(move), BLACK));
        text[5] = '\0';
    } else {
        text[4] = '\0';
    }
}
