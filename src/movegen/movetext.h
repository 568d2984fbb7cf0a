// A move's text: writing it, and reading which move of a position it names.
#pragma once

#include "board/board.h"

// The pseudo-legal move of board whose long algebraic text is text, as
// moveToString writes it with the board's castling rules (case-sensitive,
// promotion letters in lower case), or NONE_MOVE. In a Chess960 game a
// standard castling (king on e1/e8, rook in the corner) also reads as the
// king's move (e1g1), the form a GUI may still send for it; no other move
// has that text there.
Move moveFromString(const Board& board, const char* text);

// Long algebraic text: e2e4, e7e8q; a castling as the king's move (e1g1),
// or as the king taking its own rook (e1h1) in a Chess960 game and for every
// castling that is not a standard one (castlingIsWrittenAsKingMove). rules
// are those of the game the move belongs to. text needs room for 6
// characters.
void moveToString(Move move, char* text, const CastlingRules& rules);
