// The start-up order of the global tables, in one place for the engine, the
// tests and the benchmarks.
#pragma once

#include "uci/engine.h"

// Builds every global table once, in the order their users need: the attack
// tables and bit counts, the Zobrist keys, the piece-square tables and the
// evaluation masks. Every table is read-only afterwards; setting a board
// needs them all (its keys and sums).
void initializeTables();

// Start-up: builds every table, the pool of one thread and the 16 MB table,
// and sets the start position. Prints nothing.
void initializeEngine(EngineState& state);
