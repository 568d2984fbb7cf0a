// The position record and reading/writing it as FEN text.
#pragma once

#include <cstddef>
#include <string>
#include <type_traits>

#include "board/types.h"

constexpr int KEY_HISTORY_SIZE = 256;

struct Board {
    uint8_t squares[64];
    Bitboard pieces[8];   // by type; slot 6 is EMPTY's spare, 7 unused
    Bitboard colours[3];  // by colour; slot 2 is EMPTY's spare
    uint64_t hash;
    uint64_t pawnHash;
    int turn;
    int castleRights;  // 1 = K, 2 = Q, 4 = k, 8 = q
    int epSquare;      // -1 when no en-passant capture is possible
    int fiftyMoveRule;
    int midgame;
    int endgame;
    int numMoves;
    uint64_t keyHistory[KEY_HISTORY_SIZE];
};
static_assert(std::is_trivially_copyable_v<Board>);

extern const char* const START_FEN;

// Sets board from FEN text (which may go on after the FEN) exactly as the
// reader has always done: every field but keyHistory is written. Never reads
// past the end of fen and never writes outside the board.
void initializeBoard(Board& board, const char* fen);

// Why a board cannot be used as a position, or nullptr when it can: exactly
// one king of each colour, no more pawns and promoted pieces of a colour than
// the 8 pawns it starts with, and the side that is not to move not in check.
const char* positionProblem(const Board& board);

// Sets board from fen only if its placement describes 8 ranks of 8 squares
// separated by "/", its side to move is "w" or "b" and the result is a usable
// position; otherwise board is left as it was and the reason is returned
// (nullptr on success). Missing move counters read as 0 and 1.
const char* setBoardFromFen(Board& board, const char* fen);

// Writes the position as FEN text (half-move clock and a move number of 1).
std::string boardToFen(const Board& board);

// Recomputes hash, pawnHash, midgame and endgame from the placement.
void computeBoardKeys(const Board& board, uint64_t& hash, uint64_t& pawnHash, int& midgame, int& endgame);
