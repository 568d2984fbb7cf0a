/*
 * Turns the results a search thread holds after a depth into info text. formatDepthLines reads the
 * pool-wide figures once, so the lines of one depth agree on time, nodes and fill, then has
 * formatDepthLine write each variation into a local buffer.
 */
#include "uci/infoline.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "board/move.h"
#include "search/clock.h"
#include "search/ttable.h"

void formatScore(char* out, int score) {
    // Plies become moves, rounded up for the winning side: 15997 is a mate 3 plies away, (3 + 1) /
    // 2 = 2. For the losing side -15998 gives -2 / 2 = -1.
    if (score >= MIN_MATE_SCORE)
        std::sprintf(out, "mate %d", (MATE - score + 1) / 2);
    else if (score <= -MIN_MATE_SCORE)
        std::sprintf(out, "mate %d", -(MATE + score) / 2);
    else
        std::sprintf(out, "cp %d", score);
}

void formatDepthLine(char* out, const DepthLine& line, const PVariation& pv, const CastlingRules& rules) {
    // The + 1 in the divisor avoids a division by zero at 0 ms. 50000 nodes in 99 ms give 500 *
    // 1000.
    const int milliseconds = int(line.elapsed);
    // Nodes per millisecond first (integer division), then per second.
    const uint64_t nps = line.nodes / uint64_t(milliseconds + 1) * 1000;
    char score[24];
    formatScore(score, line.score);
    char* p = out + std::sprintf(out,
                                 "info depth %d seldepth %d multipv %d score %s time %d nodes %" PRIu64
                                 " nps %" PRIu64 " hashfull %d pv ",
                                 line.depth, line.seldepth, line.multipv, score, milliseconds, line.nodes,
                                 nps, line.hashfull);
    for (int i = 0; i < pv.length; i++) {
        // The move text must end in a zero byte: the loop below looks for it to place the blank.
        moveToString(pv.moves[i], p, rules);
        while (*p) p++;
        *p++ = ' ';
    }
    *p++ = '\n';
    *p = '\0';
}

std::string formatDepthLines(const Thread& thread, int depth) {
    const SharedSearch& shared = *thread.shared;
    DepthLine line;
    line.depth = depth;
    line.seldepth = std::max(depth, poolSeldepth(shared));
    line.elapsed = tickCount() - shared.searchStart;
    line.nodes = poolNodes(shared);
    line.hashfull = hashfullPermill(poolTableFills(shared));
    std::string text;
    char buffer[DEPTH_LINE_SIZE];
    // limitStrength may search more lines than were asked for; shownLines holds the extra ones
    // back.
    const int shown = std::min(thread.lineCount, shared.shownLines);
    for (int i = 0; i < shown; i++) {
        line.multipv = i + 1;
        line.score = thread.lines[i].score;
        formatDepthLine(buffer, line, thread.lines[i].pv, shared.root.castling);
        text += buffer;
    }
    return text;
}
