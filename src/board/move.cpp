/*
 * Plays the rarer moves on the board: castling, en passant, promotion and the null move. The three
 * makers run inside applyMoveOverSaved, which has already pushed the old hash, raised
 * fiftyMoveRule and switched the side key, so they leave those steps out. Each gathers its key and
 * score changes in a ScoreChange, moves the pieces, then adds the totals and passes the turn. The
 * null-move pair does its own saving, history push and side key.
 */
#include "board/move.h"

void applyCastleMove(Board& board, Move move, Undo& undo) {
    const int from = moveFrom(move), to = moveTo(move), mover = board.turn;
    const int king = makePiece(KING, mover), rook = makePiece(ROOK, mover);
    const Castling& castling = board.castling.castlings[castlingIndexTo(to)];

    ScoreChange change;
    change.pieceMoved(king, from, to);
    change.pieceMoved(rook, castling.rookFrom, castling.rookTo);
    change.castleRights(board, board.castleRights & board.castling.mask[from]);
    change.clearEnpass(board);

    undo.capturePiece = EMPTY;
    moveCastlingPieces(board, castling, from, to, castling.rookFrom, castling.rookTo);
    change.addTo(board);
    board.turn = 1 - mover;
}

void applyEnpassMove(Board& board, Move move, Undo& undo) {
    const int from = moveFrom(move), to = moveTo(move), mover = board.turn;
    const int pawn = makePiece(PAWN, mover), victim = makePiece(PAWN, 1 - mover);
    // Read before clearEnpass sets epSquare to -1. With White capturing onto square 43, the victim
    // stands on 35.
    const int victimSquare = enpassVictim(board.epSquare, mover);

    ScoreChange change;
    change.pawnHash = change.pieceOut(victim, victimSquare) ^ change.pieceMoved(pawn, from, to);
    change.clearEnpass(board);

    undo.capturePiece = victim;
    removePiece(board, victim, victimSquare);
    movePiece(board, pawn, from, to);
    // Overrides the increment applyMoveOverSaved made; castling lets it stand.
    board.fiftyMoveRule = 0;
    change.addTo(board);
    board.turn = 1 - mover;
}

void applyPromotionMove(Board& board, Move move, Undo& undo) {
    const int from = moveFrom(move), to = moveTo(move), mover = board.turn;
    const int pawn = makePiece(PAWN, mover), promoted = makePiece(movePromotionType(move), mover);
    // Must be read before the board changes; EMPTY for a promotion without capture.
    const int captured = board.squares[to];

    // No pawn stands on the last rank, so the captured piece is never a
    // pawn: the promoting pawn's is the only pawn key that changes.
    ScoreChange change;
    change.pieceOut(captured, to);
    change.pawnHash = change.pieceOut(pawn, from);
    change.pieceIn(promoted, to);
    // Capturing a rook on its corner takes that rook's right away.
    change.castleRights(board, board.castleRights & board.castling.mask[to]);
    change.clearEnpass(board);

    undo.capturePiece = captured;
    removePiece(board, captured, to);
    removePiece(board, pawn, from);
    putPiece(board, promoted, to);
    board.fiftyMoveRule = 0;
    change.addTo(board);
    board.turn = 1 - mover;
}

void applyNullMove(Board& board, Undo& undo) {
    assert(board.numMoves < KEY_HISTORY_SIZE);
    static_cast<BoardState&>(undo) = board;
    board.keyHistory[board.numMoves++] = NULL_MOVE;
    board.turn = 1 - board.turn;
    ScoreChange change;
    // An assignment, so it must precede clearEnpass, which XORs the en-passant key into the same
    // field.
    change.hash = sideKey();
    change.clearEnpass(board);
    board.hash ^= change.hash;
    assert(boardIsConsistent(board));
}

void revertNullMove(Board& board, const Undo& undo) {
    static_cast<BoardState&>(board) = undo;
    // The state copy does not bring the history count back, so it is stepped down here; the next
    // make overwrites the stale entry.
    board.numMoves -= 1;
    assert(boardIsConsistent(board));
}
