/*
 * Turns search callbacks into UCI lines; one listener type serves both commands, and a flag fixed
 * at construction decides whether the final move is printed.
 */
#include "uci/report.h"

#include <string>

#include "board/move.h"
#include "uci/infoline.h"
#include "uci/output.h"

namespace {

struct UciReporter final : SearchListener {
    bool answers;
    explicit UciReporter(bool answersWithMove) : answers(answersWithMove) {}

    void depthCompleted(const Thread& thread, int depth) override {
        sendLine(formatDepthLines(thread, depth).c_str());
    }

    void searchFinished(const SearchInfo&, Move bestMove, Move ponderMove) override {
        if (!answers) return;
        // Room for five characters, as in "e7e8q", and the terminator.
        char text[6] = "0000";
        if (bestMove != NONE_MOVE) moveToString(bestMove, text);
        std::string reply = "bestmove " + std::string(text);
        if (ponderMove != NONE_MOVE) {
            // The buffer can be reused: reply already holds its own copy of the best move.
            moveToString(ponderMove, text);
            reply += " ponder " + std::string(text);
        }
        sendLine((reply + "\n").c_str());
    }

    void message(const char* text) override { sendLine(text); }
};

}  // namespace

SearchListener& goReporter() {
    // Built on the first call; being static, it outlives the returned reference's use by a search.
    static UciReporter reporter(true);
    return reporter;
}

SearchListener& benchReporter() {
    static UciReporter reporter(false);
    return reporter;
}
