#include "evaluate/pawns.h"

#include <cstring>

#include "board/bitutil.h"
#include "evaluate/masks.h"
#include "evaluate/weights.h"

namespace {

// Scores the pawns of one colour into score[MG], score[EG] and adds its
// passed pawns to passed. Pawns are visited lowest square first and the
// isolated and stacked tests look only at the pawns still to come, so of two
// pawns on neighbouring files only the later one counts as isolated, and of
// n pawns on a file n - 1 count as stacked.
void scorePawnsOfColour(const Board& board, int colour, int score[2], Bitboard& passed) {
    const Bitboard myPawns = board.pieces[PAWN] & board.colours[colour];
    const Bitboard enemyPawns = board.pieces[PAWN] & board.colours[1 - colour];
    const Bitboard enemyAttacks = pawnAttackSet(1 - colour, enemyPawns);
    // Squares whose square in front is attacked by an enemy pawn. Shifting the
    // set, not the square, keeps a pawn on its last rank (a FEN may hold one)
    // from naming a square off the board.
    const Bitboard frontAttacked = colour == WHITE ? enemyAttacks >> 8 : enemyAttacks << 8;

    score[MG] = score[EG] = 0;
    Bitboard later = myPawns;
    while (later) {
        const int sq = popLowestSquare(later);
        const int file = fileOf(sq);
        const Bitboard bit = squareBit(sq);

        if (!(PassedPawnMasks[colour][sq] & enemyPawns)) passed |= bit;

        if (!(IsolatedPawnMasks[sq] & later)) {
            score[MG] += PawnIsolated[MG];
            score[EG] += PawnIsolated[EG];
        }

        if (Files[file] & later) {
            score[MG] += PawnStacked[MG];
            score[EG] += PawnStacked[EG];
        }

        // Backward: no own pawn behind on this or a neighbouring file, and the
        // advance square is covered by an enemy pawn. Otherwise it may be
        // connected: an own pawn beside it or defending it.
        if (!(PassedPawnMasks[1 - colour][sq] & myPawns) && (frontAttacked & bit)) {
            const int openFile = !(enemyPawns & Files[file]);
            score[MG] += PawnBackwards[openFile][MG];
            score[EG] += PawnBackwards[openFile][EG];
        } else if (PawnConnectedMasks[colour][sq] & myPawns) {
            const int cell = relativeSquare32(colour, sq);
            score[MG] += PawnConnected32[cell][MG];
            score[EG] += PawnConnected32[cell][EG];
        }
    }
}

}  // namespace

void clearPawnTable(PawnTable& pawnTable) { std::memset(&pawnTable, 0, sizeof(pawnTable)); }

Bitboard pawnStructureByColour(const Board& board, int score[2][2]) {
    Bitboard passed = 0;
    scorePawnsOfColour(board, WHITE, score[WHITE], passed);
    scorePawnsOfColour(board, BLACK, score[BLACK], passed);
    return passed;
}

const PawnEntry& evaluatePawns(const Board& board, PawnTable& pawnTable) {
    PawnEntry& entry = pawnTable.entries[board.pawnHash >> 48];
    if (entry.key == board.pawnHash) return entry;

    int score[2][2];
    entry.passed = pawnStructureByColour(board, score);
    entry.key = board.pawnHash;
    entry.mg = score[WHITE][MG] - score[BLACK][MG];
    entry.eg = score[WHITE][EG] - score[BLACK][EG];
    return entry;
}
