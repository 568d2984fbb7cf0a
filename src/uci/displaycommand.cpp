// "d": the current position as a diagram, its FEN, side to move, key and
// the pieces giving check.
#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <string>

#include "board/bitutil.h"
#include "movegen/attacks.h"
#include "uci/engine.h"

namespace {

const char* const RANK_RULE = " +---+---+---+---+---+---+---+---+\n";

char pieceLetter(int code) {
    const char letter = "PNBRQK"[pieceType(code)];
    return pieceColour(code) == WHITE ? letter : char(std::tolower(letter));
}

// The pieces of the side not to move that attack the king of the side to
// move; none when that king is missing.
Bitboard checkers(const Board& board) {
    const int us = board.turn;
    const Bitboard king = board.pieces[KING] & board.colours[us];
    if (!king) return 0;
    const int sq = lowestSquare(king);
    const Bitboard them = board.colours[1 - us];
    const Bitboard occupied = board.colours[WHITE] | board.colours[BLACK];
    const Bitboard queens = board.pieces[QUEEN];
    return them &
           ((pawnAttacks(us, sq) & board.pieces[PAWN]) | (KnightMap[sq] & board.pieces[KNIGHT]) |
            (bishopAttacks(sq, occupied) & (board.pieces[BISHOP] | queens)) |
            (rookAttacks(sq, occupied) & (board.pieces[ROOK] | queens)) | (KingMap[sq] & board.pieces[KING]));
}

}  // namespace

void displayCommand(EngineState& state) {
    const Board& board = state.position;
    std::string out = RANK_RULE;
    for (int rank = 7; rank >= 0; rank--) {
        out += ' ';
        for (int file = 0; file < 8; file++) {
            const int code = board.squares[makeSquare(file, rank)];
            out += "| ";
            out += code == EMPTY ? ' ' : pieceLetter(code);
            out += ' ';
        }
        out += "| ";
        out += char('1' + rank);
        out += '\n';
        out += RANK_RULE;
    }
    out += "   a   b   c   d   e   f   g   h\n\n";

    out += "Fen: " + boardToFen(board) + "\n";
    out += board.turn == WHITE ? "Side to move: white\n" : "Side to move: black\n";

    char key[40];
    std::snprintf(key, sizeof(key), "Key: %016" PRIX64 "\n", board.hash);
    out += key;

    out += "Checkers:";
    Bitboard attackers = checkers(board);
    if (!attackers) out += " none";
    while (attackers) {
        const int sq = popLowestSquare(attackers);
        out += ' ';
        out += char('a' + fileOf(sq));
        out += char('1' + rankOf(sq));
    }
    out += '\n';
    sendLine(out.c_str());
}
