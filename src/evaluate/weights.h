// Every number of the evaluation (the full piece-square tables built from
// them are in psqt.h).
#pragma once

#include "board/types.h"
#include "evaluate/psqt.h"

using Weight = int[2];  // (midgame, endgame)

// PieceValues repeats these numbers as literals in its rows, so a change to one of them must be
// made there too.
extern const int PawnValue[2];
extern const int KnightValue[2];
extern const int BishopValue[2];
extern const int RookValue[2];
extern const int QueenValue[2];
extern const int KingValue[2];
extern const int NoneValue[2];
extern const int PieceValues[8][2];

extern const int SQInv[64];

extern const int PawnPSQT32[32][2];
extern const int KnightPSQT32[32][2];
extern const int BishopPSQT32[32][2];
extern const int RookPSQT32[32][2];
extern const int QueenPSQT32[32][2];
extern const int KingPSQT32[32][2];

extern const int PawnConnected32[32][2];
extern const int PawnBackwards[2][2];
extern const int PawnIsolated[2];
extern const int PawnStacked[2];

// One row more than the piece's greatest move count, as zero is a valid index: 8, 13, 14 and 27
// squares.
extern const int KnightMobility[9][2];
extern const int BishopMobility[14][2];
extern const int RookMobility[15][2];
extern const int QueenMobility[28][2];

extern const int KnightOutpost[2][2];
extern const int BishopOutpost[2][2];
extern const int RookFile[2][2];
extern const int BishopPair[2];
extern const int BishopWings[2];
extern const int RookOnSeventh[2];
extern const int QueenThreatened[2];

extern const int PassedPawn[2][2][8][2];
// The index must be capped at 99 before the lookup.
extern const int SafetyTable[100];
extern const int Tempo[2][2];

// Folds a square to a half-board cell, 0 to 31, seen from colour's side: white's g1 and black's g8
// both give 1.
int relativeSquare32(int colour, int sq);
