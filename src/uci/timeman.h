// How long a search may think: the ideal time (no new depth once it is
// spent) and the maximum time (the search stops at once when it is spent).
#pragma once

// Every budget taken from the clock stays this far below the time left, so
// that finishing the depth, joining the threads and the reply's way to the
// interface never lose on time.
constexpr double CLOCK_SAFETY_MARGIN = 50.0;

struct TimeBudget {
    double ideal;    // milliseconds
    double maximum;  // milliseconds
};

// The budget of one move from the side to move's clock and increment
// (clock -1 when the interface gave none, so the budget is negative and the
// search ends after its first depth). Without moves to go (movesToGo < 0)
// a move may use a fifteenth of the clock plus the increment and should
// use a sixtieth; with m moves to go, clock / (m + 2) and half of that.
TimeBudget clockBudget(double clock, double increment, double movesToGo);
