/*
 * Turns search results into the text of UCI "info" lines and sends nothing itself. A completed
 * depth goes through formatDepthLines, which fills one DepthLine and has formatDepthLine write
 * each line into a shared buffer. The char-pointer writers check no size, so the caller's buffer
 * must be large enough. Depth lines and the final line get their time, node and table figures from
 * writeFigures.
 */
#include "uci/infoline.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "movegen/movetext.h"
#include "search/ttable.h"
#include "uci/wdl.h"

namespace {

// Nodes per millisecond first (integer division), then per second.
uint64_t nodesPerSecond(uint64_t nodes, int milliseconds) {
    // The added millisecond keeps a search of 0 ms from dividing by zero. The quotient is
    // truncated before scaling: 2999 nodes in 999 ms give 2999 / 1000 = 2, so 2000.
    return nodes / uint64_t(milliseconds + 1) * 1000;
}

// Room for the longest figures writeFigures writes: five words and five
// numbers of at most 20 digits.
constexpr int FIGURES_SIZE = 160;

// "time T nodes N nps S hashfull H", then " tbhits B" with tables in use;
// returns the end of what it wrote.
char* writeFigures(char* out, const SearchFigures& figures) {
    const int milliseconds = int(figures.elapsed);
    out += std::sprintf(out, "time %d nodes %" PRIu64 " nps %" PRIu64 " hashfull %d", milliseconds,
                        figures.nodes, nodesPerSecond(figures.nodes, milliseconds), figures.hashfull);
    if (figures.tablebases) out += std::sprintf(out, " tbhits %" PRIu64, figures.tbhits);
    return out;
}

}  // namespace

void formatScore(char* out, int score) {
    // Distances count from MATE in half-moves and are halved into moves: MATE - 3 gives (3 + 1) /
    // 2 = 2, -MATE + 4 gives -2, and -MATE itself gives 0.
    if (score >= MIN_MATE_SCORE)
        std::sprintf(out, "mate %d", (MATE - score + 1) / 2);
    else if (score <= -MIN_MATE_SCORE)
        std::sprintf(out, "mate %d", -(MATE + score) / 2);
    else
        std::sprintf(out, "cp %d", score);
}

void formatDepthLine(char* out, const DepthLine& line, const PVariation& pv, const CastlingRules& rules) {
    char score[64];
    formatScore(score, line.score);
    if (line.wdlMaterial != NO_WDL) {
        const WinDrawLoss wdl = winDrawLoss(line.score, line.wdlMaterial);
        std::sprintf(score + std::strlen(score), " wdl %d %d %d", wdl.win, wdl.draw, wdl.loss);
    }
    // Appended after any wdl, as the line's field order requires; a bound that is neither exact
    // nor lower prints as upper.
    if (line.bound != SCORE_EXACT)
        std::strcat(score, line.bound == SCORE_LOWER_BOUND ? " lowerbound" : " upperbound");
    char* p = out + std::sprintf(out, "info depth %d seldepth %d multipv %d score %s ", line.depth,
                                 line.seldepth, line.multipv, score);
    p = writeFigures(p, line.figures);
    p += std::sprintf(p, " pv ");
    for (int i = 0; i < pv.length; i++) {
        // Each move ends in a terminator, which the blank then overwrites, so p stays at the end
        // of the text.
        moveToString(pv.moves[i], p, rules);
        while (*p) p++;
        *p++ = ' ';
    }
    *p++ = '\n';
    *p = '\0';
}

std::string formatRootMoveLine(int depth, Move move, int number, const CastlingRules& rules) {
    char text[6];
    moveToString(move, text, rules);
    return "info depth " + std::to_string(depth) + " currmove " + text + " currmovenumber " +
           std::to_string(number) + "\n";
}

std::string formatFinalLine(const SearchResult& result) {
    char text[5 + FIGURES_SIZE] = "info ";
    // The figures start on the terminator of "info ", at index 5.
    return std::string(text, writeFigures(text + 5, result.figures)) + "\n";
}

std::string formatDepthLines(const DepthReport& report, const CastlingRules& rules, int wdlMaterial) {
    if (report.depth == 0) {
        // A root with no legal move: its result and nothing else, a decided
        // one (mated, or a stalemate's draw).
        char score[24];
        formatScore(score, report.lines[0].score);
        const char* chances = wdlMaterial == NO_WDL                      ? ""
                              : report.lines[0].score <= -MIN_MATE_SCORE ? " wdl 0 0 1000"
                                                                         : " wdl 0 1000 0";
        return std::string("info depth 0 score ") + score + chances + "\n";
    }
    DepthLine line;
    line.wdlMaterial = wdlMaterial;
    line.depth = report.depth;
    line.seldepth = report.seldepth;
    line.figures = report.figures;
    line.bound = report.bound;
    std::string text;
    char buffer[DEPTH_LINE_SIZE];
    // Only multipv and score change between lines; figures and bound are common to the whole
    // depth.
    for (int i = 0; i < report.lineCount; i++) {
        line.multipv = i + 1;
        line.score = report.lines[i].score;
        formatDepthLine(buffer, line, report.lines[i].pv, rules);
        text += buffer;
    }
    return text;
}
