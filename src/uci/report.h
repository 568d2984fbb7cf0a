// How searches started by the commands speak UCI: one "info" line per
// recorded depth and, for "go", the "bestmove" line.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "search/listener.h"
#include "uci/infoline.h"

struct UciReporter final : SearchListener {
    bool answers;                            // "go": a last info line and "bestmove"
    CastlingRules rules = StandardCastling;  // of the position searched, for the moves' text
    uint64_t finishedNodes = 0;              // the node count of the search finished last
    int wdlMaterial = NO_WDL;                // the root's material when the lines give "wdl"

    explicit UciReporter(bool answersWithMove) : answers(answersWithMove) {}
    void depthCompleted(const DepthReport& report) override;
    void rootMoveStarted(int depth, Move move, int number) override;
    void rootBoundFound(const DepthReport& report) override;
    void searchFinished(const SearchResult& result) override;
    void message(const char* text) override;
};

// The listener of "go" for a search of root: info lines; when the search
// ended inside a depth, a last info line with the whole search's figures;
// then "bestmove <move>" ("bestmove 0000" when there is no legal move), with
// " ponder <move>" when the search was asked for a move to ponder on and
// knows one. With showWdl every score is followed by its "wdl W D L". The
// one listener serves one search at a time.
UciReporter& goReporter(const Board& root, bool showWdl);

// The listener of "bench": info lines only.
UciReporter& benchReporter();
