/*
 * Adds each piece's value to its placement bonus and stores the sums by piece code and square,
 * negated for black so both colours add into one white-minus-black total.
 */
#include "evaluate/psqt.h"

#include "evaluate/weights.h"

int PSQTMidgame[32][64];
int PSQTEndgame[32][64];

void initializePSQT() {
    const int(*const halfTables[6])[2] = {PawnPSQT32, KnightPSQT32, BishopPSQT32,
                                          RookPSQT32, QueenPSQT32,  KingPSQT32};
    for (int sq = 0; sq < 64; sq++) {
        const int w = relativeSquare32(WHITE, sq);
        const int b = relativeSquare32(BLACK, sq);
        for (int type = PAWN; type <= KING; type++) {
            const int(*table)[2] = halfTables[type];
            PSQTMidgame[makePiece(type, WHITE)][sq] = PieceValues[type][MG] + table[w][MG];
            PSQTEndgame[makePiece(type, WHITE)][sq] = PieceValues[type][EG] + table[w][EG];
            // White pawn on e2: 85 - 2 = 83 midgame; black pawn on e7 folds to the same cell and
            // stores -83.
            PSQTMidgame[makePiece(type, BLACK)][sq] = -PieceValues[type][MG] - table[b][MG];
            PSQTEndgame[makePiece(type, BLACK)][sq] = -PieceValues[type][EG] - table[b][EG];
        }
    }
}
