// An endgame table's verdict as a search score, in the band between the
// evaluation's largest value and the mate scores.
#pragma once

#include "search/ttable.h"
#include "tablebase/probe.h"

// The score and the bound it is: a win at least wins (the search may still
// find the mate), a loss at most loses, and a draw is exact. With the
// fifty-move rule counted, a cursed win scores 1 and a blessed loss -1:
// draws, the cursed win still preferred.
struct TableScore {
    int value;
    int type;
};

// The verdict of a position height plies from the root.
inline TableScore tableScore(int wdl, bool rule50, int height) {
    if (wdl == WDL_WIN || (wdl == WDL_CURSED_WIN && !rule50)) return {TB_WIN - height, BOUND_LOWER};
    if (wdl == WDL_LOSS || (wdl == WDL_BLESSED_LOSS && !rule50)) return {-(TB_WIN - height), BOUND_UPPER};
    return {wdl - WDL_DRAW, BOUND_EXACT};
}
