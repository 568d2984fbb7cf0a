// Tobrenne: a UCI chess engine. Start-up, then the command loop.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "uci/bench.h"
#include "uci/engine.h"
#include "uci/loop.h"
#include "uci/output.h"
#include "uci/startup.h"

int main(int argc, char** argv) {
    static EngineState state;
    initializeEngine(state);

    // "tobrenne bench [depth]" runs the benchmark and exits, for testing
    // frameworks: after the summary one more line gives the node total and
    // the speed as "<nodes> nodes <speed> nps", the form their workers
    // read. Every other argument is ignored.
    if (argc >= 2 && std::strcmp(argv[1], "bench") == 0) {
        std::string line = "bench";
        if (argc >= 3) line += std::string(" ") + argv[2];
        const BenchResult result = benchCommand(state, line.c_str());
        char text[96];
        std::snprintf(text, sizeof(text), "%" PRIu64 " nodes %" PRIu64 " nps\n", result.nodes, result.nps);
        sendLine(text);
        return 0;
    }
    const int status = runCommandLoop(state);
    // Every search has ended; the table and the pool are left to the
    // system rather than freed one by one.
    std::fflush(stdout);
    std::_Exit(status);
}
