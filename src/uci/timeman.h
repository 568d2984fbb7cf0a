// How long a search may think: the ideal time (no new depth once it is
// spent) and the maximum time (the search stops at once when it is spent).
#pragma once

// The time the interface, or the network between it and the engine, is
// taken to lose on each move ("Move Overhead", in milliseconds). Every
// budget keeps it in hand for the move being played, and for each move
// still to come in the budget's horizon what the increment does not give
// back of it.
constexpr int DEFAULT_MOVE_OVERHEAD = 50;
constexpr int MAX_MOVE_OVERHEAD = 5000;

// Without moves to go, the most moves still to come whose overhead the
// clock keeps in hand: enough for a long game (see clockBudget).
constexpr double LONG_GAME_MOVES = 100;

struct TimeBudget {
    double ideal;    // milliseconds
    double maximum;  // milliseconds
};

// The budget of one move from the side to move's clock and increment
// (clock -1 when the interface gave none, so the budget is negative and the
// search ends after its first depth), and the move overhead.
//
// With m moves to go: clock / (m + 2) at most and half of that as the ideal.
// The maximum keeps the overhead of this move in hand, and of each of the
// m - 1 moves after it what the increment does not repay.
//
// Without moves to go, let d be what the increment does not repay of the
// overhead on each move, and s = c / (c + 50 d) for the clock c. Of the
// clock, u = c s^2 is there to think with, and of the increment i the same
// share, i s^2: a move may use a fifteenth of u plus i s^2 and should use a
// sixtieth of u. The rest, c - u, is kept in
// hand: d for each of nearly 100 moves (LONG_GAME_MOVES) on a long clock, and
// on a short one nearly the whole clock, that is d for as many moves as it
// holds. The maximum also keeps this move's overhead in hand, and d for each
// later move of that horizon; so it never spends the increment of a move the
// clock cannot pay the overhead of. When the increment repays the overhead
// (d = 0) nothing is kept beyond the move's own overhead, and the budget is
// a sixtieth and a fifteenth plus the increment of the whole clock.
TimeBudget clockBudget(double clock, double increment, double movesToGo,
                       double overhead = DEFAULT_MOVE_OVERHEAD);
