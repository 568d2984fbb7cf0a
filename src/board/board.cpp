#include "board/board.h"

#include <algorithm>
#include <bit>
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

// The first rank of colour, and the squares above and below sq.
Bitboard firstRank(int colour) { return Ranks[firstRankOf(colour)]; }
Bitboard squaresAbove(int sq) { return ~((squareBit(sq) << 1) - 1); }
Bitboard squaresBelow(int sq) { return squareBit(sq) - 1; }

// The castling field, read against the placement already on board: standard
// letters (KQkq), Shredder-FEN (the castling rooks' files, HAha) and X-FEN
// (KQkq meaning the outermost rook on that side of the king, a file letter
// where that rook is not the castling one), mixed in any way. A letter
// counts only when its colour's king stands on its first rank and a rook of
// that colour on the file it names (K and Q: the outermost rook on that
// side), on either side of the king: the side names the right. Any other
// character, "-" among them, is skipped; of two letters for one right the
// last counts. Sets castleRights and the castling rules; the rules of a right
// not held are the standard ones.
void readCastlingField(Board& board, const char* begin, const char* end) {
    int kingFrom[2], rookFrom[4];
    for (int index = 0; index < 4; index++) {
        kingFrom[castlingColour(index)] = StandardCastling.castlings[index].kingFrom;
        rookFrom[index] = StandardCastling.castlings[index].rookFrom;
    }
    int rights = 0;
    for (const char* c = begin; c != end; c++) {
        const bool upper = *c >= 'A' && *c <= 'Z';
        const char letter = upper ? char(*c - 'A' + 'a') : *c;
        if (letter != 'k' && letter != 'q' && (letter < 'a' || letter > 'h')) continue;
        const int colour = upper ? WHITE : BLACK;
        const Bitboard king = board.pieces[KING] & board.colours[colour] & firstRank(colour);
        if (!king) continue;
        const int kingSq = lowestSquare(king);
        const Bitboard rooks = board.pieces[ROOK] & board.colours[colour] & firstRank(colour);
        const Bitboard above = rooks & squaresAbove(kingSq), below = rooks & squaresBelow(kingSq);
        int rook = -1;
        if (letter == 'k') {
            if (above) rook = 63 - std::countl_zero(above);
        } else if (letter == 'q') {
            if (below) rook = lowestSquare(below);
        } else if (const int named = makeSquare(letter - 'a', firstRankOf(colour));
                   rooks & squareBit(named)) {
            rook = named;
        }
        if (rook < 0) continue;
        const int index = castlingIndex(colour, rook > kingSq);
        rights |= 1 << index;
        rookFrom[index] = rook;
        kingFrom[colour] = kingSq;
    }
    board.castleRights = rights;
    board.castling = castlingRules(kingFrom, rookFrom);
}

// The castling field as boardToFen writes it.
std::string castlingField(const Board& board) {
    if (!board.castleRights) return "-";
    const CastlingRules& rules = board.castling;
    bool rookFiles = false;  // Shredder-FEN
    for (int index = 0; index < 4; index++)
        if (rules.chess960 && (board.castleRights & (1 << index)) &&
            rules.castlings[index].rookFrom != StandardCastling.castlings[index].rookFrom)
            rookFiles = true;
    std::string field;
    for (int index = 0; index < 4; index++) {
        if (!(board.castleRights & (1 << index))) continue;
        const Castling& castling = rules.castlings[index];
        const int colour = castling.colour, rook = castling.rookFrom;
        // A rook of the colour farther out on that side would be the one that
        // K or Q names.
        const Bitboard rooks = board.pieces[ROOK] & board.colours[colour] & firstRank(colour);
        const Bitboard farther =
            rooks & (castlingIsKingSide(index) ? squaresAbove(rook) : squaresBelow(rook));
        if (rookFiles || farther)
            field += char((colour == WHITE ? 'A' : 'a') + fileOf(rook));
        else
            field += CASTLING_LETTERS[index];
    }
    return field;
}

}  // namespace

bool enpassSquareFits(const Board& board, int ep) {
    if (ep < 0 || ep > 63) return false;
    const int us = board.turn, them = 1 - us;
    const int advanced = us == WHITE ? ep - 8 : ep + 8;
    const int origin = us == WHITE ? ep + 8 : ep - 8;
    return rankOf(ep) == (us == WHITE ? 5 : 2) && board.squares[advanced] == makePiece(PAWN, them) &&
           board.squares[ep] == EMPTY && board.squares[origin] == EMPTY &&
           enpassCapturePossible(board, advanced, us);
}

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
    int ep = -1, clock = 0;
    const char* c = text + 2;
    const char *castlingBegin = c, *castlingEnd = c;
    if (*c == ' ') {
        castlingBegin = ++c;
        while (*c && *c != ' ') c++;
        castlingEnd = c;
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

    readCastlingField(board, castlingBegin, castlingEnd);
    board.epSquare = enpassSquareFits(board, ep) ? ep : -1;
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
    fen += castlingField(board) + ' ';
    if (board.epSquare == -1) {
        fen += '-';
    } else {
        char name[2];
        writeSquareName(board.epSquare, name);
        fen.append(name, 2);
    }
    fen += ' ' + std::to_string(board.fiftyMoveRule) + " 1";
    return fen;
}
