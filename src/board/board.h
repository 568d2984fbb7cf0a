// The position record and reading/writing it as FEN text.
#pragma once

#include <cstddef>
#include <string>
#include <type_traits>

#include "board/bitutil.h"
#include "board/castling.h"
#include "board/types.h"

constexpr int KEY_HISTORY_SIZE = 256;

// What every move rewrites besides the placement, and revertMove copies
// back whole from the Undo: the keys, the side to move, the rights and
// counters, and the running piece-square sums.
struct BoardState {
    uint64_t hash;      // Zobrist key of the position
    uint64_t pawnHash;  // Zobrist key of the pawns alone
    int turn;
    int castleRights;  // the rights of castling.h, one bit each
    int epSquare;      // -1 when no en-passant capture is possible
    int fiftyMoveRule;
    int midgame;  // sum of PSQTMidgame over the pieces, white-relative
    int endgame;  // the same over PSQTEndgame
};

struct Board : BoardState {
    uint8_t squares[64];
    Bitboard pieces[8];   // by type; slot 6 is EMPTY's spare, 7 unused
    Bitboard colours[3];  // by colour; slot 2 is EMPTY's spare
    // Where this game's kings and rooks castle from (set up with the
    // position, the same for every position of the game).
    CastlingRules castling;
    // The key history, for the repetition test. keyHistory[i] is the hash
    // before the (i+1)-th move made since the history was last emptied,
    // oldest first; numMoves counts the entries. Every make pushes one entry
    // and its unmake pops it, so a search or perft hands the history back as
    // it found it. A null move pushes NULL_MOVE in place of a key: the search
    // reads the last entry to tell whether the previous move was one.
    // initializeBoard empties the history. The position command empties it
    // after every move that leaves fiftyMoveRule at 0 (no earlier position can
    // come again) and keeps only the last 100 keys once numMoves reaches
    // KEY_HISTORY_SIZE - MAX_HEIGHT, so that a search, which adds at most
    // MAX_HEIGHT entries (one per ply; it stops at that height), always has
    // room: numMoves stays below KEY_HISTORY_SIZE.
    int numMoves;
    uint64_t keyHistory[KEY_HISTORY_SIZE];
};
static_assert(std::is_trivially_copyable_v<Board>);

// The one way the placement changes: the square array and the bitboards in
// step. code may be EMPTY (what a move finds on an empty target square):
// its bitboard updates land in the spare slots, which nothing reads.
inline void putPiece(Board& board, int code, int sq) {
    board.squares[sq] = uint8_t(code);
    board.pieces[pieceType(code)] ^= squareBit(sq);
    board.colours[pieceColour(code)] ^= squareBit(sq);
}

// code is what stands on sq.
inline void removePiece(Board& board, int code, int sq) {
    board.squares[sq] = EMPTY;
    board.pieces[pieceType(code)] ^= squareBit(sq);
    board.colours[pieceColour(code)] ^= squareBit(sq);
}

// code stands on from; to is empty.
inline void movePiece(Board& board, int code, int from, int to) {
    const Bitboard fromTo = squareBit(from) | squareBit(to);
    board.squares[from] = EMPTY;
    board.squares[to] = uint8_t(code);
    board.pieces[pieceType(code)] ^= fromTo;
    board.colours[pieceColour(code)] ^= fromTo;
}

extern const char* const START_FEN;

// Sets board from FEN text, which may go on after the FEN (a move list).
// Refused, with nothing written and the fault returned: a placement that is
// not eight ranks of eight squares split by "/" in piece letters and the
// digits 1-8, and a side to move other than "w" or "b". Otherwise the result
// is empty and every field but the contents of keyHistory is written: the
// placement and its bitboards, the side to move, the castling rights and
// rules (see readCastlingField in board.cpp; a right without its king and
// rook on their first rank is dropped), chess960 false, the en-passant
// square (kept only where a capture onto it could be made, else -1), the
// half-move clock (0 when missing), the keys and sums computed from scratch,
// and numMoves 0. Fields missing at the end of the text read as none (no
// rights, no en-passant square, a clock of 0); the full-move number is not
// read. Never reads past the end of fen. Whether the position can be
// searched (one king each, and so on) is positionProblem's question.
std::string initializeBoard(Board& board, const char* fen);

// Writes the position as FEN text (half-move clock and a move number of 1).
// The castling field is KQkq, or in a Chess960 game (castling.chess960)
// whose castling rooks do not all stand in the corners the rooks' file
// letters (Shredder-FEN: HAha); a right whose rook is not the outermost on
// its side is always written as its file letter (X-FEN), so that the text
// reads back as the same rules.
std::string boardToFen(const Board& board);

// Recomputes hash, pawnHash, midgame and endgame from the placement.
void computeBoardKeys(const Board& board, uint64_t& hash, uint64_t& pawnHash, int& midgame, int& endgame);

inline int kingSquare(const Board& board, int colour) {
    return lowestSquare(board.pieces[KING] & board.colours[colour]);
}

// The en-passant rule: a two-square advance leaves an en-passant square only
// while a pawn of the capturer stands right beside the advanced pawn, so the
// square (and its key in hash) always means that a capture can be tried.
inline bool enpassCapturePossible(const Board& board, int advancedPawn, int capturer) {
    return (board.colours[capturer] & board.pieces[PAWN] & squaresBeside(advancedPawn)) != 0;
}

// Whether ep (any number) may be the en-passant square of board: on the
// square the other side's pawn has just crossed with its two-square
// advance, both squares behind the pawn empty, and a capture can be tried.
bool enpassSquareFits(const Board& board, int ep);
