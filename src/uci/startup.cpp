#include "board/bitutil.h"
#include "board/zobrist.h"
#include "evaluate/masks.h"
#include "evaluate/weights.h"
#include "movegen/attacks.h"
#include "uci/engine.h"

// Every global table is built here, once, and read-only afterwards. The
// board comes after the keys, the piece-square tables and the masks, since
// setting it computes its keys and sums and checks its en-passant square.
void initializeEngine(EngineState& state) {
    initializeAttackTables();
    initializeBitCounts();
    initializeZobristKeys();
    initializePSQT();
    initializeEvalMasks();
    initializeBoard(state.position, START_FEN);
    initializeSearchState(state);
}
