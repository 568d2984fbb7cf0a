// Tobrenne: a UCI chess engine. Start-up, then the command loop.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "uci/bench.h"
#include "uci/engine.h"
#include "uci/loop.h"
#include "uci/startup.h"

int main(int argc, char** argv) {
    static EngineState state;
    initializeEngine(state);

    // "tobrenne bench [depth]" runs the benchmark and exits, for testing
    // frameworks; every other argument is ignored.
    if (argc >= 2 && std::strcmp(argv[1], "bench") == 0) {
        std::string line = "bench";
        if (argc >= 3) line += std::string(" ") + argv[2];
        benchCommand(state, line.c_str());
        return 0;
    }
    const int status = runCommandLoop(state);
    // Every search has ended; the table and the pool are left to the
    // system rather than freed one by one.
    std::fflush(stdout);
    std::_Exit(status);
}
