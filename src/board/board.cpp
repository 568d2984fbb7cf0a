#include "board/board.h"

#include <algorithm>
#include <cstring>

#include "board/zobrist.h"
#include "evaluate/masks.h"
#include "evaluate/weights.h"
#include "movegen/bitutil.h"
#include "movegen/legality.h"

const char* const START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

namespace {

int pieceCodeOfLetter(char c) {
    switch (c) {
        case 'P':
            return makePiece(PAWN, WHITE);
        case 'N':
            return makePiece(KNIGHT, WHITE);
        case 'B':
            return makePiece(BISHOP, WHITE);
        case 'R':
            return makePiece(ROOK, WHITE);
        case 'Q':
            return makePiece(QUEEN, WHITE);
        case 'K':
            return makePiece(KING, WHITE);
        case 'p':
            return makePiece(PAWN, BLACK);
        case 'n':
            return makePiece(KNIGHT, BLACK);
        case 'b':
            return makePiece(BISHOP, BLACK);
        case 'r':
            return makePiece(ROOK, BLACK);
        case 'q':
            return makePiece(QUEEN, BLACK);
        case 'k':
            return makePiece(KING, BLACK);
        default:
            return -1;
    }
}

const char PieceLetters[] = "PpxxNnxxBbxxRrxxQqxxKk";

// Reads the placement field; returns the position just after it. Only squares
// 0 to 63 are ever written, whatever the text says.
const char* readPlacement(Board& board, const char* p) {
    int sq = 56;
    for (; *p && *p != ' '; p++) {
        char c = *p;
        int code = pieceCodeOfLetter(c);
        if (c == '/' || c == '\\') {
            sq -= 16;
        } else if (c >= '1' && c <= '8') {
            for (int i = 0; i < c - '0'; i++, sq++)
                if (sq >= 0 && sq < 64) board.squares[sq] = EMPTY;
        } else if (code >= 0) {
            if (sq >= 0 && sq < 64) board.squares[sq] = uint8_t(code);
            sq++;
        }
    }
    return p;
}

// A right is kept only while its king and rook stand on their home squares:
// the move generator and the castling maker rely on it.
int rightsThatFitPlacement(const Board& board, int rights) {
    const int wk = makePiece(KING, WHITE), wr = makePiece(ROOK, WHITE);
    const int bk = makePiece(KING, BLACK), br = makePiece(ROOK, BLACK);
    if (board.squares[4] != wk) rights &= ~3;
    if (board.squares[7] != wr) rights &= ~1;
    if (board.squares[0] != wr) rights &= ~2;
    if (board.squares[60] != bk) rights &= ~12;
    if (board.squares[63] != br) rights &= ~4;
    if (board.squares[56] != br) rights &= ~8;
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
    const Bitboard besideRank = us == WHITE ? RANK_5 : RANK_4;
    if (!(board.colours[us] & board.pieces[PAWN] & IsolatedPawnMasks[ep] & besideRank)) return -1;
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

void initializeBoard(Board& board, const char* fen) {
    const char* p = readPlacement(board, fen);

    // Fields that the text does not reach: no castling, no en passant, a
    // clock of 0; the side to move stays as it was.
    int rights = 0, ep = -1, clock = 0;
    if (*p == ' ' && p[1]) {
        if (p[1] == 'w') board.turn = WHITE;
        if (p[1] == 'b') board.turn = BLACK;
        const char* q = p + 2;
        if (*q == ' ') {
            for (q++; *q && *q != ' '; q++) {
                if (*q == 'K') rights |= 1;
                if (*q == 'Q') rights |= 2;
                if (*q == 'k') rights |= 4;
                if (*q == 'q') rights |= 8;
            }
            if (*q == ' ' && q[1]) {
                q++;
                const char* last = q;
                if (*q != '-') {
                    if (q[0] >= 'a' && q[0] <= 'h' && q[1] >= '1' && q[1] <= '8')
                        ep = (q[0] - 'a') + 8 * (q[1] - '1');
                    if (q[1]) last = q + 1;
                }
                // The half-move clock: the field after the en-passant field.
                // Any number of digits is read (a clock of 100 is 100).
                if (last[1] == ' ') {
                    for (const char* c = last + 2; *c >= '0' && *c <= '9'; c++)
                        if (clock < 100000) clock = clock * 10 + (*c - '0');
                }
            }
        }
    }

    for (int type = 0; type < 6; type++) board.pieces[type] = 0;
    board.colours[WHITE] = board.colours[BLACK] = 0;
    for (int sq = 0; sq < 64; sq++) {
        int code = board.squares[sq];
        board.colours[pieceColour(code)] |= squareBit(sq);
        board.pieces[pieceType(code)] |= squareBit(sq);
    }

    board.castleRights = rightsThatFitPlacement(board, rights);
    board.epSquare = enpassSquareThatFits(board, ep);
    board.fiftyMoveRule = clock;
    computeBoardKeys(board, board.hash, board.pawnHash, board.midgame, board.endgame);
    board.numMoves = 0;
}

namespace {

// Pawns, and pieces beyond the first queen, two rooks, two bishops and two
// knights, which only promotions give: together never more than 8 in a game.
// No move raises that sum, so it holds in every position a search reaches,
// and it bounds the pseudo-legal moves there (king 8 + 2 castlings, nine
// queens 27, two rooks 14, two bishops 13, two knights 8: 323 at most,
// within MAX_MOVES); more pieces could overflow a move list.
int pawnsAndPromotedPieces(const Board& board, int colour) {
    auto count = [&](int type) { return countSetBits(board.pieces[type] & board.colours[colour]); };
    auto beyond = [&](int type, int first) { return std::max(count(type) - first, 0); };
    return count(PAWN) + beyond(QUEEN, 1) + beyond(ROOK, 2) + beyond(BISHOP, 2) + beyond(KNIGHT, 2);
}

// The placement must describe the 64 squares, 8 ranks of 8 from rank 8 down
// separated by "/", and the side to move must be "w" or "b"; the reader
// itself takes any text, and what it could not place would keep what stood
// on the board before.
const char* fenTextProblem(const char* fen) {
    int ranks = 1, squares = 0;
    const char* p = fen;
    for (; *p && *p != ' '; p++) {
        if (*p == '/') {
            if (squares != 8) return "a rank of the placement does not describe exactly 8 squares";
            ranks++;
            squares = 0;
        } else if (*p >= '1' && *p <= '8') {
            squares += *p - '0';
        } else if (pieceCodeOfLetter(*p) >= 0) {
            squares++;
        } else {
            return "the placement may hold only piece letters, digits 1 to 8 and /";
        }
        if (squares > 8) return "a rank of the placement does not describe exactly 8 squares";
    }
    if (squares != 8) return "a rank of the placement does not describe exactly 8 squares";
    if (ranks != 8) return "the placement does not describe exactly 8 ranks";
    if (*p != ' ' || (p[1] != 'w' && p[1] != 'b') || (p[2] != ' ' && p[2] != '\0'))
        return "the side to move must be w or b";
    return nullptr;
}

}  // namespace

const char* positionProblem(const Board& board) {
    if (countSetBits(board.pieces[KING] & board.colours[WHITE]) != 1)
        return "the position needs exactly one white king";
    if (countSetBits(board.pieces[KING] & board.colours[BLACK]) != 1)
        return "the position needs exactly one black king";
    if (pawnsAndPromotedPieces(board, WHITE) > 8)
        return "white has more pawns and promoted pieces than the 8 pawns a game starts with";
    if (pawnsAndPromotedPieces(board, BLACK) > 8)
        return "black has more pawns and promoted pieces than the 8 pawns a game starts with";
    if (squareIsAttacked(board, 1 - board.turn, kingSquare(board, 1 - board.turn)))
        return "the side not to move is in check";
    return nullptr;
}

const char* setBoardFromFen(Board& board, const char* fen) {
    if (const char* problem = fenTextProblem(fen)) return problem;
    Board candidate = board;
    initializeBoard(candidate, fen);
    if (const char* problem = positionProblem(candidate)) return problem;
    std::memcpy(&board, &candidate, offsetof(Board, keyHistory));
    return nullptr;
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
            fen += PieceLetters[code];
        }
        if (empties) fen += char('0' + empties);
        if (rank) fen += '/';
    }
    fen += board.turn == WHITE ? " w " : " b ";
    if (!board.castleRights) fen += '-';
    if (board.castleRights & 1) fen += 'K';
    if (board.castleRights & 2) fen += 'Q';
    if (board.castleRights & 4) fen += 'k';
    if (board.castleRights & 8) fen += 'q';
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
