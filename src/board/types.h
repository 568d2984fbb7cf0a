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

constexpr int fileOf(int sq) { return sq & 7; }
constexpr int rankOf(int sq) { return sq >> 3; }
constexpr int makeSquare(int file, int rank) { return rank * 8 + file; }
constexpr Bitboard squareBit(int sq) { return 1ull << sq; }

constexpr Bitboard FILE_A = 0x0101010101010101ull;
constexpr Bitboard FILE_H = 0x8080808080808080ull;
constexpr Bitboard RANK_1 = 0x00000000000000FFull;
constexpr Bitboard RANK_2 = 0x000000000000FF00ull;
constexpr Bitboard RANK_3 = 0x0000000000FF0000ull;
constexpr Bitboard RANK_4 = 0x00000000FF000000ull;
constexpr Bitboard RANK_5 = 0x000000FF00000000ull;
constexpr Bitboard RANK_6 = 0x0000FF0000000000ull;
constexpr Bitboard RANK_7 = 0x00FF000000000000ull;
constexpr Bitboard RANK_8 = 0xFF00000000000000ull;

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
