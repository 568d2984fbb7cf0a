// "go": its arguments, its limits and budget, running a search on every
// thread of the pool, and the move it answers.
#pragma once

#include <string>
#include <vector>

#include "search/shared.h"
#include "uci/engine.h"
#include "uci/timeman.h"

// The values of a "go" line; absent ones keep these defaults.
struct GoArguments {
    double wtime = -1.0, btime = -1.0;
    double winc = 0, binc = 0;
    double movestogo = -1.0;
    int depth = -1;
    double movetime = -1.0;
    double nodes = -1.0;
    double mate = -1.0;  // "go mate N": N moves
    bool infinite = false;
    bool ponder = false;
    // "perft N": count the legal move tree N plies deep instead of searching.
    bool perft = false;
    int perftDepth = 0;
    // The move texts after "searchmoves", as given (the last such list holds).
    std::vector<std::string> searchMoves;
};

// Tokens are separated by blanks; the first (the command word) is passed
// over. A keyword takes the next token as its value; a keyword with no
// token after it counts as absent. "searchmoves" takes every token up to
// the next keyword or the end of the line. Unknown tokens are passed over.
// "perft" with a value makes the line a perft count, whatever else it holds.
GoArguments parseGoArguments(const char* line);

// A clock search when neither a depth, a move time nor "infinite" is given,
// and no node limit or mate without a clock. A node limit and a mate apply
// beside any other; a mate of 0 moves or fewer is none.
Limits limitsFor(const GoArguments& arguments);

// The budget for the side to move (turn), keeping overhead (milliseconds)
// in hand for each move as clockBudget does. No time is watched with a depth
// limit or "infinite": both budgets are then 0.
TimeBudget budgetFor(const GoArguments& arguments, const Limits& limits, int turn,
                     double overhead = DEFAULT_MOVE_OVERHEAD);

// "go ...": starts the search of the current position and returns at once;
// its info lines and "bestmove" follow from the search. "go perft N" starts
// the count of every root move instead (see goPerftCommand).
void goCommand(EngineState& state, const char* line);
