// The "info" lines of a completed depth, one per line of the depth:
//   info depth D seldepth S multipv I score cp X time T nodes N nps P hashfull H pv m1 m2 ...
// and, with endgame tables in use, "tbhits B" after the hashfull figure.
// with "score mate M" in place of "score cp X" for a mate score, every move
// followed by a blank, so the line ends in a blank. With UCI_ShowWDL the
// score is followed by "wdl W D L", the chances of the side to move in per
// mille (uci/wdl.h). A root search outside its window sends one such line
// with "lowerbound" or "upperbound" after the score (and its "wdl"); the
// liveness line of a root move is
//   info depth D currmove M currmovenumber K
#pragma once

#include <cstdint>
#include <string>

#include "search/listener.h"

// What a line has in place of the root's material when it gives no "wdl".
constexpr int NO_WDL = -1;

// What one info line reports.
struct DepthLine {
    int depth;
    int seldepth;
    int multipv;  // 1 for the best line
    int score;
    // Endgame-table reads are shown after hashfull only when tables are in
    // use (so that without them every line stays as it always was).
    SearchFigures figures;
    int bound = SCORE_EXACT;   // " lowerbound" or " upperbound" after the score
    int wdlMaterial = NO_WDL;  // the root's material (materialOf) for "wdl W D L"
};

// The score field: "cp X", or for a score of MIN_MATE_SCORE or more in
// absolute value "mate M", M the moves to the mate (negative when the side
// to move is mated; 0 when it is mated already).
void formatScore(char* out, int score);

// The line as text, newline included; the moves are written with the game's
// castling rules.
void formatDepthLine(char* out, const DepthLine& line, const PVariation& pv, const CastlingRules& rules);

// Room for the longest line formatDepthLine writes.
constexpr int DEPTH_LINE_SIZE = 200 + 6 * MAX_HEIGHT;

// The liveness line of root move number (from 1) at depth, newline included.
std::string formatRootMoveLine(int depth, Move move, int number, const CastlingRules& rules);

// The figures of a search that ended inside a depth, with no depth:
//   info time T nodes N nps P hashfull H
// (with tables in use, then "tbhits B"), newline included.
std::string formatFinalLine(const SearchResult& result);

// Every line shown of a completed depth, best first, the moves written with
// the game's castling rules; with "wdl" when wdlMaterial is not NO_WDL.
// Depth 0, a root with no legal move, is one line with its result only:
// "info depth 0 score mate 0" (mated) or "... cp 0" (stalemate), with
// "wdl 0 0 1000" or "wdl 0 1000 0".
std::string formatDepthLines(const DepthReport& report, const CastlingRules& rules, int wdlMaterial);
