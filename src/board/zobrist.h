// Zobrist keys: one random 64-bit key per piece code and square, plus the
// castling, en-passant and side keys kept in rows that are not piece codes.
#pragma once

#include <cstdint>

// Row 2: castling key by the whole castleRights value (columns 0-15).
// Row 3: en-passant key by file (columns 0-7).
// Row 6, column 0: side key, XOR-ed in when black is to move.
// Every other row that is no piece code (EMPTY's among them) is zero.
// PawnKeys holds the two pawn rows of ZorbistKeys and zeros elsewhere, so
// that pawnHash is the XOR of the pawns' keys alone.
extern uint64_t ZorbistKeys[32][64];
extern uint64_t PawnKeys[32][64];

constexpr int CASTLE_KEY_ROW = 2;
constexpr int ENPASS_KEY_ROW = 3;
constexpr int SIDE_KEY_ROW = 6;

uint64_t nextRandomKey();
void initializeZobristKeys();

inline uint64_t sideKey() { return ZorbistKeys[SIDE_KEY_ROW][0]; }
inline uint64_t castleKey(int rights) { return ZorbistKeys[CASTLE_KEY_ROW][rights]; }
inline uint64_t enpassKey(int file) { return ZorbistKeys[ENPASS_KEY_ROW][file]; }
