// How searches started by the commands speak UCI: one "info" line per
// recorded depth and, for "go", the "bestmove" line.
#pragma once

#include "search/listener.h"

// The listener of "go": info lines, then "bestmove <move>" ("bestmove 0000"
// when there is no legal move), with " ponder <move>" when the search was
// asked for a move to ponder on and knows one.
SearchListener& goReporter();

// The listener of "bench": info lines only.
SearchListener& benchReporter();
