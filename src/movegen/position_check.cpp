#include "movegen/position_check.h"

#include "board/bitutil.h"
#include "movegen/legality.h"

std::string positionProblem(const Board& board) {
    if (countSetBits(board.pieces[KING] & board.colours[WHITE]) != 1)
        return "the position needs exactly one white king";
    if (countSetBits(board.pieces[KING] & board.colours[BLACK]) != 1)
        return "the position needs exactly one black king";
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
