// Attack, check and pseudo-legality tests.
#pragma once

#include "board/board.h"

// 1 if the other colour attacks sq (with the board's own occupancy).
int squareIsAttacked(const Board& board, int colour, int sq);
// 1 if the king of colour is not attacked.
int isNotInCheck(const Board& board, int colour);
// 1 exactly when genAllMoves would list move for this board.
int moveIsPsuedoLegal(const Board& board, Move move);
// 1 when move is pseudo-legal and does not leave the mover's king attacked.
// Makes the move on a copy: for the commands, not for the search.
int moveIsLegal(const Board& board, Move move);
