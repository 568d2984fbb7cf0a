// Everything the engine knows about castling, in one place: the four rights
// (the bits of castleRights) and, for each castling of a game, where its king
// and rook stand and go, which squares must be empty and which must not be
// attacked, and which rights a move from or to each square takes away.
//
// Where the kings and rooks start is a property of the game: in standard
// chess the kings on e1/e8 and the rooks in the corners, in Chess960 (Fischer
// random chess) any king file between its two rooks. A game's castlings are
// built once, when a position is set up, by castlingRules below, and stay
// with its Board through every move; after any castling king and rook stand
// where they would in standard chess (king on g/c, rook on f/d). The FEN
// reader and writer, the makers, the generator, the stored-move test and the
// move text all read the Board's CastlingRules.
#pragma once

#include <cstdint>

#include "board/types.h"

constexpr int WHITE_KING_SIDE = 1;   // "K"
constexpr int WHITE_QUEEN_SIDE = 2;  // "Q"
constexpr int BLACK_KING_SIDE = 4;   // "k"
constexpr int BLACK_QUEEN_SIDE = 8;  // "q"
constexpr int ALL_CASTLING_RIGHTS = 15;

// The rights by index, in FEN order: index i is right 1 << i, its colour
// i / 2, king side when i is even. This is also the order in which the
// generator appends a side's castlings (king side first) and in which the
// rights' keys are drawn.
constexpr char CASTLING_LETTERS[5] = "KQkq";
constexpr int castlingColour(int index) { return index / 2; }
constexpr bool castlingIsKingSide(int index) { return index % 2 == 0; }
constexpr int castlingIndex(int colour, bool kingSide) { return 2 * colour + (kingSide ? 0 : 1); }

struct Castling {
    uint8_t right;  // the castleRights bit it needs
    uint8_t colour;
    uint8_t kingFrom, kingTo;  // kingTo on file g or c; kingFrom may equal it
    uint8_t rookFrom, rookTo;  // rookTo on file f or d; rookFrom may equal it
    // Every square the king or the rook crosses or lands on, but the two
    // squares they start from: all must be empty.
    Bitboard mustBeEmpty;
    // The squares the king crosses between its own square and the one it
    // lands on; neither they nor the king's own square may be attacked. The
    // square the king lands on is left to the legality test after the move,
    // as for every move (the rook's new square is then in place).
    Bitboard kingCrosses;
};

// The castlings of one game and the masks they give.
struct CastlingRules {
    Castling castlings[4];  // by right index; a right's entry means something only while it is held
    // castleRights &= mask[from] & mask[to] takes away every right whose king
    // or rook moves or whose rook is captured.
    uint8_t mask[64];
    // The game is Chess960 (UCI_Chess960): castling moves are written as the
    // king taking its own rook and the FEN names rook files. Only text
    // depends on it.
    bool chess960;
};

namespace castling_detail {

// The squares from a to b on one rank, both included.
constexpr Bitboard squaresFromTo(int a, int b) {
    Bitboard squares = 0;
    for (int sq = a < b ? a : b; sq <= (a < b ? b : a); sq++) squares |= squareBit(sq);
    return squares;
}

}  // namespace castling_detail

// The castling of right index with its king and rook starting on kingFrom and
// rookFrom (on the colour's first rank, the rook on that side of the king).
constexpr Castling makeCastling(int index, int kingFrom, int rookFrom) {
    using castling_detail::squaresFromTo;
    const int firstRank = makeSquare(0, firstRankOf(castlingColour(index)));
    const bool kingSide = castlingIsKingSide(index);
    const int kingTo = firstRank + (kingSide ? 6 : 2), rookTo = firstRank + (kingSide ? 5 : 3);
    const Bitboard starts = squareBit(kingFrom) | squareBit(rookFrom);
    Castling castling{};
    castling.right = uint8_t(1 << index);
    castling.colour = uint8_t(castlingColour(index));
    castling.kingFrom = uint8_t(kingFrom);
    castling.kingTo = uint8_t(kingTo);
    castling.rookFrom = uint8_t(rookFrom);
    castling.rookTo = uint8_t(rookTo);
    castling.mustBeEmpty = (squaresFromTo(kingFrom, kingTo) | squaresFromTo(rookFrom, rookTo)) & ~starts;
    castling.kingCrosses = squaresFromTo(kingFrom, kingTo) & ~squareBit(kingFrom) & ~squareBit(kingTo);
    return castling;
}

// The castlings of a game whose kings start on kingFrom[colour] and whose
// castling rooks start on rookFrom[right index].
constexpr CastlingRules castlingRules(const int (&kingFrom)[2], const int (&rookFrom)[4],
                                      bool chess960 = false) {
    CastlingRules rules{};
    for (uint8_t& m : rules.mask) m = ALL_CASTLING_RIGHTS;
    for (int index = 0; index < 4; index++) {
        const Castling castling = makeCastling(index, kingFrom[castlingColour(index)], rookFrom[index]);
        rules.castlings[index] = castling;
        rules.mask[castling.kingFrom] &= uint8_t(~castling.right);
        rules.mask[castling.rookFrom] &= uint8_t(~castling.right);
    }
    rules.chess960 = chess960;
    return rules;
}

// Standard chess: kings on e1 and e8, rooks in the corners.
constexpr CastlingRules StandardCastling = castlingRules({4, 60}, {7, 0, 63, 56});

// The index of the castling whose king lands on kingTo (g1, c1, g8 or c8).
constexpr int castlingIndexTo(int kingTo) {
    return castlingIndex(rankOf(kingTo) == 7 ? BLACK : WHITE, kingTo & 4);
}

// Whether a castling is the standard one of its right: king on the e-file,
// rook in the corner.
constexpr bool isStandardCastling(const Castling& castling) {
    const int index = castlingIndexTo(castling.kingTo);
    return castling.kingFrom == StandardCastling.castlings[index].kingFrom &&
           castling.rookFrom == StandardCastling.castlings[index].rookFrom;
}

// Whether a castling's move text is the king's move (e1g1) rather than the
// king taking its own rook (e1h1): only outside Chess960, and only for the
// standard castlings; any other castling (from a Chess960 position set up
// without UCI_Chess960) would read as the king's move in two ways, or as
// none when the king stays where it is (g1g1).
constexpr bool castlingIsWrittenAsKingMove(const Castling& castling, bool chess960) {
    return !chess960 && isStandardCastling(castling);
}
