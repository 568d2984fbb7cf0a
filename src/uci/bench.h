// "bench": the fixed positions searched to a fixed depth; the node total
// is the fingerprint of the search.
#pragma once

#include "uci/engine.h"

constexpr int BENCHMARK_COUNT = 36;
constexpr int DEFAULT_BENCHMARK_DEPTH = 13;
extern const char* const Benchmarks[BENCHMARK_COUNT];

// "bench [depth]": prints each position's info lines, then the total time,
// node count and speed. Leaves the current position as it was.
void benchCommand(EngineState& state, const char* line);
