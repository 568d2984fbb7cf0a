// Leaf count of the legal move tree: the check of the whole position layer.
#pragma once

#include <atomic>

#include "board/board.h"

// The number of legal move sequences of exactly depth plies from board (1
// at depth 0 or below); board is the same on return.
uint64_t perft(Board& board, int depth);

// The same count, given up once stop is set: the result is then a part of
// the count and means nothing.
uint64_t perft(Board& board, int depth, const std::atomic<bool>& stop);
