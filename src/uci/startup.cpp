#include "uci/startup.h"

#include "board/bitutil.h"
#include "board/zobrist.h"
#include "evaluate/masks.h"
#include "evaluate/weights.h"
#include "movegen/attacks.h"
#include "uci/options.h"

void initializeTables() {
    initializeAttackTables();
    initializeBitCounts();
    initializeZobristKeys();
    initializePSQT();
    initializeEvalMasks();
}

// The board comes after the tables, since setting it computes its keys and
// sums from them.
void initializeEngine(EngineState& state) {
    initializeTables();
    initializeBoard(state.position, START_FEN);
    initializeSearchState(state);
}
