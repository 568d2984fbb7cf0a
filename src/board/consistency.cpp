/*
 * Checks that the parts of a Board which repeat each other still agree, and names the first
 * disagreement as a string literal, or returns nullptr when it finds none. The square array serves
 * as the reference: bitboards, keys and piece-square sums are derived from it again and compared
 * with the stored ones. The order matters, since the side to move and the piece codes are tested
 * before later steps use them as indices. The board is only read, so a caller can test it between
 * moves.
 */
#include "board/consistency.h"

#include "board/castling.h"

namespace {

// Passing this keeps pieceType within 0 to 5 and pieceColour within 0 to 1, the bounds of the
// local arrays that boardInconsistency fills.
bool isPieceCode(int code) {
    return code == EMPTY || (pieceType(code) <= KING && pieceColour(code) <= BLACK);
}

bool sameCastling(const Castling& a, const Castling& b) {
    return a.right == b.right && a.colour == b.colour && a.kingFrom == b.kingFrom && a.kingTo == b.kingTo &&
           a.rookFrom == b.rookFrom && a.rookTo == b.rookTo && a.mustBeEmpty == b.mustBeEmpty &&
           a.kingCrosses == b.kingCrosses;
}

// Every right held has its king and rook where the game's castling starts,
// on their first rank, the rook on the right's side of the king; both
// castlings of a colour have the same king; the castlings and masks are those
// that these squares give.
const char* castlingInconsistency(const Board& board) {
    const CastlingRules& rules = board.castling;
    // Entries 0 and 2 are the king-side castlings of White and Black; the loop holds each
    // queen-side entry to the same king square, even for a right that is not held.
    int kingFrom[2] = {rules.castlings[0].kingFrom, rules.castlings[2].kingFrom}, rookFrom[4];
    for (int index = 0; index < 4; index++) {
        const Castling& castling = rules.castlings[index];
        rookFrom[index] = castling.rookFrom;
        if (castling.kingFrom != kingFrom[castlingColour(index)])
            return "two kings in one colour's castlings";
        // Once a right is lost its king or rook may stand anywhere, so the placement tests apply
        // to held rights only.
        if (!(board.castleRights & castling.right)) continue;
        const int firstRank = firstRankOf(castling.colour);
        if (board.squares[castling.kingFrom] != makePiece(KING, castling.colour) ||
            board.squares[castling.rookFrom] != makePiece(ROOK, castling.colour))
            return "a castling right without its king and rook";
        if (rankOf(castling.kingFrom) != firstRank || rankOf(castling.rookFrom) != firstRank ||
            (castlingIsKingSide(index) ? castling.rookFrom < castling.kingFrom
                                       : castling.rookFrom > castling.kingFrom))
            return "a castling right whose king and rook are not on their first rank, the rook on its side";
    }
    // chess960 is handed through unchanged and so is not itself tested.
    const CastlingRules rebuilt = castlingRules(kingFrom, rookFrom, rules.chess960);
    for (int index = 0; index < 4; index++)
        if (!sameCastling(rebuilt.castlings[index], rules.castlings[index]))
            return "castlings other than their king and rook squares give";
    // With the standard squares, for example, e1 loses rights 1 and 2, so its mask is 15 - 3 = 12.
    for (int sq = 0; sq < 64; sq++)
        if (rebuilt.mask[sq] != rules.mask[sq]) return "castling masks other than the castlings give";
    return nullptr;
}

}  // namespace

const char* boardInconsistency(const Board& board) {
    if (board.turn != WHITE && board.turn != BLACK) return "side to move";

    Bitboard pieces[6] = {}, colours[2] = {};
    for (int sq = 0; sq < 64; sq++) {
        const int code = board.squares[sq];
        if (!isPieceCode(code)) return "a square holds no piece code";
        // The local arrays have no spare slot for EMPTY, and the board's own spare slots are not
        // compared.
        if (code == EMPTY) continue;
        pieces[pieceType(code)] |= squareBit(sq);
        colours[pieceColour(code)] |= squareBit(sq);
    }
    for (int type = PAWN; type <= KING; type++)
        if (board.pieces[type] != pieces[type]) return "a piece bitboard differs from the squares";
    if (board.colours[WHITE] != colours[WHITE] || board.colours[BLACK] != colours[BLACK])
        return "a colour bitboard differs from the squares";

    if (board.castleRights < 0 || board.castleRights > ALL_CASTLING_RIGHTS) return "castling rights";
    if (const char* fault = castlingInconsistency(board)) return fault;

    // The test runs one way: -1 passes even where a capture might be possible.
    if (board.epSquare != -1 && !enpassSquareFits(board, board.epSquare))
        return "an en-passant square where no capture can be tried";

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
