#include "uci/report.h"

#include <string>

#include "board/move.h"
#include "uci/infoline.h"
#include "uci/output.h"

namespace {

struct UciReporter final : SearchListener {
    bool answers;
    CastlingRules rules = StandardCastling;  // of the position searched, for the moves' text
    explicit UciReporter(bool answersWithMove) : answers(answersWithMove) {}

    void depthCompleted(const Thread& thread, int depth) override {
        sendLine(formatDepthLines(thread, depth).c_str());
    }

    void searchFinished(const SearchInfo&, Move bestMove, Move ponderMove) override {
        if (!answers) return;
        char text[6] = "0000";
        if (bestMove != NONE_MOVE) moveToString(bestMove, text, rules);
        std::string reply = "bestmove " + std::string(text);
        if (ponderMove != NONE_MOVE) {
            moveToString(ponderMove, text, rules);
            reply += " ponder " + std::string(text);
        }
        sendLine((reply + "\n").c_str());
    }

    void message(const char* text) override { sendLine(text); }
};

}  // namespace

SearchListener& goReporter(const Board& root) {
    static UciReporter reporter(true);
    reporter.rules = root.castling;
    return reporter;
}

SearchListener& benchReporter() {
    static UciReporter reporter(false);
    return reporter;
}
