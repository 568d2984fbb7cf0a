#include "uci/timeman.h"

#include <algorithm>

TimeBudget clockBudget(double clock, double increment, double movesToGo, double overhead) {
    // What the increment does not give back of each move's overhead.
    const double unpaid = std::max(0.0, overhead - increment);
    TimeBudget budget;
    double keep;  // in hand once this move is played, beyond its own overhead
    if (movesToGo < 0) {
        const double left = std::max(clock, 0.0);
        const double share = unpaid > 0 ? left / (left + LONG_GAME_MOVES / 2 * unpaid) : 1;
        const double usable = left * share * share;
        budget.ideal = 0.5 * (usable / 30);
        // The increment counts in the share the clock does: what the overhead
        // takes of it is not there to think with.
        budget.maximum = usable / 15 + increment * share * share;
        keep = std::max(left - usable - unpaid, 0.0);
    } else {
        budget.maximum = clock / (movesToGo + 2);
        budget.ideal = 0.5 * budget.maximum;
        keep = unpaid * std::max(movesToGo - 1, 0.0);
    }
    // A large increment on a short clock would otherwise overstep it.
    const double cap = clock - overhead - keep;
    budget.ideal = std::min(budget.ideal, cap);
    budget.maximum = std::min(budget.maximum, cap);
    return budget;
}
