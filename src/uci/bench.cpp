#include "uci/bench.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "search/clock.h"
#include "search/ttable.h"
#include "uci/output.h"
#include "uci/parse.h"
#include "uci/report.h"

// bench/positions.fen, one FEN per line, turned into string literals at
// build time: the scripts under bench/ read the same file.
const char* const Benchmarks[BENCHMARK_COUNT] = {
#include "bench_positions.inc"
};

// Every position searched to the same depth with all threads, each with an
// empty table; no time is watched, so with one thread the node total is the
// same in every run from the same state (start-up or "ucinewgame").
BenchResult benchCommand(EngineState& state, const char* line) {
    int depth = readInt(textAfter(line, 6));
    if (depth == 0) depth = DEFAULT_BENCHMARK_DEPTH;

    SearchRequest request;
    request.limits.byDepth = true;
    request.limits.maxDepth = depth;
    uint64_t totalNodes = 0;
    const double benchStart = tickCount();
    char text[64];

    static Board board;  // the benchmark's own position, not the current one
    for (int i = 0; i < BENCHMARK_COUNT; i++) {
        std::snprintf(text, sizeof(text), "\nPosition [%2d|%2d]\n", i + 1, BENCHMARK_COUNT);
        sendLine(text);
        initializeBoard(board, Benchmarks[i]);
        request.startTime = tickCount();
        runSearch(state.pool, board, request, benchReporter());
        totalNodes += benchReporter().finishedNodes;
        clearTranspositionTable();
    }

    const double elapsed = tickCount() - benchStart;
    // A run that took less than a millisecond is counted as one.
    const double seconds = std::max(elapsed, 1.0) / 1000.0;
    std::snprintf(text, sizeof(text), "\n------------------------\n");
    sendLine(text);
    const BenchResult result{totalNodes, uint64_t(double(totalNodes) / seconds)};
    char summary[160];
    std::snprintf(summary, sizeof(summary), "Time  : %dms\nNodes : %" PRIu64 "\nNPS   : %" PRIu64 "\n",
                  int(elapsed), result.nodes, result.nps);
    sendLine(summary);
    return result;
}
