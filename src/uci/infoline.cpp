#include "uci/infoline.h"

#include <cinttypes>
#include <cstdio>

#include "board/move.h"
#include "search/clock.h"
#include "search/ttable.h"

void formatDepthLine(char* out, int depth, int score, double elapsed, uint64_t nodes, int hashfull,
                     const PVariation& pv, const CastlingRules& rules) {
    const int milliseconds = int(elapsed);
    // Nodes per millisecond first (integer division), then per second.
    const uint64_t nps = nodes / uint64_t(milliseconds + 1) * 1000;
    char* p = out + std::sprintf(out,
                                 "info depth %d score cp %d time %d nodes %" PRIu64 " nps %" PRIu64
                                 " hashfull %d pv ",
                                 depth, score, milliseconds, nodes, nps, hashfull);
    for (int i = 0; i < pv.length; i++) {
        moveToString(pv.moves[i], p, rules);
        while (*p) p++;
        *p++ = ' ';
    }
    *p++ = '\n';
    *p = '\0';
}

void formatDepthLine(char* out, const Thread& thread, int depth, int score) {
    formatDepthLine(out, depth, score, tickCount() - thread.startTime, poolNodes(thread),
                    hashfullPermill(poolTableFills(thread)), thread.pv, thread.rootBoard->castling);
}
