// "bench": the fixed positions searched to a fixed depth; the node total
// is the fingerprint of the search.
#pragma once

#include <cstdint>

#include "uci/engine.h"

constexpr int BENCHMARK_COUNT = 36;
constexpr int DEFAULT_BENCHMARK_DEPTH = 13;
extern const char* const Benchmarks[BENCHMARK_COUNT];

// The figures of one run.
struct BenchResult {
    uint64_t nodes;
    uint64_t nps;
};

// "bench [depth]": prints each position's info lines, then the total time,
// node count and speed. Leaves the current position as it was.
BenchResult benchCommand(EngineState& state, const char* line);
