// Leaf count of the legal move tree: the check of the whole position layer.
#pragma once

#include "board/board.h"

uint64_t perft(Board& board, int depth);
