// Refusing positions that cannot be searched: the FEN reader takes any
// placement, but the search needs one king of each side, the side that is
// not to move out of check (else the king could be taken), no pawn on the
// first or last rank (else capturing it by a promotion would corrupt the
// pawn key), and no more pieces than a game can have (else a move list could
// overflow).
#pragma once

#include <string>

#include "board/board.h"

// Why a position cannot be searched, or an empty string when it can: exactly
// one king of each colour, no pawn on the first or last rank, no more pawns
// and promoted pieces of a colour than the 8 pawns it starts with, and the
// side that is not to move not in check.
std::string positionProblem(const Board& board);

// Sets board from fen only if the text is a FEN and the position usable;
// otherwise board is left as it was and the reason is returned (empty on
// success).
std::string setBoardFromFen(Board& board, const char* fen);
