// Probing the loaded tables: the win/draw/loss of a position for the
// search, and the ranking of the root moves by distance to zeroing.
#pragma once

#include "board/board.h"

// A table's verdict from the side to move's view. Cursed wins and blessed
// losses are wins and losses that the fifty-move rule turns into draws.
constexpr int WDL_LOSS = 0;
constexpr int WDL_BLESSED_LOSS = 1;
constexpr int WDL_DRAW = 2;
constexpr int WDL_CURSED_WIN = 3;
constexpr int WDL_WIN = 4;
constexpr int WDL_NONE = -1;  // the position is in no loaded table

// The verdict of a position with a half-move clock of 0, no castling right
// and at most tablebasePieces() pieces, which the search only reaches
// through legal moves (so the side not to move is never in check). Reads
// tables set up at loading only: no allocation, no lock.
int probeWdl(const Board& board);

// The same without the preconditions on the clock; for the set-up probes
// of loading. The position must still be legal.
int probeWdlUnchecked(const Board& board);

// The distance to zeroing of a legal position without castling rights, for
// the set-up probes of loading (which set up its distance file); the
// result is not used.
void probeDtzUnchecked(const Board& board);

// Rank of a root move by the tables, higher is better: WIN_RANK for a move
// that wins within the fifty-move rule (with the clock as it stands),
// -WIN_RANK for one that loses within it, 0 for a draw; in between, a win
// or loss that the fifty-move rule reaches first, nearer 0 the nearer the
// rule is. With the rule off (Syzygy50MoveRule false) every win ranks at
// least 1 and every loss at most -1.
constexpr int WIN_RANK = 1000;
// Ranks from this up are wins (down to its negative, losses), with the rule
// on; with it off every rank above 0 is.
constexpr int RULE_WIN_RANK = 900;

// Ranks the root moves of a position in the tables (no castling right,
// pieces at most tablebasePieces()): ranks[i] for moves[i]. hasRepeated:
// the position already occurred since the last zeroing move, so that wins
// rank by their distance to zeroing (else a win within the rule is as good
// as any other). False, with ranks undefined, when a table is missing.
// Not for the search: it sets up the distance tables it reads.
bool rankRootMoves(const Board& root, bool rule50, bool hasRepeated, const Move* moves, int count,
                   int* ranks);

// The verdict a rank stands for: WDL_WIN, WDL_CURSED_WIN (a win the rule
// reaches first), WDL_DRAW, WDL_BLESSED_LOSS or WDL_LOSS.
int rankVerdict(int rank, bool rule50);
