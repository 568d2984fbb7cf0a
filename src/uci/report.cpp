/*
 * Turns a search's callbacks into UCI lines, written with the castling rules and material that
 * goReporter stores anew on each call in its one static listener; the listener of benchReporter
 * sends no bestmove.
 */
#include "uci/report.h"

#include <string>

#include "movegen/movetext.h"
#include "uci/infoline.h"
#include "uci/output.h"
#include "uci/wdl.h"

void UciReporter::depthCompleted(const DepthReport& report) {
    sendLine(formatDepthLines(report, rules, wdlMaterial).c_str());
}

void UciReporter::rootMoveStarted(int depth, Move move, int number) {
    sendLine(formatRootMoveLine(depth, move, number, rules).c_str());
}

void UciReporter::rootBoundFound(const DepthReport& report) {
    sendLine(formatDepthLines(report, rules, wdlMaterial).c_str());
}

void UciReporter::searchFinished(const SearchResult& result) {
    // Set before the early return, so a listener that does not answer has the count too.
    finishedNodes = result.figures.nodes;
    if (!answers) return;
    std::string text;
    if (result.endedInsideDepth) text = formatFinalLine(result);
    // Room for five characters, as in e7e8q, and the terminator; 0000 stays when there is no best
    // move.
    char move[6] = "0000";
    if (result.bestMove != NONE_MOVE) moveToString(result.bestMove, move, rules);
    text += "bestmove " + std::string(move);
    if (result.ponderMove != NONE_MOVE) {
        moveToString(result.ponderMove, move, rules);
        text += " ponder " + std::string(move);
    }
    // A single call, so no other thread's line comes between the last info line and bestmove.
    sendLine((text + "\n").c_str());
}

void UciReporter::message(const char* text) { sendLine(text); }

UciReporter& goReporter(const Board& root, bool showWdl) {
    static UciReporter reporter(true);
    reporter.rules = root.castling;
    reporter.wdlMaterial = showWdl ? materialOf(root) : NO_WDL;
    return reporter;
}

UciReporter& benchReporter() {
    static UciReporter reporter(false);
    return reporter;
}
