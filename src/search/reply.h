// The moves a finished search answers with: the best move and the move it
// expects in reply, to ponder on.
#pragma once

#include "search/shared.h"

// The move a search answers: the best move of the depth recorded last when
// it is a legal move of root, else the first root move searched (the first
// legal move when rootMoves is empty), else NONE_MOVE (no legal move). A
// draw found at the root records no move, nor does a search stopped before
// its first depth.
Move replyMove(const Board& root, const SearchInfo& info, const Move* rootMoves = nullptr,
               int rootMoveCount = 0);

// Below full strength: a line of the depth recorded last drawn by
// chooseLine with choice's plan and seed, when it starts with a legal move
// of root; else best.
Move weakerReplyMove(const Board& root, const SearchInfo& info, const WeakerChoice& choice, Move best);

// The reply expected to best: the second move of line when line starts with
// best, else the move the transposition table holds for the position after
// best; NONE_MOVE when neither is a legal move there.
Move ponderMove(const Board& root, Move best, const PVariation& line);

// The legal moves of board, in generation order; returns their count.
int legalRootMoves(const Board& board, Move* moves);
