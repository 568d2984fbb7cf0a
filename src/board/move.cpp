#include "board/move.h"

#include "board/zobrist.h"
#include "evaluate/psqt.h"

// clang-format off
const int CastleMask[64] = {
    13, 15, 15, 15, 12, 15, 15, 14,
    15, 15, 15, 15, 15, 15, 15, 15,
    15, 15, 15, 15, 15, 15, 15, 15,
    15, 15, 15, 15, 15, 15, 15, 15,
    15, 15, 15, 15, 15, 15, 15, 15,
    15, 15, 15, 15, 15, 15, 15, 15,
    15, 15, 15, 15, 15, 15, 15, 15,
     7, 15, 15, 15,  3, 15, 15, 11,
};
// clang-format on

namespace {

// The rook of a castling move: bit 2 of the king's target tells the king
// side (g-file) from the queen side (c-file).
inline int castleRookFrom(int from, int to) { return (to & 4) ? from + 3 : from - 4; }
inline int castleRookTo(int from, int to) { return (to & 4) ? from + 1 : from - 1; }

// The squares of the pawn taken en passant, seen from the mover.
inline int enpassVictim(int epSquare, int mover) { return mover == WHITE ? epSquare - 8 : epSquare + 8; }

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

using Maker = void (*)(Board&, Move, Undo&);
const Maker Makers[4] = {applyNormalMove, applyCastleMove, applyEnpassMove, applyPromotionMove};

}  // namespace

void applyMove(Board& board, Move move, Undo& undo) {
    undo.hash = board.hash;
    undo.pawnHash = board.pawnHash;
    undo.turn = board.turn;
    undo.castleRights = board.castleRights;
    undo.epSquare = board.epSquare;
    undo.fiftyMoveRule = board.fiftyMoveRule;
    undo.midgame = board.midgame;
    undo.endgame = board.endgame;

    board.keyHistory[board.numMoves++] = board.hash;
    board.fiftyMoveRule += 1;
    board.hash ^= sideKey();

    Makers[moveType(move) >> 12](board, move, undo);
}

void applyNormalMove(Board& board, Move move, Undo& undo) {
    const int from = moveFrom(move), to = moveTo(move), t = board.turn;
    const int m = board.squares[from], c = board.squares[to];
    const Bitboard fromTo = squareBit(from) | squareBit(to);

    if (pieceType(m) == PAWN || c != EMPTY) board.fiftyMoveRule = 0;

    board.colours[t] ^= fromTo;
    board.colours[pieceColour(c)] ^= squareBit(to);
    board.pieces[pieceType(c)] ^= squareBit(to);
    board.pieces[pieceType(m)] ^= fromTo;

    undo.capturePiece = c;
    board.squares[to] = uint8_t(m);
    board.squares[from] = EMPTY;

    updateCastleRights(board, board.castleRights & CastleMask[from] & CastleMask[to]);

    board.midgame += PSQTMidgame[m][to] - PSQTMidgame[m][from] - PSQTMidgame[c][to];
    board.endgame += PSQTEndgame[m][to] - PSQTEndgame[m][from] - PSQTEndgame[c][to];
    board.hash ^= ZorbistKeys[m][from] ^ ZorbistKeys[m][to] ^ ZorbistKeys[c][to];
    board.pawnHash ^= PawnKeys[m][from] ^ PawnKeys[m][to] ^ PawnKeys[c][to];

    clearEnpass(board);

    if (pieceType(m) == PAWN && (to ^ from) == 16 && enpassCapturePossible(board, to, 1 - t)) {
        board.epSquare = (from + to) / 2;
        board.hash ^= enpassKey(from & 7);
    }
    board.turn = 1 - t;
}

void applyCastleMove(Board& board, Move move, Undo& undo) {
    const int from = moveFrom(move), to = moveTo(move), t = board.turn;
    const int rookFrom = castleRookFrom(from, to), rookTo = castleRookTo(from, to);
    const int k = makePiece(KING, t), r = makePiece(ROOK, t);

    board.colours[t] ^= squareBit(from) | squareBit(to) | squareBit(rookFrom) | squareBit(rookTo);
    board.pieces[KING] ^= squareBit(from) | squareBit(to);
    board.pieces[ROOK] ^= squareBit(rookFrom) | squareBit(rookTo);

    board.squares[to] = uint8_t(k);
    board.squares[from] = EMPTY;
    board.squares[rookTo] = uint8_t(r);
    board.squares[rookFrom] = EMPTY;

    updateCastleRights(board, board.castleRights & CastleMask[from]);

    board.midgame +=
        PSQTMidgame[k][to] - PSQTMidgame[k][from] + PSQTMidgame[r][rookTo] - PSQTMidgame[r][rookFrom];
    board.endgame +=
        PSQTEndgame[k][to] - PSQTEndgame[k][from] + PSQTEndgame[r][rookTo] - PSQTEndgame[r][rookFrom];
    board.hash ^=
        ZorbistKeys[k][from] ^ ZorbistKeys[k][to] ^ ZorbistKeys[r][rookFrom] ^ ZorbistKeys[r][rookTo];

    clearEnpass(board);
    undo.capturePiece = EMPTY;
    board.turn = 1 - t;
}

void applyEnpassMove(Board& board, Move move, Undo& undo) {
    const int from = moveFrom(move), to = moveTo(move), t = board.turn, o = 1 - t;
    const int victim = enpassVictim(board.epSquare, t);

    board.fiftyMoveRule = 0;
    board.colours[t] ^= squareBit(from) | squareBit(to);
    board.colours[o] ^= squareBit(victim);
    board.pieces[PAWN] ^= squareBit(from) | squareBit(to) | squareBit(victim);

    undo.capturePiece = makePiece(PAWN, o);
    board.squares[to] = uint8_t(makePiece(PAWN, t));
    board.squares[from] = EMPTY;
    board.squares[victim] = EMPTY;

    board.midgame += PSQTMidgame[t][to] - PSQTMidgame[t][from] - PSQTMidgame[o][victim];
    board.endgame += PSQTEndgame[t][to] - PSQTEndgame[t][from] - PSQTEndgame[o][victim];
    board.hash ^= ZorbistKeys[t][from] ^ ZorbistKeys[t][to] ^ ZorbistKeys[o][victim] ^ enpassKey(victim & 7);
    board.pawnHash ^= PawnKeys[t][from] ^ PawnKeys[t][to] ^ PawnKeys[o][victim];

    board.epSquare = -1;
    board.turn = o;
}

void applyPromotionMove(Board& board, Move move, Undo& undo) {
    const int from = moveFrom(move), to = moveTo(move), t = board.turn;
    const int c = board.squares[to];
    const int promoted = movePromotionType(move);
    const int q = makePiece(promoted, t);

    board.fiftyMoveRule = 0;
    board.colours[t] ^= squareBit(from) | squareBit(to);
    board.colours[pieceColour(c)] ^= squareBit(to);
    board.pieces[PAWN] ^= squareBit(from);
    board.pieces[promoted] ^= squareBit(to);
    board.pieces[pieceType(c)] ^= squareBit(to);

    undo.capturePiece = c;
    board.squares[to] = uint8_t(q);
    board.squares[from] = EMPTY;

    // Capturing a rook on its corner takes that rook's right away.
    updateCastleRights(board, board.castleRights & CastleMask[to]);

    board.midgame += PSQTMidgame[q][to] - PSQTMidgame[t][from] - PSQTMidgame[c][to];
    board.endgame += PSQTEndgame[q][to] - PSQTEndgame[t][from] - PSQTEndgame[c][to];
    board.hash ^= ZorbistKeys[t][from] ^ ZorbistKeys[q][to] ^ ZorbistKeys[c][to];
    board.pawnHash ^= PawnKeys[t][from];

    clearEnpass(board);
    board.turn = 1 - t;
}

void revertMove(Board& board, Move move, const Undo& undo) {
    const int from = moveFrom(move), to = moveTo(move);
    board.numMoves -= 1;
    board.hash = undo.hash;
    board.pawnHash = undo.pawnHash;
    board.turn = undo.turn;
    board.castleRights = undo.castleRights;
    board.epSquare = undo.epSquare;
    board.fiftyMoveRule = undo.fiftyMoveRule;
    board.midgame = undo.midgame;
    board.endgame = undo.endgame;

    const int t = undo.turn, c = undo.capturePiece;
    const Bitboard fromTo = squareBit(from) | squareBit(to);

    switch (moveType(move)) {
        case NORMAL_MOVE: {
            const int m = board.squares[to];
            board.colours[t] ^= fromTo;
            board.colours[pieceColour(c)] |= squareBit(to);
            board.pieces[pieceType(m)] ^= fromTo;
            board.pieces[pieceType(c)] |= squareBit(to);
            board.squares[from] = uint8_t(m);
            board.squares[to] = uint8_t(c);
            break;
        }
        case CASTLE_MOVE: {
            const int rookFrom = castleRookFrom(from, to), rookTo = castleRookTo(from, to);
            board.colours[t] ^= fromTo | squareBit(rookFrom) | squareBit(rookTo);
            board.pieces[KING] ^= fromTo;
            board.pieces[ROOK] ^= squareBit(rookFrom) | squareBit(rookTo);
            board.squares[from] = board.squares[to];
            board.squares[to] = EMPTY;
            board.squares[rookFrom] = board.squares[rookTo];
            board.squares[rookTo] = EMPTY;
            break;
        }
        case ENPASS_MOVE: {
            const int victim = enpassVictim(board.epSquare, t);
            board.colours[1 - t] ^= squareBit(victim);
            board.colours[t] ^= fromTo;
            board.pieces[PAWN] ^= fromTo | squareBit(victim);
            board.squares[from] = board.squares[to];
            board.squares[to] = EMPTY;
            board.squares[victim] = uint8_t(c);
            break;
        }
        default: {  // PROMOTION_MOVE
            board.colours[t] ^= fromTo;
            board.colours[pieceColour(c)] ^= squareBit(to);
            board.pieces[PAWN] ^= squareBit(from);
            board.pieces[movePromotionType(move)] ^= squareBit(to);
            board.pieces[pieceType(c)] ^= squareBit(to);
            board.squares[to] = uint8_t(c);
            board.squares[from] = uint8_t(makePiece(PAWN, t));
            break;
        }
    }
}

void applyNullMove(Board& board, Undo& undo) {
    undo.hash = board.hash;
    undo.epSquare = board.epSquare;
    board.keyHistory[board.numMoves++] = NULL_MOVE;
    board.turn = 1 - board.turn;
    board.hash ^= sideKey();
    clearEnpass(board);
}

void revertNullMove(Board& board, const Undo& undo) {
    board.hash = undo.hash;
    board.epSquare = undo.epSquare;
    board.turn = 1 - board.turn;
    board.numMoves -= 1;
}

void moveToString(Move move, char* text) {
    const int from = moveFrom(move), to = moveTo(move);
    text[0] = char('a' + fileOf(from));
    text[1] = char('1' + rankOf(from));
    text[2] = char('a' + fileOf(to));
    text[3] = char('1' + rankOf(to));
    if (moveType(move) == PROMOTION_MOVE) {
        text[4] = "nbrq"[movePromotion(move)];
        text[5] = '\0';
    } else {
        text[4] = '\0';
    }
}
