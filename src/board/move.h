// Making and unmaking moves with incremental keys and piece-square sums.
#pragma once

#include "board/board.h"

struct Undo {
    uint64_t hash;
    uint64_t pawnHash;
    int turn;
    int castleRights;
    int epSquare;
    int fiftyMoveRule;
    int midgame;
    int endgame;
    int capturePiece;
};

// castleRights &= CastleMask[from] & CastleMask[to] takes away every right
// whose king or rook moves or whose rook is captured.
extern const int CastleMask[64];

void applyMove(Board& board, Move move, Undo& undo);
void applyNormalMove(Board& board, Move move, Undo& undo);
void applyCastleMove(Board& board, Move move, Undo& undo);
void applyEnpassMove(Board& board, Move move, Undo& undo);
void applyPromotionMove(Board& board, Move move, Undo& undo);
void revertMove(Board& board, Move move, const Undo& undo);

// The null move of the search: passes the turn, pushes NULL_MOVE on the key
// history. Only hash, epSquare, turn and numMoves change.
void applyNullMove(Board& board, Undo& undo);
void revertNullMove(Board& board, const Undo& undo);

// Long algebraic text: e2e4, e1g1, e7e8q. text needs room for 6 characters.
void moveToString(Move move, char* text);
