#include "search/strength.h"

#include <algorithm>

#include "search/shared.h"

namespace {

constexpr int ELO_STEP = 100;
constexpr int STEPS = (STRENGTH_MAX_ELO - STRENGTH_MIN_ELO) / ELO_STEP;

// The node budget at every hundredth Elo from STRENGTH_MIN_ELO up, found by
// matches against a reference engine limited to the same Elo (docs/strength.md);
// between two entries the budget is interpolated linearly.
constexpr uint64_t NodesAt[STEPS + 1] = {
    2800, 5300, 10000, 26500, 70000, 160000, 370000, 700000, 1000000,
};

constexpr int LINES = 4;

}  // namespace

StrengthPlan strengthPlan(int elo) {
    elo = std::clamp(elo, STRENGTH_MIN_ELO, STRENGTH_MAX_ELO);
    const int step = std::min((elo - STRENGTH_MIN_ELO) / ELO_STEP, STEPS - 1);
    const uint64_t low = NodesAt[step], high = NodesAt[step + 1];
    const uint64_t past = uint64_t(elo - STRENGTH_MIN_ELO - step * ELO_STEP);
    StrengthPlan plan;
    plan.maxNodes = low + (high - low) * past / ELO_STEP;
    plan.lines = LINES;
    plan.spread = 6 + (STRENGTH_MAX_ELO - elo) / 50;
    plan.maxLoss = 3 * plan.spread;
    return plan;
}

uint64_t splitmix64(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

int chooseLine(const int* scores, int count, const StrengthPlan& plan, uint64_t seed) {
    // Weights in units of 1/65536 of the best line's; integer arithmetic, so
    // the same seed gives the same line everywhere.
    constexpr uint64_t UNIT = 65536;
    uint64_t weights[256];
    count = std::clamp(count, 1, 256);
    const uint64_t spread2 = uint64_t(plan.spread) * uint64_t(plan.spread);
    uint64_t total = 0;
    for (int i = 0; i < count; i++) {
        const int64_t loss = std::max<int64_t>(0, int64_t(scores[0]) - scores[i]);
        const uint64_t loss2 = uint64_t(loss) * uint64_t(loss);
        weights[i] = loss > plan.maxLoss ? 0 : UNIT * spread2 / (spread2 + loss2);
        total += weights[i];
    }
    if (total == 0) return 0;
    uint64_t pick = splitmix64(seed) % total;
    for (int i = 0; i < count; i++) {
        if (pick < weights[i]) return i;
        pick -= weights[i];
    }
    return 0;
}

void limitStrength(SearchRequest& request, int elo, uint64_t seed) {
    if (elo >= STRENGTH_MAX_ELO) return;  // the top of the scale is full strength
    const StrengthPlan plan = strengthPlan(elo);
    Limits& limits = request.limits;
    limits.maxNodes = limits.byNodes ? std::min(limits.maxNodes, plan.maxNodes) : plan.maxNodes;
    limits.byNodes = true;
    request.shownLines = request.lines;  // the GUI sees the lines it asked for
    request.lines = std::max(request.lines, plan.lines);
    request.choice = {true, plan, seed};
}
