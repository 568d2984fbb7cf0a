// The start-up order of the global tables, in one place for the engine, the
// tests and the benchmarks.
#pragma once

// Builds every global table once, in the order their users need: the attack
// tables and bit counts, the Zobrist keys, the piece-square tables and the
// evaluation masks. Every table is read-only afterwards; setting a board
// needs them all (its keys and sums).
void initializeTables();
