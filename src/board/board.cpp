#include "board/board.h"

#include <algorithm>
#include <cstring>

#include "board/bitutil.h"
#include "board/castling.h"
#include "board/zobrist.h"
#include "evaluate/psqt.h"

const char* const START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

namespace {

// The largest half-move clock a FEN sets; above 100 every clock counts alike.
constexpr int MAX_FEN_CLOCK = 1000000000;

// Reads the placement field into squares and p to the character after it.
// The field must describe all 64 squares: eight ranks of eight squares,
// separated by "/", in piece letters and the digits 1 to 8. Returns the
// fault, or an empty string when the field is whole.
std::string readPlacement(uint8_t (&squares)[64], const char*& p) {
    if (*p == '\0' || *p == ' ') return "the placement field is empty";
    int rank = 7, file = 0;
    for (; *p && *p != ' '; p++) {
        const char c = *p;
        if (c == '/') {
            if (file != 8) break;
            rank--;
            file = 0;
            if (rank < 0) return "the placement field describes more than 8 ranks";
            continue;
        }
        const int code = pieceOfLetter(c);
        const int width = code >= 0 ? 1 : c >= '1' && c <= '8' ? c - '0' : 0;
        if (width == 0) {
            if (c > ' ' && c < 127)
                return std::string("the placement field holds '") + c +
                       "', which is neither a piece letter nor a digit 1-8";
            return "the placement field holds a character that is neither a piece letter nor a digit 1-8";
        }
        for (int i = 0; i < width; i++, file++)
            if (file < 8) squares[makeSquare(file, rank)] = uint8_t(code >= 0 ? code : EMPTY);
    }
    if (file != 8)
        return "rank " + std::to_string(rank + 1) + " of the placement field describes " +
               std::to_string(file) + (file == 1 ? " square, not 8" : " squares, not 8");
    if (rank != 0)
        return "the placement field describes " + std::to_string(8 - rank) +
               (rank == 7 ? " rank, not 8" : " ranks, not 8");
    return "";
}

// A right is kept only while its king and rook stand on their home squares:
// the move generator and the castling maker rely on it.
int rightsThatFitPlacement(const Board& board, int rights) {
    for (const Castling& castling : Castlings)
        if (board.squares[castling.kingFrom] != makePiece(KING, castling.colour) ||
            board.squares[castling.rookFrom] != makePiece(ROOK, castling.colour))
            rights &= ~castling.right;
    return rights;
}

// The en-passant square stays only when the capture onto it could be made:
// it lies on the third rank of the side that just moved, the advanced pawn
// stands in front of it, the square itself and the one it was left from are
// empty, and a pawn of the side to move stands beside the advanced pawn.
int enpassSquareThatFits(const Board& board, int ep) {
    if (ep < 0 || ep > 63) return -1;
    const int us = board.turn, them = 1 - us;
    const int pusherRank = us == WHITE ? 5 : 2;
    const int advanced = us == WHITE ? ep - 8 : ep + 8;
    const int origin = us == WHITE ? ep + 8 : ep - 8;
    if (rankOf(ep) != pusherRank) return -1;
    if (board.squares[advanced] != makePiece(PAWN, them)) return -1;
    if (board.squares[ep] != EMPTY || board.squares[origin] != EMPTY) return -1;
    if (!enpassCapturePossible(board, advanced, us)) return -1;
    return ep;
}

}  // namespace

void computeBoardKeys(const Board& board, uint64_t& hash, uint64_t& pawnHash, int& midgame, int& endgame) {
    hash = pawnHash = 0;
    midgame = endgame = 0;
    for (int sq = 0; sq < 64; sq++) {
        int code = board.squares[sq];
        hash ^= ZorbistKeys[code][sq];
        pawnHash ^= PawnKeys[code][sq];
        midgame += PSQTMidgame[code][sq];
        endgame += PSQTEndgame[code][sq];
    }
    hash ^= castleKey(board.castleRights);
    if (board.epSquare != -1) hash ^= enpassKey(board.epSquare & 7);
    if (board.turn == BLACK) hash ^= sideKey();
}

std::string initializeBoard(Board& board, const char* fen) {
    const char* text = fen;
    uint8_t squares[64];
    if (std::string fault = readPlacement(squares, text); !fault.empty()) return fault;

    if (*text != ' ' || (text[1] != 'w' && text[1] != 'b') || (text[2] != ' ' && text[2] != '\0'))
        return "the side to move must be w or b";
    const int turn = text[1] == 'w' ? WHITE : BLACK;

    // Fields that the text does not reach: no castling, no en passant, a
    // clock of 0.
    int rights = 0, ep = -1, clock = 0;
    const char* c = text + 2;
    if (*c == ' ') {
        for (c++; *c && *c != ' '; c++) {
            for (const Castling& castling : Castlings)
                if (*c == castling.letter) rights |= castling.right;
        }
        if (*c == ' ' && c[1]) {
            c++;
            const char* epFieldEnd = c;  // its last character
            if (*c != '-') {
                if (c[0] >= 'a' && c[0] <= 'h' && c[1] >= '1' && c[1] <= '8')
                    ep = (c[0] - 'a') + 8 * (c[1] - '1');
                if (c[1]) epFieldEnd = c + 1;
            }
            // The half-move clock: the field after the en-passant field.
            // Any number of digits is read (a clock of 100 is 100); a clock
            // beyond MAX_FEN_CLOCK reads as it, which leaves room for every
            // move a game can add without overflow, and every clock the FEN
            // writer prints (below it) reads back as it was.
            if (epFieldEnd[1] == ' ') {
                for (const char* digit = epFieldEnd + 2; *digit >= '0' && *digit <= '9'; digit++)
                    clock = int(std::min<int64_t>(int64_t(clock) * 10 + (*digit - '0'), MAX_FEN_CLOCK));
            }
        }
    }

    for (int type = 0; type < 6; type++) board.pieces[type] = 0;
    board.colours[WHITE] = board.colours[BLACK] = 0;
    for (int sq = 0; sq < 64; sq++) {
        board.squares[sq] = EMPTY;
        if (squares[sq] != EMPTY) putPiece(board, squares[sq], sq);
    }
    board.turn = turn;

    board.castleRights = rightsThatFitPlacement(board, rights);
    board.epSquare = enpassSquareThatFits(board, ep);
    board.fiftyMoveRule = clock;
    computeBoardKeys(board, board.hash, board.pawnHash, board.midgame, board.endgame);
    board.numMoves = 0;
    return "";
}

std::string boardToFen(const Board& board) {
    std::string fen;
    for (int rank = 7; rank >= 0; rank--) {
        int empties = 0;
        for (int file = 0; file < 8; file++) {
            int code = board.squares[makeSquare(file, rank)];
            if (code == EMPTY) {
                empties++;
                continue;
            }
            if (empties) fen += char('0' + empties);
            empties = 0;
            fen += pieceLetter(code);
        }
        if (empties) fen += char('0' + empties);
        if (rank) fen += '/';
    }
    fen += board.turn == WHITE ? " w " : " b ";
    if (!board.castleRights) fen += '-';
    for (const Castling& castling : Castlings)
        if (board.castleRights & castling.right) fen += castling.letter;
    fen += ' ';
    if (board.epSquare == -1) {
        fen += '-';
    } else {
        fen += char('a' + fileOf(board.epSquare));
        fen += char('1' + rankOf(board.epSquare));
    }
    fen += ' ' + std::to_string(board.fiftyMoveRule) + " 1";
    return fen;
}
