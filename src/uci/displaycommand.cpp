/*
 * Builds the whole answer to "d" in one string and sends it with a single call, reading the
 * current position without changing it.
 */
#include "uci/displaycommand.h"

#include <cinttypes>
#include <cstdio>
#include <string>

#include "board/bitutil.h"
#include "movegen/legality.h"
#include "uci/output.h"

namespace {

const char* const RANK_RULE = " +---+---+---+---+---+---+---+---+\n";

// The pieces of the side not to move that attack the king of the side to
// move; none when that king is missing.
Bitboard checkers(const Board& board) {
    const Bitboard king = board.pieces[KING] & board.colours[board.turn];
    // Without a king there is no lowest square to look up.
    if (!king) return 0;
    return attackersOf(board, lowestSquare(king)) & board.colours[1 - board.turn];
}

}  // namespace

void displayCommand(EngineState& state) {
    const Board& board = state.position;
    std::string out = RANK_RULE;
    // Counts down because text runs from the top, where the eighth rank belongs.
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

    // The text needs 23 bytes with its terminator: 5 for the label, 16 digits, the newline and the
    // null.
    char key[40];
    std::snprintf(key, sizeof(key), "Key: %016" PRIX64 "\n", board.hash);
    out += key;

    out += "Checkers:";
    Bitboard attackers = checkers(board);
    if (!attackers) out += " none";
    while (attackers) {
        // Takes the square out of the set, which is what ends the loop.
        const int sq = popLowestSquare(attackers);
        // Two characters without a terminator, hence the explicit length in append.
        char name[2];
        writeSquareName(sq, name);
        out += ' ';
        out.append(name, 2);
    }
    out += '\n';
    sendLine(out.c_str());
}
