// The static evaluation: a tapered score of a position in centipawns.
#pragma once

#include "board/board.h"
#include "evaluate/pawns.h"

// Score of board from the side to move's point of view. Reads only the
// Board and read-only tables; may overwrite one entry of pawnTable (the
// calling thread's own).
int evaluateBoard(const Board& board, PawnTable& pawnTable);
