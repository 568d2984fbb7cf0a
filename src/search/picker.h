// The staged move picker of one node: the table move, the noisy moves best
// first, two killers, then the quiet moves best first. Moves are generated
// only when a stage needs them and come out pseudo-legal.
#pragma once

#include "board/board.h"
#include "search/thread.h"

constexpr int STAGE_TABLE = 0;
constexpr int STAGE_GENERATE_NOISY = 1;
constexpr int STAGE_NOISY = 2;
constexpr int STAGE_KILLER_1 = 3;
constexpr int STAGE_KILLER_2 = 4;
constexpr int STAGE_GENERATE_QUIET = 5;
constexpr int STAGE_QUIET = 6;
constexpr int STAGE_DONE = 7;

struct MovePicker {
    bool noisyOnly;  // stop after the noisy moves (quiescence search)
    int stage;
    int noisySize;  // the quiet moves are listed from this index on
    int noisyLeft;  // noisy moves not yet handed out: moves[0 .. noisyLeft-1]
    int quietLeft;  // quiet moves not yet handed out, from moves[noisySize]
    Move tableMove;
    Move killer1;
    Move killer2;
    Move moves[MAX_MOVES];
    int values[MAX_MOVES];
    const HistoryTable* history;
};

// A killer equal to the table move is dropped, so no move comes out twice.
// Every try counter of history must be at least 1 (as the aging before each
// search leaves it) when quiet moves are scored.
void initializeMovePicker(MovePicker& picker, bool noisyOnly, Move tableMove, Move killer1, Move killer2,
                          const HistoryTable& history);

// The next move, or NONE_MOVE once the node has none left (and from then on).
// board is the node's position, the same at every call.
Move selectNextMove(MovePicker& picker, const Board& board);

// Whether every move the picker has still to hand out is quiet: the noisy
// moves are used up (a killer that is noisy here came out with them).
inline bool onlyQuietMovesLeft(const MovePicker& picker) {
    return picker.stage > STAGE_NOISY || (picker.stage == STAGE_NOISY && picker.noisyLeft == 0);
}

// How many of the quiet moves still to come pass test(board, move), in the
// quiet stage only (before it, the quiet moves are not generated). The table
// move and the killers, which the picker skips there, are not counted.
template <typename Test>
int countQuietMovesLeft(const MovePicker& picker, const Board& board, Test test) {
    int count = 0;
    for (int i = picker.noisySize; i < picker.noisySize + picker.quietLeft; i++) {
        const Move move = picker.moves[i];
        if (move != picker.tableMove && move != picker.killer1 && move != picker.killer2)
            count += test(board, move);
    }
    return count;
}

// Ordering scores: the endgame value of the victim less the mover's type
// number, a queen promotion 880 more, an en-passant capture 93.
int noisyMoveValue(const Board& board, Move move);
// 512 x cut-offs / tries of the move's history, plus the mover's midgame
// piece-square gain.
int quietMoveValue(const Board& board, Move move, const HistoryTable& history);
