#include "board/consistency.h"

#include "board/castling.h"

namespace {

bool isPieceCode(int code) {
    return code == EMPTY || (pieceType(code) <= KING && pieceColour(code) <= BLACK);
}

// Whether a king of colour stands on its first rank with a rook of colour on
// the same rank beyond it, toward file h for a king-side right and toward
// file a for a queen-side one.
bool rightFitsPlacement(const Board& board, int colour, bool kingSide) {
    const Bitboard firstRank = colour == WHITE ? RANK_1 : RANK_8;
    const Bitboard own = board.colours[colour] & firstRank;
    const Bitboard rooks = own & board.pieces[ROOK];
    for (Bitboard kings = own & board.pieces[KING]; kings;) {
        const int king = popLowestSquare(kings);
        const Bitboard beyond = kingSide ? ~((squareBit(king) << 1) - 1) : squareBit(king) - 1;
        if (rooks & beyond) return true;
    }
    return false;
}

}  // namespace

const char* boardInconsistency(const Board& board) {
    if (board.turn != WHITE && board.turn != BLACK) return "side to move";

    Bitboard pieces[6] = {}, colours[2] = {};
    for (int sq = 0; sq < 64; sq++) {
        const int code = board.squares[sq];
        if (!isPieceCode(code)) return "a square holds no piece code";
        if (code == EMPTY) continue;
        pieces[pieceType(code)] |= squareBit(sq);
        colours[pieceColour(code)] |= squareBit(sq);
    }
    for (int type = PAWN; type <= KING; type++)
        if (board.pieces[type] != pieces[type]) return "a piece bitboard differs from the squares";
    if (board.colours[WHITE] != colours[WHITE] || board.colours[BLACK] != colours[BLACK])
        return "a colour bitboard differs from the squares";

    if (board.castleRights < 0 || board.castleRights > ALL_CASTLING_RIGHTS) return "castling rights";
    const struct {
        int right, colour;
        bool kingSide;
    } rights[4] = {{WHITE_KING_SIDE, WHITE, true},
                   {WHITE_QUEEN_SIDE, WHITE, false},
                   {BLACK_KING_SIDE, BLACK, true},
                   {BLACK_QUEEN_SIDE, BLACK, false}};
    for (const auto& r : rights)
        if ((board.castleRights & r.right) && !rightFitsPlacement(board, r.colour, r.kingSide))
            return "a castling right without its king and rook";

    if (board.epSquare != -1) {
        // Left by the other side's two-square advance, which stands in front
        // of it, with a pawn of the side to move beside the advanced pawn.
        const int ep = board.epSquare, us = board.turn;
        if (ep < 0 || ep > 63 || rankOf(ep) != (us == WHITE ? 5 : 2)) return "en-passant square";
        const int advanced = us == WHITE ? ep - 8 : ep + 8, origin = us == WHITE ? ep + 8 : ep - 8;
        if (board.squares[advanced] != makePiece(PAWN, 1 - us) || board.squares[ep] != EMPTY ||
            board.squares[origin] != EMPTY || !enpassCapturePossible(board, advanced, us))
            return "an en-passant square where no capture can be tried";
    }

    uint64_t hash, pawnHash;
    int midgame, endgame;
    computeBoardKeys(board, hash, pawnHash, midgame, endgame);
    if (board.hash != hash) return "hash differs from the position's key";
    if (board.pawnHash != pawnHash) return "pawnHash differs from the pawns' key";
    if (board.midgame != midgame || board.endgame != endgame) return "a piece-square sum differs";

    if (board.fiftyMoveRule < 0) return "negative half-move clock";
    if (board.numMoves < 0 || board.numMoves > KEY_HISTORY_SIZE) return "key history count";
    return nullptr;
}
