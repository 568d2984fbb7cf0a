// "bench": the fixed positions searched to a fixed depth; the node total
// is the fingerprint of the search.
#pragma once

constexpr int BENCHMARK_COUNT = 36;
constexpr int DEFAULT_BENCHMARK_DEPTH = 13;
extern const char* const Benchmarks[BENCHMARK_COUNT];
