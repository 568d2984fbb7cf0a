// The static evaluation. Material and placement come ready from the Board's
// running sums and the pawn structure from the thread's pawn table; this
// file adds the piece terms, king safety, passed pawns and the tempo, and
// blends the midgame and endgame totals by the material left.
//
// The evaluation is one function template: evaluateBoard runs it untraced,
// the "eval" command runs the same code traced, so the breakdown it prints
// is always the score the search sees. In the untraced build every tracing
// statement compiles away.
#include "evaluate/evaluate.h"

#include <algorithm>
#include <cstdint>

#include "board/bitutil.h"
#include "evaluate/masks.h"
#include "evaluate/trace.h"
#include "evaluate/weights.h"
#include "movegen/attacks.h"

namespace {

constexpr Bitboard QUEEN_SIDE_FILES = 0x0707070707070707ull;  // files a to c
constexpr Bitboard KING_SIDE_FILES = 0xE0E0E0E0E0E0E0E0ull;   // files f to h
constexpr Bitboard LIGHT_SQUARES = 0x55AA55AA55AA55AAull;
constexpr Bitboard DARK_SQUARES = 0xAA55AA55AA55AA55ull;

// Attack weight of the attackers of a king is capped at the last index of
// SafetyTable; without a queen, the attackers' weight counts a quarter.
constexpr int MAX_ATTACK_WEIGHT = 99;
constexpr double NO_QUEEN_ATTACK_SCALE = 0.25;

// A weight pair packed in one 32-bit word, the midgame value times 65536
// plus the endgame value (modulo 2^32), so that one addition adds both. A
// sum of packed pairs is the packed pair of the sums as long as each sum
// stays within 16 bits, which a side's piece terms do by far (a few
// thousand at the very most); the halves are read back exactly.
using Score = uint32_t;
constexpr Score makeScore(int mg, int eg) { return uint32_t(mg) * 65536u + uint32_t(eg); }
constexpr Score pairScore(const int pair[2]) { return makeScore(pair[MG], pair[EG]); }
constexpr int midgameOf(Score score) { return int16_t(uint16_t((score + 0x8000u) >> 16)); }
constexpr int endgameOf(Score score) { return int16_t(uint16_t(score)); }

template <int Count>
struct ScoreTable {
    Score scores[Count];
};

template <int Count>
ScoreTable<Count> packTable(const int (&pairs)[Count][2]) {
    ScoreTable<Count> table;
    for (int i = 0; i < Count; i++) table.scores[i] = pairScore(pairs[i]);
    return table;
}

// The weights the piece terms add, packed. The weight tables are constants,
// so they are complete before this is built, before the program starts.
struct PackedWeights {
    ScoreTable<9> knightMobility;
    ScoreTable<14> bishopMobility;
    ScoreTable<15> rookMobility;
    ScoreTable<28> queenMobility;
    ScoreTable<2> knightOutpost, bishopOutpost, rookFile;
    ScoreTable<8> passedPawn[2][2];
    Score bishopPair, bishopWings, rookOnSeventh, queenThreatened;
};

PackedWeights packWeights() {
    PackedWeights packed;
    packed.knightMobility = packTable(KnightMobility);
    packed.bishopMobility = packTable(BishopMobility);
    packed.rookMobility = packTable(RookMobility);
    packed.queenMobility = packTable(QueenMobility);
    packed.knightOutpost = packTable(KnightOutpost);
    packed.bishopOutpost = packTable(BishopOutpost);
    packed.rookFile = packTable(RookFile);
    for (int empty = 0; empty < 2; empty++)
        for (int safe = 0; safe < 2; safe++)
            packed.passedPawn[empty][safe] = packTable(PassedPawn[empty][safe]);
    packed.bishopPair = pairScore(BishopPair);
    packed.bishopWings = pairScore(BishopWings);
    packed.rookOnSeventh = pairScore(RookOnSeventh);
    packed.queenThreatened = pairScore(QueenThreatened);
    return packed;
}

const PackedWeights Packed = packWeights();

// Working values of one evaluation, by colour. For colour c:
//  - mobilityAreas[c]: every square but c's king, c's pawns that cannot
//    advance, and the squares the other side's pawns attack;
//  - diagonal/straightOccupancy[c]: all pieces but c's own sliders of that
//    kind of movement, so batteries see through each other;
//  - attacks[c]: everything c attacks, filled as the pieces are scored;
//  - queenThreats[c]: the squares on which an enemy queen counts as
//    attacked by c: c's king, knight, bishop and rook attacks, and c's pawn
//    attacks inside the enemy king area only;
//  - attackerCounts/attackWeights[c]: c's pressure on the other king.
template <bool Traced>
struct EvalInfo {
    Bitboard occupied;
    Bitboard pawns[2];
    Bitboard pawnAttacks[2];
    Bitboard kingAreas[2];
    Bitboard mobilityAreas[2];
    Bitboard diagonalOccupancy[2];
    Bitboard straightOccupancy[2];
    Bitboard attacks[2];
    Bitboard queenThreats[2];
    int attackerCounts[2];
    int attackWeights[2];
    Score scores[2];  // each side's own piece terms, packed
    EvalTrace* trace;

    void add(EvalTerm term, int colour, Score score) {
        scores[colour] += score;
        if constexpr (Traced) {
            trace->terms[term][colour][MG] += midgameOf(score);
            trace->terms[term][colour][EG] += endgameOf(score);
        }
    }
};

// No pawns, rooks or queens, and one side has a bare king against at most
// one minor piece or against two knights: neither side can force mate.
bool isDrawnMaterial(const Board& board) {
    if (board.pieces[PAWN] | board.pieces[ROOK] | board.pieces[QUEEN]) return false;
    const Bitboard kings = board.pieces[KING];
    if ((board.colours[WHITE] | board.colours[BLACK]) == kings) return true;
    for (int colour = WHITE; colour <= BLACK; colour++) {
        if (board.colours[colour] & ~kings) continue;
        const Bitboard strong = board.colours[1 - colour];
        const int knights = countSetBits(strong & board.pieces[KNIGHT]);
        const int bishops = countSetBits(strong & board.pieces[BISHOP]);
        if (knights + bishops <= 1 || (knights == 2 && bishops == 0)) return true;
    }
    return false;
}

template <bool Traced>
void initializeEvalInfo(EvalInfo<Traced>& ei, const Board& board, EvalTrace* trace) {
    ei.trace = trace;
    ei.occupied = board.colours[WHITE] | board.colours[BLACK];
    for (int colour = WHITE; colour <= BLACK; colour++) {
        ei.pawns[colour] = board.pieces[PAWN] & board.colours[colour];
        ei.pawnAttacks[colour] = pawnAttackSet(colour, ei.pawns[colour]);
    }

    int kingSquares[2];
    for (int colour = WHITE; colour <= BLACK; colour++) {
        // Every usable position has its king; the mask only keeps the
        // compiler from seeing an index of 64 for a board without one.
        const int king = lowestSquare(board.pieces[KING] & board.colours[colour]) & 63;
        const Bitboard around = KingMap[king];
        kingSquares[colour] = king;
        ei.kingAreas[colour] = squareBit(king) | around | (colour == WHITE ? around << 8 : around >> 8);
    }

    for (int colour = WHITE; colour <= BLACK; colour++) {
        const int enemy = 1 - colour;
        const int king = kingSquares[colour];
        const Bitboard blockedPawns =
            ei.pawns[colour] & (colour == WHITE ? ei.occupied >> 8 : ei.occupied << 8);
        ei.mobilityAreas[colour] = ~(squareBit(king) | blockedPawns | ei.pawnAttacks[enemy]);

        const Bitboard own = board.colours[colour];
        const Bitboard queens = board.pieces[QUEEN];
        ei.diagonalOccupancy[colour] = ei.occupied & ~(own & (board.pieces[BISHOP] | queens));
        ei.straightOccupancy[colour] = ei.occupied & ~(own & (board.pieces[ROOK] | queens));

        const Bitboard pawnKingHits = ei.pawnAttacks[colour] & ei.kingAreas[enemy];
        ei.attacks[colour] = ei.pawnAttacks[colour] | KingMap[king];
        ei.queenThreats[colour] = KingMap[king] | pawnKingHits;
        // The pawns that hit the king area count together as one attacker.
        ei.attackerCounts[colour] = pawnKingHits != 0;
        ei.attackWeights[colour] = 2 * countSetBits(pawnKingHits);
        ei.scores[colour] = 0;
    }
}

// Every piece's attack set scores its mobility (the attacked squares inside
// the mobility area) and, when it reaches the enemy king area, adds one
// attacker and kingAttackWeight for every square of the area it hits.
template <bool Traced, int MobilityCount>
void scoreActivity(EvalInfo<Traced>& ei, int colour, Bitboard attacks,
                   const ScoreTable<MobilityCount>& mobility, EvalTerm term, int kingAttackWeight) {
    ei.add(term, colour, mobility.scores[countSetBits(attacks & ei.mobilityAreas[colour])]);
    const Bitboard hits = attacks & ei.kingAreas[1 - colour];
    if (hits) {
        ei.attackerCounts[colour]++;
        ei.attackWeights[colour] += kingAttackWeight * countSetBits(hits);
    }
}

// Knights and bishops are scored alike once their attack set is known:
// outpost, then mobility and king attack at 2 per square. An outpost is a square
// of the outpost ranks that no enemy pawn can ever chase the piece from (no
// enemy pawn on the neighbouring files ahead); it is worth more when an own
// pawn defends it.
template <bool Traced, int MobilityCount>
void scoreMinorPiece(EvalInfo<Traced>& ei, int colour, int sq, Bitboard attacks, const ScoreTable<2>& outpost,
                     const ScoreTable<MobilityCount>& mobility, EvalTerm term) {
    ei.attacks[colour] |= attacks;
    ei.queenThreats[colour] |= attacks;

    const Bitboard bit = squareBit(sq);
    if ((OutpostRanks[colour] & bit) && !(OutpostSquareMasks[colour][sq] & ei.pawns[1 - colour]))
        ei.add(term, colour, outpost.scores[(ei.pawnAttacks[colour] & bit) != 0]);

    scoreActivity(ei, colour, attacks, mobility, term, 2);
}

template <bool Traced>
[[gnu::always_inline]] inline void evaluateKnights(EvalInfo<Traced>& ei, const Board& board, int colour) {
    Bitboard knights = board.pieces[KNIGHT] & board.colours[colour];
    while (knights) {
        const int sq = popLowestSquare(knights);
        scoreMinorPiece(ei, colour, sq, KnightMap[sq], Packed.knightOutpost, Packed.knightMobility,
                        TERM_KNIGHTS);
    }
}

template <bool Traced>
[[gnu::always_inline]] inline void evaluateBishops(EvalInfo<Traced>& ei, const Board& board, int colour) {
    Bitboard bishops = board.pieces[BISHOP] & board.colours[colour];
    if (!bishops) return;

    if ((ei.pawns[colour] & QUEEN_SIDE_FILES) && (ei.pawns[colour] & KING_SIDE_FILES))
        ei.add(TERM_BISHOPS, colour, Packed.bishopWings);
    if ((bishops & LIGHT_SQUARES) && (bishops & DARK_SQUARES))
        ei.add(TERM_BISHOPS, colour, Packed.bishopPair);

    while (bishops) {
        const int sq = popLowestSquare(bishops);
        const Bitboard attacks = bishopAttacks(sq, ei.diagonalOccupancy[colour]);
        scoreMinorPiece(ei, colour, sq, attacks, Packed.bishopOutpost, Packed.bishopMobility, TERM_BISHOPS);
    }
}

template <bool Traced>
[[gnu::always_inline]] inline void evaluateRooks(EvalInfo<Traced>& ei, const Board& board, int colour) {
    const int seventhRank = colour == WHITE ? 6 : 1;
    Bitboard rooks = board.pieces[ROOK] & board.colours[colour];
    while (rooks) {
        const int sq = popLowestSquare(rooks);
        const Bitboard attacks = rookAttacks(sq, ei.straightOccupancy[colour]);
        ei.attacks[colour] |= attacks;
        ei.queenThreats[colour] |= attacks;

        const Bitboard file = Files[fileOf(sq)];
        if (!(ei.pawns[colour] & file))
            ei.add(TERM_ROOKS, colour, Packed.rookFile.scores[!(ei.pawns[1 - colour] & file)]);
        if (rankOf(sq) == seventhRank) ei.add(TERM_ROOKS, colour, Packed.rookOnSeventh);

        scoreActivity(ei, colour, attacks, Packed.rookMobility, TERM_ROOKS, 3);
    }
}

// Queens run last, so the enemy's queen-threat set is complete when read.
// A queen's own attacks never go into a queen-threat set.
template <bool Traced>
[[gnu::always_inline]] inline void evaluateQueens(EvalInfo<Traced>& ei, const Board& board, int colour) {
    Bitboard queens = board.pieces[QUEEN] & board.colours[colour];
    while (queens) {
        const int sq = popLowestSquare(queens);
        const Bitboard attacks =
            bishopAttacks(sq, ei.diagonalOccupancy[colour]) | rookAttacks(sq, ei.straightOccupancy[colour]);
        ei.attacks[colour] |= attacks;

        if (ei.queenThreats[1 - colour] & squareBit(sq)) ei.add(TERM_QUEENS, colour, Packed.queenThreatened);

        scoreActivity(ei, colour, attacks, Packed.queenMobility, TERM_QUEENS, 4);
    }
}

// A single attacker, however heavy, costs nothing.
template <bool Traced>
void evaluateKingSafety(EvalInfo<Traced>& ei, const Board& board, int colour) {
    const int enemy = 1 - colour;
    if (ei.attackerCounts[enemy] < 2) return;
    int weight = std::min(ei.attackWeights[enemy], MAX_ATTACK_WEIGHT);
    if (!(board.pieces[QUEEN] & board.colours[enemy])) weight = int(weight * NO_QUEEN_ATTACK_SCALE);
    ei.add(TERM_KING_SAFETY, colour, makeScore(-SafetyTable[weight], -SafetyTable[weight]));
}

// Runs after every piece has added its attacks, so "attacked" below counts
// all of the enemy's pieces.
template <bool Traced>
void evaluatePassedPawns(EvalInfo<Traced>& ei, int colour, Bitboard passed) {
    Bitboard pawns = passed & ei.pawns[colour];
    while (pawns) {
        const int sq = popLowestSquare(pawns);
        // The square in front; none for a pawn on its last rank, whose
        // relative-rank cells are zero anyway.
        const Bitboard front = colour == WHITE ? squareBit(sq) << 8 : squareBit(sq) >> 8;
        const int relativeRank = colour == WHITE ? rankOf(sq) : 7 - rankOf(sq);
        const int empty = !(front & ei.occupied);
        const int safe = !(front & ei.attacks[1 - colour]);
        ei.add(TERM_PASSED_PAWNS, colour, Packed.passedPawn[empty][safe].scores[relativeRank]);
    }
}

// Each colour's own share of the Board's running sums and of the pawn
// structure score: only the breakdown needs them split by colour.
void traceSplitTerms(const Board& board, EvalTrace& trace) {
    for (int sq = 0; sq < 64; sq++) {
        const int code = board.squares[sq];
        if (code == EMPTY) continue;
        const int colour = pieceColour(code);
        const int sign = colour == WHITE ? 1 : -1;
        trace.terms[TERM_MATERIAL][colour][MG] += sign * PSQTMidgame[code][sq];
        trace.terms[TERM_MATERIAL][colour][EG] += sign * PSQTEndgame[code][sq];
    }
    pawnStructureByColour(board, trace.terms[TERM_PAWNS]);
}

template <bool Traced>
int evaluate(const Board& board, PawnTable& pawnTable, EvalTrace* trace) {
    if (isDrawnMaterial(board)) {
        if constexpr (Traced) trace->drawnMaterial = true;
        return 0;
    }

    EvalInfo<Traced> ei;
    initializeEvalInfo(ei, board, trace);

    const PawnEntry& pawnEntry = evaluatePawns(board, pawnTable);
    const int pawnMg = pawnEntry.mg;
    const int pawnEg = pawnEntry.eg;
    const Bitboard passed = pawnEntry.passed;

    // The order matters: each kind reads the attack and queen-threat sets
    // that the kinds before it filled.
    evaluateKnights(ei, board, WHITE);
    evaluateKnights(ei, board, BLACK);
    evaluateBishops(ei, board, WHITE);
    evaluateBishops(ei, board, BLACK);
    evaluateRooks(ei, board, WHITE);
    evaluateRooks(ei, board, BLACK);
    evaluateQueens(ei, board, WHITE);
    evaluateQueens(ei, board, BLACK);
    evaluateKingSafety(ei, board, WHITE);
    evaluateKingSafety(ei, board, BLACK);
    evaluatePassedPawns(ei, WHITE, passed);
    evaluatePassedPawns(ei, BLACK, passed);

    // 24 with kings and pawns only, 0 with the starting material; below 0
    // (and so is the blend factor) with more than that, which is left as is.
    const int phase = 24 - 4 * countSetBits(board.pieces[QUEEN]) - 2 * countSetBits(board.pieces[ROOK]) -
                      countSetBits(board.pieces[KNIGHT] | board.pieces[BISHOP]);
    const int blend = (256 * phase + 12) / 24;

    const int midgame = board.midgame + midgameOf(ei.scores[WHITE]) - midgameOf(ei.scores[BLACK]) + pawnMg +
                        Tempo[board.turn][MG];
    const int endgame = board.endgame + endgameOf(ei.scores[WHITE]) - endgameOf(ei.scores[BLACK]) + pawnEg +
                        Tempo[board.turn][EG];
    const int whiteScore = (midgame * (256 - blend) + endgame * blend) / 256;
    const int score = board.turn == WHITE ? whiteScore : -whiteScore;

    if constexpr (Traced) {
        traceSplitTerms(board, *trace);
        // The side to move's own gain, in its own column.
        trace->terms[TERM_TEMPO][board.turn][MG] = board.turn == WHITE ? Tempo[WHITE][MG] : -Tempo[BLACK][MG];
        trace->terms[TERM_TEMPO][board.turn][EG] = board.turn == WHITE ? Tempo[WHITE][EG] : -Tempo[BLACK][EG];
        trace->phase = phase;
        trace->blend = blend;
        trace->midgame = midgame;
        trace->endgame = endgame;
        trace->whiteScore = whiteScore;
    }
    return score;
}

}  // namespace

int evaluateBoard(const Board& board, PawnTable& pawnTable) {
    return evaluate<false>(board, pawnTable, nullptr);
}

int traceEvaluation(const Board& board, PawnTable& pawnTable, EvalTrace& trace) {
    trace = EvalTrace{};
    trace.score = evaluate<true>(board, pawnTable, &trace);
    return trace.score;
}
