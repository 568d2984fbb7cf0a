// Playing below full strength ("UCI_LimitStrength" with "UCI_Elo"): a node
// budget that grows with the Elo asked for, several root lines searched, and
// a random choice among them that favours the lines that lose least, so that
// weaker play shows as small inaccuracies and missed tactics rather than as
// pieces left hanging. The choice is reproducible: it depends only on the
// scores of the lines and on a seed (the position's key mixed with the
// "Seed" option).
#pragma once

#include <cstdint>

// The Elo range offered, on the scale of the reference engine's own UCI_Elo
// at 10+0.1 (docs/strength.md); its top is the engine's full strength.
// strengthPlan clamps values outside it.
constexpr int STRENGTH_MIN_ELO = 1400;
constexpr int STRENGTH_MAX_ELO = 2200;

// How one move is searched and chosen at a given Elo.
struct StrengthPlan {
    uint64_t maxNodes;  // node budget of the whole search
    int lines;          // root lines searched (MultiPV)
    // The choice: a line that loses loss centipawns against the best gets
    // the weight spread^2 / (spread^2 + loss^2) (the best line 1), and none
    // at all when it loses more than maxLoss.
    int spread;
    int maxLoss;
};

StrengthPlan strengthPlan(int elo);

// Playing below full strength: the answer is drawn among the lines of the
// depth recorded last instead of being the best of them.
struct WeakerChoice {
    bool active = false;
    StrengthPlan plan{};
    uint64_t seed = 0;
};

struct SearchRequest;

// Below full strength at elo: the node budget of the plan for elo (or the
// node limit already given, when that is smaller), the plan's lines, and the
// answer drawn among them with seed. Every other limit stays. At
// STRENGTH_MAX_ELO the engine plays at full strength: nothing changes.
void limitStrength(SearchRequest& request, int elo, uint64_t seed);

// splitmix64: the next value of the sequence that state walks, state
// advanced. The same on every platform and library.
uint64_t splitmix64(uint64_t& state);

// The index of the line played, among count lines whose scores are given
// best first (count at least 1; index 0 when count is 1). Mate scores take
// part like any others: a line that misses a mate the best line has loses
// far more than maxLoss.
int chooseLine(const int* scores, int count, const StrengthPlan& plan, uint64_t seed);
