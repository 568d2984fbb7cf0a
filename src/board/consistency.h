// The board's self-consistency: what making and unmaking moves must keep
// true, checked from scratch against the squares. The builds with assertions
// check it after every make and unmake; the fuzz target after every move of
// its walks.
#pragma once

#include "board/board.h"

// The first way the board disagrees with itself, or nullptr when it does
// not: a square holding no piece code; bitboards that differ from the
// squares; keys or piece-square sums that differ from their values computed
// afresh; a side to move other than white or black; a castling right without
// its king and rook on the squares its castling starts from (on their first
// rank, the rook on the right's side of the king), or castlings and masks
// other than those squares give; an en-passant square where no
// capture could be tried; a negative half-move clock; a key history count
// outside its array.
const char* boardInconsistency(const Board& board);

inline bool boardIsConsistent(const Board& board) { return boardInconsistency(board) == nullptr; }
