// The evaluation's numbers, in centipawns as (midgame, endgame) pairs, and
// the full piece-square tables derived from them.
#include "evaluate/weights.h"

const int PawnValue[2] = {85, 93};
const int KnightValue[2] = {315, 300};
const int BishopValue[2] = {314, 302};
const int RookValue[2] = {453, 483};
const int QueenValue[2] = {846, 880};
const int KingValue[2] = {100, 100};
const int NoneValue[2] = {0, 0};

// Row 6 is the type slot of EMPTY, so the value of whatever stands on a
// square reads (0, 0) for an empty one without a test; row 7 is never used.
const int PieceValues[8][2] = {
    {85, 93}, {315, 300}, {314, 302}, {453, 483}, {846, 880}, {100, 100}, {0, 0}, {0, 0},
};

// The same file on the mirrored rank: a1 <-> a8, e2 <-> e7.
const int SQInv[64] = {
    56, 57, 58, 59, 60, 61, 62, 63,  //
    48, 49, 50, 51, 52, 53, 54, 55,  //
    40, 41, 42, 43, 44, 45, 46, 47,  //
    32, 33, 34, 35, 36, 37, 38, 39,  //
    24, 25, 26, 27, 28, 29, 30, 31,  //
    16, 17, 18, 19, 20, 21, 22, 23,  //
    8,  9,  10, 11, 12, 13, 14, 15,  //
    0,  1,  2,  3,  4,  5,  6,  7,
};

// Half-board tables: one line per relative rank (own first rank first),
// columns a|h, b|g, c|f, d|e.
const int PawnPSQT32[32][2] = {
    {-15, 0},  {-10, 0}, {0, 0},   {5, 0},     //
    {-13, -2}, {3, 0},   {2, 0},   {-2, -3},   //
    {-16, -4}, {-4, -3}, {-6, -5}, {-7, -10},  //
    {-18, 1},  {-16, 0}, {-3, -8}, {5, -14},   //
    {-11, 7},  {-12, 2}, {-3, -5}, {7, -14},   //
    {-3, 12},  {-1, 8},  {5, -5},  {3, -17},   //
    {-4, 22},  {-9, 22}, {-4, 0},  {14, 2},    //
    {-15, 0},  {-10, 0}, {0, 0},   {5, 0},
};

const int KnightPSQT32[32][2] = {
    {-40, -47},  {-28, -42}, {-24, -24}, {-19, -24},  //
    {-22, -37},  {-30, -31}, {-18, -28}, {-7, -19},   //
    {-22, -28},  {-11, -21}, {-1, -12},  {6, -8},     //
    {-16, -21},  {-10, -24}, {-1, -13},  {2, -4},     //
    {-2, -19},   {2, -15},   {5, -8},    {19, -1},    //
    {-17, -29},  {4, -22},   {7, -9},    {21, -8},    //
    {-24, -36},  {-19, -28}, {10, -33},  {-8, -22},   //
    {-129, -50}, {-54, -54}, {-79, -60}, {-41, -42},
};

const int BishopPSQT32[32][2] = {
    {-14, -17}, {1, -14},   {-14, -15}, {-13, -14},  //
    {9, -22},   {7, -18},   {9, -16},   {-12, -11},  //
    {-4, -15},  {11, -9},   {-3, -14},  {2, -3},     //
    {-3, -16},  {-17, -15}, {-7, -8},   {4, -7},     //
    {-21, -11}, {-8, -9},   {-5, -9},   {2, -5},     //
    {-4, -9},   {-3, -13},  {-2, -12},  {-3, -11},   //
    {-41, -19}, {-22, -17}, {-18, -20}, {-34, -20},  //
    {-43, -36}, {-42, -26}, {-59, -42}, {-53, -23},
};

const int RookPSQT32[32][2] = {
    {-21, -21}, {-17, -16}, {-6, -3},   {0, -11},   //
    {-31, -17}, {-19, -20}, {-23, -20}, {-8, -18},  //
    {-18, -14}, {-11, -13}, {-18, -17}, {-9, -16},  //
    {-17, -4},  {-13, -4},  {-16, -10}, {-13, -8},  //
    {-10, 3},   {-11, -2},  {-1, 1},    {-2, -1},   //
    {-8, 3},    {-7, 2},    {0, 0},     {2, 0},     //
    {-10, -1},  {-8, 0},    {2, -10},   {-7, -6},   //
    {-8, 11},   {-2, 7},    {-28, -6},  {-6, 6},
};

const int QueenPSQT32[32][2] = {
    {-27, -46}, {-34, -42}, {-30, -29}, {-20, -43},  //
    {-19, -38}, {-19, -40}, {-20, -59}, {-16, -28},  //
    {-15, -30}, {-8, -22},  {-19, -23}, {-19, -15},  //
    {-19, -22}, {-17, -20}, {-24, -20}, {-23, -4},   //
    {-20, -13}, {-20, -8},  {-15, -11}, {-17, 1},    //
    {-1, -16},  {-10, -14}, {-5, -8},   {-11, 1},    //
    {-8, -17},  {-42, -11}, {-7, -20},  {-22, -3},   //
    {-32, -40}, {-17, -27}, {-41, -45}, {-25, -24},
};

const int KingPSQT32[32][2] = {
    {45, -73},  {61, -57}, {30, -28},  {11, -34},  //
    {44, -33},  {47, -20}, {15, -6},   {-6, 0},    //
    {7, -27},   {23, -11}, {6, 3},     {-12, 12},  //
    {-17, -25}, {9, -6},   {0, 11},    {-28, 18},  //
    {-11, -13}, {13, 3},   {-5, 13},   {-29, 17},  //
    {12, -2},   {27, 12},  {1, 10},    {-31, 7},   //
    {7, -7},    {13, 5},   {-15, -1},  {-32, 0},   //
    {-2, -34},  {10, -10}, {-31, -30}, {-43, -13},
};

int PSQTMidgame[32][64];
int PSQTEndgame[32][64];

// Bonus of a pawn that has a friendly pawn beside it or defending it.
const int PawnConnected32[32][2] = {
    {0, 0},   {0, 0},   {0, 0},   {0, 0},    //
    {0, -3},  {3, 0},   {3, 0},   {1, 8},    //
    {9, 2},   {6, 2},   {2, 3},   {5, 1},    //
    {3, 2},   {4, 5},   {3, 2},   {9, 5},    //
    {4, 10},  {10, 13}, {8, 13},  {25, 20},  //
    {14, 23}, {23, 27}, {49, 29}, {41, 29},  //
    {45, 20}, {42, 18}, {56, 32}, {50, 32},  //
    {0, 0},   {0, 0},   {0, 0},   {0, 0},
};

// [1] when no enemy pawn stands on the backward pawn's file, [0] when one does.
const int PawnBackwards[2][2] = {{-1, -5}, {-8, -10}};
const int PawnIsolated[2] = {-4, -10};
const int PawnStacked[2] = {-13, -19};

// Indexed by the number of attacked squares inside the mobility area.
const int KnightMobility[9][2] = {
    {-69, -67}, {-28, -35}, {-9, -8}, {4, 0}, {9, 3}, {11, 15}, {20, 14}, {28, 18}, {30, 3},
};

const int BishopMobility[14][2] = {
    {-44, -52}, {-43, -35}, {-16, -21}, {0, -6},  {9, 3},   {18, 12}, {23, 18},
    {27, 20},   {29, 23},   {27, 21},   {27, 24}, {31, 17}, {36, 29}, {18, 7},
};

const int RookMobility[15][2] = {
    {-114, -93}, {-55, -50}, {-9, -29}, {-6, -10}, {-3, 0},  {0, 12},  {-1, 22}, {0, 26},
    {5, 32},     {12, 34},   {16, 38},  {19, 42},  {19, 44}, {20, 43}, {15, 38},
};

const int QueenMobility[28][2] = {
    {-138, -50}, {-91, -239}, {-86, -106}, {-50, -63}, {-19, -61}, {-16, -28}, {-8, -26},
    {-3, -24},   {-1, -21},   {1, -16},    {4, -6},    {5, -2},    {7, 4},     {9, 10},
    {11, 15},    {11, 24},    {11, 29},    {11, 30},   {12, 31},   {15, 37},   {16, 38},
    {24, 39},    {28, 43},    {34, 42},    {38, 44},   {33, 37},   {45, 50},   {30, 41},
};

// [1] when an own pawn defends the outpost square, [0] when none does.
const int KnightOutpost[2][2] = {{12, -11}, {29, 10}};
const int BishopOutpost[2][2] = {{11, -8}, {28, -4}};
// [0] half-open file (enemy pawns only), [1] open file (no pawns at all).
const int RookFile[2][2] = {{8, 9}, {25, 5}};
const int BishopPair[2] = {38, 50};
const int BishopWings[2] = {-4, 9};
const int RookOnSeventh[2] = {3, 10};
const int QueenThreatened[2] = {-48, -45};

// [square in front is empty][square in front is not attacked][relative rank].
const int PassedPawn[2][2][8][2] = {
    {
        {{0, 0}, {-8, -5}, {-17, 3}, {-15, 3}, {14, 23}, {45, 29}, {60, 40}, {0, 0}},
        {{0, 0}, {-3, -1}, {-14, 9}, {-6, 21}, {13, 35}, {51, 46}, {78, 71}, {0, 0}},
    },
    {
        {{0, 0}, {0, 9}, {-7, 6}, {-3, 21}, {22, 30}, {68, 58}, {117, 127}, {0, 0}},
        {{0, 0}, {1, 4}, {-6, 7}, {-3, 32}, {16, 73}, {76, 158}, {199, 294}, {0, 0}},
    },
};

// Penalty by capped king attack weight, taken from both phases alike.
const int SafetyTable[100] = {
    0,   0,   1,   2,   3,   5,   7,   9,   12,  15,   //
    18,  22,  26,  30,  35,  39,  44,  50,  56,  62,   //
    68,  75,  82,  85,  89,  97,  105, 113, 122, 131,  //
    140, 150, 169, 180, 191, 202, 213, 225, 237, 248,  //
    260, 272, 283, 295, 307, 319, 330, 342, 354, 366,  //
    377, 389, 401, 412, 424, 436, 448, 459, 471, 483,  //
    494, 500, 500, 500, 500, 500, 500, 500, 500, 500,  //
    500, 500, 500, 500, 500, 500, 500, 500, 500, 500,  //
    500, 500, 500, 500, 500, 500, 500, 500, 500, 500,  //
    500, 500, 500, 500, 500, 500, 500, 500, 500, 500,
};

// Added to the white-relative sums: the side to move gains (20, 10).
const int Tempo[2][2] = {{20, 10}, {-20, -10}};

int relativeSquare32(int colour, int sq) {
    // Files a-h fold onto the four columns a|h, b|g, c|f, d|e.
    static constexpr int FoldFile[8] = {0, 1, 2, 3, 3, 2, 1, 0};
    if (colour == BLACK) sq = SQInv[sq];
    return 4 * rankOf(sq) + FoldFile[fileOf(sq)];
}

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
            PSQTMidgame[makePiece(type, BLACK)][sq] = -PieceValues[type][MG] - table[b][MG];
            PSQTEndgame[makePiece(type, BLACK)][sq] = -PieceValues[type][EG] - table[b][EG];
        }
    }
}
