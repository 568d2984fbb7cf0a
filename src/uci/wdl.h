// The chances of a win, a draw and a loss that "UCI_ShowWDL" sends beside a
// score: a model fitted to the results of this engine's own games at 10+0.1
// (tools/wdl/fit.js, docs/wdl.md), in per mille of the side to move.
#pragma once

#include "board/board.h"

struct WinDrawLoss {
    int win, draw, loss;  // per mille, summing to 1000
};

// The material on the board in pawn units, both sides together: 1 for a
// pawn, 3 for a knight or a bishop, 5 for a rook, 9 for a queen (78 at the
// start).
int materialOf(const Board& board);

// The chances for the side to move of a position with that material and a
// search score of score (centipawns, a mate score or an endgame table's
// win or loss). Mates and table results, either way, are decided: 1000 0 0
// or 0 0 1000; far below them the model itself rounds to a decided result
// at every material.
WinDrawLoss winDrawLoss(int score, int material);
