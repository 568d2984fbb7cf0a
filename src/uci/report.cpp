#include "uci/report.h"

#include <string>

#include "board/move.h"
#include "uci/engine.h"
#include "uci/infoline.h"

namespace {

struct UciReporter final : SearchListener {
    bool answers;
    CastlingRules rules = StandardCastling;  // of the position searched, for the best move's text
    explicit UciReporter(bool answersWithMove) : answers(answersWithMove) {}

    void depthCompleted(const Thread& thread, int depth, int score) override {
        char line[DEPTH_LINE_SIZE];
        formatDepthLine(line, thread, depth, score);
        sendLine(line);
    }

    void searchFinished(const SearchInfo&, Move bestMove) override {
        if (!answers) return;
        char text[6] = "0000";
        if (bestMove != NONE_MOVE) moveToString(bestMove, text, rules);
        sendLine(("bestmove " + std::string(text) + "\n").c_str());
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
