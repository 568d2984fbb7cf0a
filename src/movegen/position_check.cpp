#include "movegen/position_check.h"

#include <algorithm>

#include "board/bitutil.h"
#include "movegen/legality.h"

namespace {

// Pawns, and pieces beyond the first queen, two rooks, two bishops and two
// knights, which only promotions give: together never more than 8 in a game.
// No move raises that sum, so it holds in every position a search reaches,
// and it bounds the pseudo-legal moves there (king 8 + 2 castlings, nine
// queens 27, two rooks 14, two bishops 13, two knights 8: 323 at most,
// within MAX_MOVES); more pieces could overflow a move list.
int pawnsAndPromotedPieces(const Board& board, int colour) {
    auto count = [&](int type) { return countSetBits(board.pieces[type] & board.colours[colour]); };
    auto beyond = [&](int type, int first) { return std::max(count(type) - first, 0); };
    return count(PAWN) + beyond(QUEEN, 1) + beyond(ROOK, 2) + beyond(BISHOP, 2) + beyond(KNIGHT, 2);
}

}  // namespace

std::string positionProblem(const Board& board) {
    if (countSetBits(board.pieces[KING] & board.colours[WHITE]) != 1)
        return "the position needs exactly one white king";
    if (countSetBits(board.pieces[KING] & board.colours[BLACK]) != 1)
        return "the position needs exactly one black king";
    // No pawn reaches its own first rank, and one that reaches the last is
    // promoted: making and unmaking moves relies on it.
    if (board.pieces[PAWN] & (RANK_1 | RANK_8)) return "a pawn stands on the first or the last rank";
    if (pawnsAndPromotedPieces(board, WHITE) > 8)
        return "white has more pawns and promoted pieces than the 8 pawns a game starts with";
    if (pawnsAndPromotedPieces(board, BLACK) > 8)
        return "black has more pawns and promoted pieces than the 8 pawns a game starts with";
    if (squareIsAttacked(board, 1 - board.turn, kingSquare(board, 1 - board.turn)))
        return "the side not to move is in check";
    return "";
}

std::string setBoardFromFen(Board& board, const char* fen) {
    Board candidate = board;
    if (std::string fault = initializeBoard(candidate, fen); !fault.empty()) return fault;
    if (std::string problem = positionProblem(candidate); !problem.empty()) return problem;
    board = candidate;
    return "";
}
