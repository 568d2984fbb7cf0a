// What the command loop owns for the life of the process.
#pragma once

#include <deque>
#include <string>

#include "board/board.h"
#include "search/pool.h"
#include "search/strength.h"
#include "uci/divide.h"
#include "uci/timeman.h"

struct EngineState {
    Board position;  // the current position
    // UCI_Chess960; the position command hands it to every position it sets.
    bool chess960 = false;
    SearchPool pool;   // the search threads and the running search, if any
    DivideRun divide;  // the running "go perft", if any
    // Lines that arrived during a search and run, in arrival order, once
    // its "bestmove" is out (see processLine).
    std::deque<std::string> waiting;
    // The options that shape a search rather than replace an object.
    int multiPV = 1;        // lines reported per depth
    bool ponder = false;    // the reply names a move to ponder on
    int hashMegabytes = 0;  // the table's size as the Hash option set it
    // Milliseconds the interface loses on each move ("Move Overhead").
    int moveOverhead = DEFAULT_MOVE_OVERHEAD;
    // Playing below full strength ("UCI_LimitStrength", "UCI_Elo", "Seed").
    bool limitStrength = false;
    int elo = STRENGTH_MIN_ELO;
    uint64_t seed = 0;
    // The endgame tables ("SyzygyPath" and the options that shape probing).
    std::string syzygyPath = "<empty>";
    int syzygyProbeDepth = 1;      // least depth left at which the search probes
    bool syzygy50MoveRule = true;  // cursed wins and blessed losses count as draws
    int syzygyProbeLimit = 7;      // most pieces of a position probed
    // "UCI_ShowWDL": the info lines give the chances of a win, a draw and a
    // loss beside every score.
    bool showWdl = false;
};
