// The position command's handling of the key history.
#include <gtest/gtest.h>

#include <string>

#include "test_support.h"
#include "uci/position.h"

namespace {

EngineState& freshState() {
    initializeTestTables();
    static EngineState state;
    initializeBoard(state.position, START_FEN);
    return state;
}

}  // namespace

TEST(PositionCommand, KeyHistoryHoldsThePositionsSinceTheLastReset) {
    EngineState& state = freshState();
    positionCommand(state, "position startpos");
    EXPECT_EQ(state.position.numMoves, 0);
    positionCommand(state, "position startpos moves e2e4 e7e5");
    EXPECT_EQ(state.position.numMoves, 0);  // pawn moves empty it
    const uint64_t beforeKnight = state.position.hash;
    positionCommand(state, "position startpos moves e2e4 e7e5 g1f3");
    ASSERT_EQ(state.position.numMoves, 1);
    EXPECT_EQ(state.position.keyHistory[0], beforeKnight);
}

TEST(PositionCommand, LongMoveListsStayInsideTheHistory) {
    EngineState& state = freshState();
    // 1,000 knight moves without a capture or pawn move: the history never
    // overflows, and the latest positions are still in it for the
    // repetition test.
    std::string line = "position startpos moves";
    const char* cycle[] = {" g1f3", " g8f6", " f3g1", " f6g8"};
    for (int i = 0; i < 1000; i++) line += cycle[i % 4];
    positionCommand(state, line.c_str());
    const Board& board = state.position;
    EXPECT_EQ(board.fiftyMoveRule, 1000);
    EXPECT_GE(board.numMoves, 100);
    EXPECT_LE(board.numMoves, KEY_HISTORY_SIZE - MAX_HEIGHT);
    EXPECT_EQ(board.hash, boardFromFen(START_FEN).hash);  // back at the start after whole cycles
    for (int back = 4; back <= 100; back += 4) EXPECT_EQ(board.keyHistory[board.numMoves - back], board.hash);
}
