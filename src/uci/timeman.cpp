#include "uci/timeman.h"

#include <algorithm>

TimeBudget clockBudget(double clock, double increment, double movesToGo) {
    TimeBudget budget;
    if (movesToGo < 0) {
        budget.ideal = 0.5 * (clock / 30);
        budget.maximum = clock / 15 + increment;
    } else {
        budget.maximum = clock / (movesToGo + 2);
        budget.ideal = 0.5 * budget.maximum;
    }
    // A large increment on a short clock would otherwise overstep it.
    const double cap = clock - CLOCK_SAFETY_MARGIN;
    budget.ideal = std::min(budget.ideal, cap);
    budget.maximum = std::min(budget.maximum, cap);
    return budget;
}
