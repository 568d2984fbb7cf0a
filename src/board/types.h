// Basic vocabulary of the engine: squares, bitboards, colours, piece codes
// and the 16-bit move word.
#pragma once

#include <cstdint>

using Bitboard = uint64_t;
using Move = uint16_t;

constexpr int WHITE = 0;
constexpr int BLACK = 1;

constexpr int PAWN = 0;
constexpr int KNIGHT = 1;
constexpr int BISHOP = 2;
constexpr int ROOK = 3;
constexpr int QUEEN = 4;
constexpr int KING = 5;

// A piece code is 4 x type + colour. EMPTY's type slot (6) and colour slot (2)
// are spare bitboards of the Board, so updates aimed at an empty square land
// there instead of needing a test.
constexpr int EMPTY = 26;

constexpr int MG = 0;
constexpr int EG = 1;

constexpr int MAX_HEIGHT = 128;
constexpr int MAX_DEPTH = 64;
// Room for every pseudo-legal move of a side whose pawns and promoted pieces
// are at most 8, as in every position a game reaches and every position the
// engine accepts (see positionProblem): 323 at most.
constexpr int MAX_MOVES = 324;

constexpr int makePiece(int type, int colour) { return 4 * type + colour; }
constexpr int pieceType(int code) { return code >> 2; }
constexpr int pieceColour(int code) { return code & 3; }

// The letters of the pieces in FEN text, moves and the board diagram: upper
// case for white, lower case for black.
constexpr const char* PIECE_LETTERS = "PNBRQKpnbrqk";
constexpr char pieceLetter(int code) { return PIECE_LETTERS[pieceType(code) + 6 * pieceColour(code)]; }
// The piece code of a letter, or -1 when it names no piece.
constexpr int pieceOfLetter(char letter) {
    for (int i = 0; i < 12; i++)
        if (PIECE_LETTERS[i] == letter) return makePiece(i % 6, i / 6);
    return -1;
}

constexpr int fileOf(int sq) { return sq & 7; }
constexpr int rankOf(int sq) { return sq >> 3; }
constexpr int makeSquare(int file, int rank) { return rank * 8 + file; }
constexpr Bitboard squareBit(int sq) { return 1ull << sq; }

// The rank a colour's king and rooks start on: 0 for White, 7 for Black.
constexpr int firstRankOf(int colour) { return colour == WHITE ? 0 : 7; }

// A square's name, "e4": two characters, no terminator.
inline void writeSquareName(int sq, char* out) {
    out[0] = char('a' + fileOf(sq));
    out[1] = char('1' + rankOf(sq));
}

// File and rank masks, the one place they are written.
constexpr Bitboard FILE_A = 0x0101010101010101ull;
constexpr Bitboard RANK_1 = 0x00000000000000FFull;
constexpr Bitboard Files[8] = {FILE_A << 0, FILE_A << 1, FILE_A << 2, FILE_A << 3,
                               FILE_A << 4, FILE_A << 5, FILE_A << 6, FILE_A << 7};
constexpr Bitboard Ranks[8] = {RANK_1 << 0,  RANK_1 << 8,  RANK_1 << 16, RANK_1 << 24,
                               RANK_1 << 32, RANK_1 << 40, RANK_1 << 48, RANK_1 << 56};
constexpr Bitboard FILE_H = Files[7];
constexpr Bitboard RANK_2 = Ranks[1];
constexpr Bitboard RANK_3 = Ranks[2];
constexpr Bitboard RANK_4 = Ranks[3];
constexpr Bitboard RANK_5 = Ranks[4];
constexpr Bitboard RANK_6 = Ranks[5];
constexpr Bitboard RANK_7 = Ranks[6];
constexpr Bitboard RANK_8 = Ranks[7];

// Move word layout:
//   bits 0-5   from-square
//   bits 6-11  to-square
//   bits 12-13 move type
//   bits 14-15 promotion piece (0 knight, 1 bishop, 2 rook, 3 queen)
constexpr Move NONE_MOVE = 0;
constexpr Move NULL_MOVE = 11;

constexpr int NORMAL_MOVE = 0x0000;
constexpr int CASTLE_MOVE = 0x1000;
constexpr int ENPASS_MOVE = 0x2000;
constexpr int PROMOTION_MOVE = 0x3000;

constexpr int PROMOTE_TO_KNIGHT = 0x0000;
constexpr int PROMOTE_TO_BISHOP = 0x4000;
constexpr int PROMOTE_TO_ROOK = 0x8000;
constexpr int PROMOTE_TO_QUEEN = 0xC000;

constexpr Move makeMove(int from, int to, int type) { return Move(from | (to << 6) | type); }
constexpr int moveFrom(Move m) { return m & 63; }
constexpr int moveTo(Move m) { return (m >> 6) & 63; }
constexpr int moveType(Move m) { return m & 0x3000; }
constexpr int movePromotion(Move m) { return m >> 14; }            // 0 knight .. 3 queen
constexpr int movePromotionType(Move m) { return (m >> 14) + 1; }  // KNIGHT .. QUEEN
