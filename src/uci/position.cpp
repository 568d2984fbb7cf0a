#include "uci/position.h"

#include <cstring>
#include <string>

#include "board/move.h"
#include "movegen/legality.h"
#include "movegen/movetext.h"
#include "movegen/position_check.h"
#include "uci/output.h"
#include "uci/parse.h"

namespace {

// The game's part of the key history is kept short enough that a search of
// MAX_HEIGHT plies on top of it still fits in the 256 entries; when it grows
// past GAME_HISTORY_LIMIT only the last GAME_HISTORY_KEPT keys stay, which
// is more than the fifty-move rule lets repeat.
constexpr int GAME_HISTORY_LIMIT = KEY_HISTORY_SIZE - MAX_HEIGHT;
constexpr int GAME_HISTORY_KEPT = 100;

void trimKeyHistory(Board& board) {
    if (board.numMoves < GAME_HISTORY_LIMIT) return;
    std::memmove(board.keyHistory, board.keyHistory + board.numMoves - GAME_HISTORY_KEPT,
                 GAME_HISTORY_KEPT * sizeof(board.keyHistory[0]));
    board.numMoves = GAME_HISTORY_KEPT;
}

// Plays the move whose text is token, if it is a legal move of the board;
// a token that names no move, or a move that leaves its own king attacked,
// changes nothing.
void playMoveToken(Board& board, const char* token) {
    const Move move = moveFromString(board, token);
    if (move != NONE_MOVE && moveIsLegal(board, move)) {
        Undo undo;
        applyMove(board, move, undo);
    }
}

void playMoveList(Board& board, const char* p) {
    while (*p) {
        // A token is four characters, and a fifth when it is not a blank
        // (the promotion letter).
        char token[6] = {};
        int length = 0;
        while (length < 4 && p[length]) length++;
        if (length == 4 && p[4] && p[4] != ' ') length = 5;
        std::memcpy(token, p, size_t(length));
        p += length;
        playMoveToken(board, token);
        while (*p == ' ') p++;
        if (board.fiftyMoveRule == 0) board.numMoves = 0;
        trimKeyHistory(board);
    }
}

}  // namespace

void positionCommand(EngineState& state, const char* line) {
    Board& board = state.position;
    if (const char* fen = std::strstr(line, "fen")) {
        const char* text = textAfter(fen, 4);
        const std::string problem = *text ? setBoardFromFen(board, text) : "no FEN text follows fen";
        if (!problem.empty()) {
            sendLine(("info string position refused: " + problem + "\n").c_str());
            return;
        }
    } else if (std::strstr(line, "startpos")) {
        initializeBoard(board, START_FEN);
    }
    // The move texts of the list, and everything written about the position
    // from now on, follow UCI_Chess960.
    board.castling.chess960 = state.chess960;

    const char* moves = std::strstr(line, "moves");
    if (!moves) return;
    playMoveList(board, textAfter(moves, 6));
}
