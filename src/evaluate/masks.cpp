// Pawn-structure masks, built once at start-up.
#include "evaluate/masks.h"

Bitboard IsolatedPawnMasks[64];
Bitboard PassedPawnMasks[2][64];
Bitboard OutpostSquareMasks[2][64];
Bitboard OutpostRanks[2];
Bitboard PawnConnectedMasks[2][64];

void initializeEvalMasks() {
    for (int sq = 0; sq < 64; sq++) {
        const int file = fileOf(sq);
        const int rank = rankOf(sq);

        // Neighbouring files only: the isolated-pawn question.
        IsolatedPawnMasks[sq] = (file > 0 ? Files[file - 1] : 0) | (file < 7 ? Files[file + 1] : 0);

        // Own and neighbouring files, strictly in front of the square.
        const Bitboard threeFiles = IsolatedPawnMasks[sq] | Files[file];
        Bitboard whiteAhead = 0, blackAhead = 0;
        for (int r = rank + 1; r < 8; r++) whiteAhead |= Ranks[r];
        for (int r = 0; r < rank; r++) blackAhead |= Ranks[r];
        PassedPawnMasks[WHITE][sq] = threeFiles & whiteAhead;
        PassedPawnMasks[BLACK][sq] = threeFiles & blackAhead;

        for (int colour = WHITE; colour <= BLACK; colour++)
            OutpostSquareMasks[colour][sq] = PassedPawnMasks[colour][sq] & ~Files[file];

        // A pawn on rank 1 or 8 is never in play, so those squares keep 0.
        PawnConnectedMasks[WHITE][sq] = PawnConnectedMasks[BLACK][sq] = 0;
        if (rank == 0 || rank == 7) continue;
        Bitboard beside = 0, whiteBehind = 0, blackBehind = 0;
        if (file > 0) {
            beside |= squareBit(sq - 1);
            whiteBehind |= squareBit(sq - 9);
            blackBehind |= squareBit(sq + 7);
        }
        if (file < 7) {
            beside |= squareBit(sq + 1);
            whiteBehind |= squareBit(sq - 7);
            blackBehind |= squareBit(sq + 9);
        }
        PawnConnectedMasks[WHITE][sq] = beside | whiteBehind;
        PawnConnectedMasks[BLACK][sq] = beside | blackBehind;
    }

    OutpostRanks[WHITE] = RANK_4 | RANK_5 | RANK_6;
    OutpostRanks[BLACK] = RANK_3 | RANK_4 | RANK_5;
}
