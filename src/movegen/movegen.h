// Pseudo-legal move generation in fixed orders (the picker breaks ties by
// list position, so the order is part of the search's behaviour).
#pragma once

#include "board/board.h"

void genAllMoves(const Board& board, Move* moves, int& count);
void genNoisyMoves(const Board& board, Move* moves, int& count);
void genQuietMoves(const Board& board, Move* moves, int& count);
