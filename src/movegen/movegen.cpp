/*
 * Appends the pseudo-legal moves of the side to move to the caller's array. Each public function
 * picks a kind of move, generateFor picks the colour, and generate then runs with both fixed as
 * template arguments. Pawns are moved as whole sets by shifting bitboards, other pieces one at a
 * time through attack lookups. The order of the calls in generate is the order of the list. count
 * is never reset here, so the caller must set it before the first call.
 */
#include "movegen/movegen.h"

#include <cassert>

#include "board/bitutil.h"
#include "board/castling.h"
#include "movegen/attacks.h"
#include "movegen/legality.h"

namespace {

// Noisy moves are captures, en passant and every promotion, even one without a capture; quiet
// moves are the rest, castling included. The two kinds do not overlap and together make up
// GEN_ALL.
enum GenKind { GEN_ALL, GEN_NOISY, GEN_QUIET };

// delta is to - from for every move of the set.
inline void addPawnMoves(Bitboard targets, int delta, Move* moves, int& count) {
    while (targets) {
        int to = popLowestSquare(targets);
        // The from square is recovered from the shift: a white capture with delta 7 landing on 35
        // came from 28.
        moves[count++] = makeMove(to - delta, to, NORMAL_MOVE);
    }
}

// Each promotion square gives queen, rook, bishop, knight, in that order.
inline void addPromotions(Bitboard targets, int delta, Move* moves, int& count) {
    while (targets) {
        int to = popLowestSquare(targets);
        Move base = makeMove(to - delta, to, PROMOTION_MOVE);
        moves[count++] = Move(base | PROMOTE_TO_QUEEN);
        moves[count++] = Move(base | PROMOTE_TO_ROOK);
        moves[count++] = Move(base | PROMOTE_TO_BISHOP);
        moves[count++] = Move(base | PROMOTE_TO_KNIGHT);
    }
}

// attacks takes only a square, so the slider callers capture the occupancy in their lambdas. mask
// removes own pieces and selects the kind of move.
template <typename AttackFn>
inline void addPieceMoves(Bitboard pieces, Bitboard mask, AttackFn attacks, Move* moves, int& count) {
    while (pieces) {
        int from = popLowestSquare(pieces);
        Bitboard targets = attacks(from) & mask;
        while (targets) moves[count++] = makeMove(from, popLowestSquare(targets), NORMAL_MOVE);
    }
}

template <int Us>
void addEnpassCaptures(const Board& board, Move* moves, int& count) {
    const int ep = board.epSquare;
    if (ep == -1) return;
    // The excluded squares stop a pawn on the far edge file from capturing
    // across the board.
    const uint8_t ourPawn = uint8_t(makePiece(PAWN, Us));
    if (Us == WHITE) {
        // From 47 (h6), 47 - 7 is 40 (a6), on the opposite edge; from 40, 40 - 9 is 31 (h4).
        if (ep != 47 && board.squares[ep - 7] == ourPawn) moves[count++] = makeMove(ep - 7, ep, ENPASS_MOVE);
        if (ep != 40 && board.squares[ep - 9] == ourPawn) moves[count++] = makeMove(ep - 9, ep, ENPASS_MOVE);
    } else {
        // The same wrap for black: 16 + 7 is 23, and 23 + 9 is 32.
        if (ep != 16 && board.squares[ep + 7] == ourPawn) moves[count++] = makeMove(ep + 7, ep, ENPASS_MOVE);
        if (ep != 23 && board.squares[ep + 9] == ourPawn) moves[count++] = makeMove(ep + 9, ep, ENPASS_MOVE);
    }
}

// Each castling of the side whose right is held, whose squares between king
// and rook are empty and whose crossed square is not attacked; none at all
// when the king stands in check. King side before queen side.
template <int Us>
void addCastling(const Board& board, Bitboard occupied, Move* moves, int& count) {
    const Castling& kingSide = board.castling.castlings[2 * Us];
    const Castling& queenSide = board.castling.castlings[2 * Us + 1];
    if (!(board.castleRights & (kingSide.right | queenSide.right))) return;
    const bool kingSidePossible = castlingPathIsClear(board, kingSide, occupied);
    const bool queenSidePossible = castlingPathIsClear(board, queenSide, occupied);
    if (!kingSidePossible && !queenSidePossible) return;
    // One test of the king's square serves both castlings, and it is made only once one of them is
    // otherwise possible.
    if (squareIsAttacked(board, Us, kingSide.kingFrom)) return;
    if (kingSidePossible) moves[count++] = makeMove(kingSide.kingFrom, kingSide.kingTo, CASTLE_MOVE);
    if (queenSidePossible) moves[count++] = makeMove(queenSide.kingFrom, queenSide.kingTo, CASTLE_MOVE);
}

template <int Us, GenKind Kind>
void generate(const Board& board, Move* moves, int& count) {
    constexpr int Up = Us == WHITE ? 8 : -8;
    constexpr int Left = Us == WHITE ? 7 : -7;   // white: toward file a
    constexpr int Right = Us == WHITE ? 9 : -9;  // white: toward file h
    constexpr Bitboard LastRank = Us == WHITE ? RANK_8 : RANK_1;
    constexpr Bitboard DoubleRank = Us == WHITE ? RANK_4 : RANK_5;
    // A capture shifted off one edge file lands on the opposite one: a white pawn on 8 (a2)
    // shifted by 7 reaches 15 (h2), so file h is masked out of white's left captures.
    constexpr Bitboard LeftWrap = Us == WHITE ? FILE_H : FILE_A;
    constexpr Bitboard RightWrap = Us == WHITE ? FILE_A : FILE_H;

    const Bitboard own = board.colours[Us], enemy = board.colours[1 - Us];
    const Bitboard occupied = own | enemy, empty = ~occupied;
    const Bitboard pawns = own & board.pieces[PAWN];

    // A shift by a negative count is undefined in C++, so black's deltas become right shifts.
    auto shift = [](Bitboard b, int delta) { return delta > 0 ? b << delta : b >> -delta; };
    const Bitboard pushes = shift(pawns, Up) & empty;
    const Bitboard leftCaptures = shift(pawns, Left) & enemy & ~LeftWrap;
    const Bitboard rightCaptures = shift(pawns, Right) & enemy & ~RightWrap;

    if (Kind != GEN_QUIET) addEnpassCaptures<Us>(board, moves, count);
    if (Kind != GEN_NOISY) {
        addPawnMoves(pushes & ~LastRank, Up, moves, count);
        // Starting from pushes keeps the first square empty too, and DoubleRank admits only pawns
        // that began on their start rank: 12 goes to 20, then 28.
        addPawnMoves(shift(pushes, Up) & empty & DoubleRank, 2 * Up, moves, count);
    }
    if (Kind != GEN_QUIET) {
        addPawnMoves(leftCaptures & ~LastRank, Left, moves, count);
        addPawnMoves(rightCaptures & ~LastRank, Right, moves, count);
        addPromotions(pushes & LastRank, Up, moves, count);
        addPromotions(leftCaptures & LastRank, Left, moves, count);
        addPromotions(rightCaptures & LastRank, Right, moves, count);
    }

    const Bitboard mask = Kind == GEN_ALL ? ~own : Kind == GEN_NOISY ? enemy : empty;
    // Queens are in both sets; their diagonal and straight targets never coincide, so no move is
    // listed twice.
    const Bitboard diagonal = own & (board.pieces[BISHOP] | board.pieces[QUEEN]);
    const Bitboard straight = own & (board.pieces[ROOK] | board.pieces[QUEEN]);
    addPieceMoves(
        own & board.pieces[KNIGHT], mask, [](int sq) { return KnightMap[sq]; }, moves, count);
    addPieceMoves(
        diagonal, mask, [occupied](int sq) { return bishopAttacks(sq, occupied); }, moves, count);
    addPieceMoves(
        straight, mask, [occupied](int sq) { return rookAttacks(sq, occupied); }, moves, count);
    addPieceMoves(
        own & board.pieces[KING], mask, [](int sq) { return KingMap[sq]; }, moves, count);

    if (Kind != GEN_NOISY) addCastling<Us>(board, occupied, moves, count);
}

// The list holds MAX_MOVES: enough for any side whose pawns and promoted
// pieces are at most 8, which every accepted position and every position
// reached from one keeps (see positionProblem).
template <GenKind Kind>
void generateFor(const Board& board, Move* moves, int& count) {
    if (board.turn == WHITE)
        generate<WHITE, Kind>(board, moves, count);
    else
        generate<BLACK, Kind>(board, moves, count);
    assert(count <= MAX_MOVES);
}

}  // namespace

void genAllMoves(const Board& board, Move* moves, int& count) { generateFor<GEN_ALL>(board, moves, count); }
void genNoisyMoves(const Board& board, Move* moves, int& count) {
    generateFor<GEN_NOISY>(board, moves, count);
}
// Called after genNoisyMoves with the same array and count, this completes the set genAllMoves
// gives, though in a different order.
void genQuietMoves(const Board& board, Move* moves, int& count) {
    generateFor<GEN_QUIET>(board, moves, count);
}
