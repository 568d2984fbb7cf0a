// Move generation orders, the generators' agreement, castling conditions,
// the attack tables and the pseudo-legality test of stored moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "movegen/exposure.h"
#include "movegen/legality.h"
#include "test_support.h"

namespace {

// The generators write at moves[count] and advance count, so count has to start at 0. The texts
// keep the generator's order, which the order tests rely on.
std::vector<std::string> generated(const Board& board, void (*generator)(const Board&, Move*, int&)) {
    Move moves[MAX_MOVES];
    int count = 0;
    generator(board, moves, count);
    return moveTexts(moves, count);
}

// Keeps the raw words, because a text drops the move type: castling and an ordinary king step can
// both read e1g1.
std::vector<Move> generatedWords(const Board& board, void (*generator)(const Board&, Move*, int&)) {
    Move moves[MAX_MOVES];
    int count = 0;
    generator(board, moves, count);
    return std::vector<Move>(moves, moves + count);
}

// The texts of the moves of one type that genAllMoves lists, in its order.
std::vector<std::string> generatedOfType(const char* fen, int type) {
    std::vector<std::string> texts;
    for (Move move : generatedWords(boardFromFen(fen), genAllMoves))
        if (moveType(move) == type) texts.push_back(moveTexts(&move, 1)[0]);
    return texts;
}

// Positions whose castling rights agree with their placement.
const char* const Positions[] = {
    START_FEN,
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
    "rnbqkbnr/pppp1ppp/8/8/3Pp3/2N2N2/PPP1PPPP/R1BQKB1R b KQkq d3 0 3",
    "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1",
    "4k3/8/8/8/8/8/8/4K2R w K - 0 1",
    "3rk2r/8/8/8/8/8/6p1/R3K2R w KQk - 0 1",
};

}  // namespace

TEST(AttackTables, EdgeValues) {
    initializeTestTables();
    // 0x20400 is bit 17 (b3) and bit 10 (c2), the two jumps from the corner that stay on the
    // board.
    EXPECT_EQ(KnightMap[squareNamed("a1")], 0x0000000000020400ull);
    EXPECT_EQ(KnightMap[squareNamed("h8")], squareBit(squareNamed("f7")) | squareBit(squareNamed("g6")));
    EXPECT_EQ(KingMap[squareNamed("a1")], 0x0000000000000302ull);
    EXPECT_EQ(KingMap[squareNamed("h4")], 0x000000C040C00000ull);
    // The far square of each ray is left out, since a piece there has nothing behind it to hide.
    // That leaves b1 to g1 (0x7E) and a2 to a7, twelve squares.
    EXPECT_EQ(OccupancyMaskRook[squareNamed("a1")], 0x000101010101017Eull);
    EXPECT_EQ(OccupancyMaskRook[squareNamed("d4")], 0x0008080876080800ull);
    EXPECT_EQ(OccupancyMaskBishop[squareNamed("a1")], 0x0040201008040200ull);
    EXPECT_EQ(OccupancyMaskBishop[squareNamed("d4")], 0x0040221400142200ull);
    EXPECT_EQ(rookAttacks(0, 0), 0x01010101010101FEull);
    // The blocker's own square belongs to the attack set: a2, a3 and a4 remain on the file, while
    // a5 and beyond disappear.
    EXPECT_EQ(rookAttacks(0, squareBit(squareNamed("a4"))), 0x00000000010101FEull);
    EXPECT_EQ(countSetBits(bishopAttacks(squareNamed("d4"), 0)), 13);
    EXPECT_EQ(pawnAttacks(WHITE, squareNamed("a2")), squareBit(squareNamed("b3")));
    EXPECT_EQ(pawnAttacks(BLACK, squareNamed("h7")), squareBit(squareNamed("g6")));
    EXPECT_EQ(pawnAttacks(WHITE, squareNamed("h2")), squareBit(squareNamed("g3")));
    EXPECT_EQ(countSetBits(0), 0);
    EXPECT_EQ(countSetBits(~0ull), 64);
    EXPECT_EQ(BitCounts[65535], 16);
    EXPECT_EQ(MagicRookIndexes[0], 0);
    // The rook mask of a1 has 12 bits, so its slice needs 2^12 = 4096 entries and the slice of b1
    // starts right after it.
    EXPECT_EQ(MagicRookIndexes[1], 4096);
    // A square's slice has 1 << (64 - shift) entries. The last slice has to end exactly at the
    // database size, or lookups for h8 could run past the array or leave entries unused.
    EXPECT_EQ(MagicRookIndexes[63] + (1 << (64 - MagicShiftsRook[63])), ROOK_DATABASE_SIZE);
    EXPECT_EQ(MagicBishopIndexes[63] + (1 << (64 - MagicShiftsBishop[63])), BISHOP_DATABASE_SIZE);
}

TEST(AttackTables, MagicLookupsMatchRayWalks) {
    initializeTestTables();
    // A fixed seed keeps a failure repeatable.
    std::mt19937_64 random(7);
    for (int sq = 0; sq < 64; sq++)
        for (int i = 0; i < 200; i++) {
            // Combining two random words with AND sets each bit with a chance of one in four,
            // about 16 occupied squares. A plain random word would set about 32 and cut most rays
            // short.
            Bitboard occupied = random() & random();
            Bitboard rook = 0, bishop = 0;
            for (auto [df, dr] :
                 {std::pair{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}}) {
                // A direction with one zero component is straight and goes to the rook; the four
                // diagonals go to the bishop.
                Bitboard& ray = (df == 0 || dr == 0) ? rook : bishop;
                for (int f = fileOf(sq) + df, r = rankOf(sq) + dr; f >= 0 && f < 8 && r >= 0 && r < 8;
                     f += df, r += dr) {
                    ray |= squareBit(makeSquare(f, r));
                    // The break comes after the square is added, so the first occupied square
                    // counts as attacked whatever stands there, as in the table lookups.
                    if (occupied & squareBit(makeSquare(f, r))) break;
                }
            }
            ASSERT_EQ(rookAttacks(sq, occupied), rook) << sq;
            ASSERT_EQ(bishopAttacks(sq, occupied), bishop) << sq;
        }
}

TEST(MoveGeneration, StartPositionOrder) {
    Board board = boardFromFen(START_FEN);
    // Single pawn pushes come first, then double pushes, then knight moves, each group from the
    // lower square upwards. Comparing vectors makes the order part of the test, not just the set
    // of moves.
    const std::vector<std::string> expected = {"a2a3", "b2b3", "c2c3", "d2d3", "e2e3", "f2f3", "g2g3",
                                               "h2h3", "a2a4", "b2b4", "c2c4", "d2d4", "e2e4", "f2f4",
                                               "g2g4", "h2h4", "b1a3", "b1c3", "g1f3", "g1h3"};
    EXPECT_EQ(generated(board, genAllMoves), expected);
    EXPECT_EQ(generated(board, genQuietMoves), expected);
    EXPECT_TRUE(generated(board, genNoisyMoves).empty());
}

TEST(MoveGeneration, PromotionsBeforePromotionCaptures) {
    Board board = boardFromFen("r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1");
    // Pushes come before captures, and within each the pieces run queen, rook, bishop, knight.
    const std::vector<std::string> promotions = {"b7b8q", "b7b8r", "b7b8b", "b7b8n",
                                                 "b7a8q", "b7a8r", "b7a8b", "b7a8n"};
    std::vector<std::string> all = generated(board, genAllMoves);
    // Taking the first eight works because pawn moves are generated before king moves. The range
    // needs at least eight moves in the list, which this position supplies.
    EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + 8), promotions);
    EXPECT_EQ(generated(board, genNoisyMoves), promotions);
    // A promotion text has a fifth letter, so a length of 4 shows that a promotion without capture
    // also belongs to the noisy moves and is not listed again as quiet.
    for (const std::string& quiet : generated(board, genQuietMoves)) EXPECT_EQ(quiet.size(), 4u);
}

TEST(MoveGeneration, QueenMovesSplitBetweenDiagonalAndStraightMovers) {
    // Bishop b1, queen d1, rook h1: bishop moves, queen diagonals, then the
    // straight movers (queen before rook, lower square first), then the king.
    Board board = boardFromFen("4k3/8/8/8/8/8/8/KB1Q3R w - - 0 1");
    std::vector<std::string> moves = generated(board, genAllMoves);
    // Yields the list size when nothing matches, and lastIndex then yields -1. Either would
    // satisfy the comparisons below, so the position has to give every group at least one move, as
    // this one does.
    auto firstIndex = [&](auto predicate) {
        return std::find_if(moves.begin(), moves.end(), predicate) - moves.begin();
    };
    auto lastIndex = [&](auto predicate) {
        // A match k places from the end has rend() - it equal to size - k, and taking 1 off turns
        // that into its index from the front.
        return moves.rend() - std::find_if(moves.rbegin(), moves.rend(), predicate) - 1;
    };
    auto from = [](const char* sq) {
        return [sq](const std::string& m) { return m.compare(0, 2, sq) == 0; };
    };
    // Characters 2 and 3 are the destination file and rank. From d1, a destination off the d-file
    // and off rank 1 can only be diagonal.
    auto queenDiagonal = [](const std::string& m) {
        return m.compare(0, 2, "d1") == 0 && m[2] != 'd' && m[3] != '1';
    };
    auto queenStraight = [](const std::string& m) {
        return m.compare(0, 2, "d1") == 0 && (m[2] == 'd' || m[3] == '1');
    };
    EXPECT_LT(lastIndex(from("b1")), firstIndex(queenDiagonal));
    EXPECT_LT(lastIndex(queenDiagonal), firstIndex(queenStraight));
    EXPECT_LT(lastIndex(queenStraight), firstIndex(from("h1")));
    EXPECT_LT(lastIndex(from("h1")), firstIndex(from("a1")));
}

TEST(MoveGeneration, EnPassantNeverWrapsAcrossTheBoard) {
    struct {
        const char* fen;
        std::vector<std::string> captures;
    } cases[] = {
        // Each position holds a pawn on the square the shift would wrap from.
        {"4k3/8/8/pP6/7P/8/8/4K3 w - a6 0 1", {"b5a6"}},  // h4 is a6 - 9
        {"4k3/8/P7/6Pp/8/8/8/4K3 w - h6 0 1", {"g5h6"}},  // a6 is h6 - 7
        {"4k3/8/8/8/Pp6/7p/8/4K3 b - a3 0 1", {"b4a3"}},  // h3 is a3 + 7
        {"4k3/8/8/p7/6pP/8/8/4K3 b - h3 0 1", {"g4h3"}},  // a5 is h3 + 9
    };
    // Comparing the whole list catches the extra capture a wrapped shift would add: a6 is 40 and
    // h4 is 31, so in the first case the h-pawn would show up beside b5a6.
    for (const auto& c : cases) EXPECT_EQ(generatedOfType(c.fen, ENPASS_MOVE), c.captures) << c.fen;
}

TEST(MoveGeneration, CastlingConditions) {
    struct {
        const char* fen;
        std::vector<std::string> castles;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", {"e1g1", "e1c1"}},
        {"3rk3/8/8/8/8/8/8/R3K2R w KQ - 0 1", {"e1g1"}},           // d1 attacked
        {"4k3/4r3/8/8/8/8/8/R3K2R w KQ - 0 1", {}},                // in check
        {"4k1r1/8/8/8/8/8/8/R3K2R w KQ - 0 1", {"e1g1", "e1c1"}},  // only g1 attacked
        {"1r2k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", {"e1g1", "e1c1"}},  // b1 attacked is no bar
        {"4k3/8/8/8/8/8/8/RN2K1NR w KQ - 0 1", {}},                // squares between occupied
        {"r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", {"e8g8", "e8c8"}},
        {"r3k2r/8/8/8/8/8/8/4K3 b q - 0 1", {"e8c8"}},
    };
    for (const auto& c : cases) EXPECT_EQ(generatedOfType(c.fen, CASTLE_MOVE), c.castles) << c.fen;
}

// A position's noisy and quiet lists have to add up to the full list, so a search that generates
// in two stages neither loses a move nor tries one twice.
TEST(MoveGeneration, NoisyAndQuietPartitionAllMoves) {
    std::mt19937 random(99);
    for (const char* fen : Positions)
        playRandomGames(fen, 1, 60, random, [&](const Board& board, int) {
            std::vector<Move> all = generatedWords(board, genAllMoves);
            std::vector<Move> noisy = generatedWords(board, genNoisyMoves);
            std::vector<Move> quiet = generatedWords(board, genQuietMoves);
            // A multiset keeps duplicates, so a move that appears in both halves, or twice in one,
            // makes the comparison fail; a set would hide it.
            std::multiset<Move> together(noisy.begin(), noisy.end());
            together.insert(quiet.begin(), quiet.end());
            ASSERT_EQ(together, std::multiset<Move>(all.begin(), all.end())) << boardToFen(board);
            for (Move move : noisy) {
                // Read from the board before the move. The target square of an en-passant capture
                // is empty, which is why that type has to be accepted separately.
                bool capture = board.squares[moveTo(move)] != EMPTY;
                ASSERT_TRUE(capture || moveType(move) == ENPASS_MOVE || moveType(move) == PROMOTION_MOVE);
            }
        });
}

// Runs through all 65536 values of a 16-bit move, so words with odd types or stray promotion bits
// are tried along with plausible moves.
TEST(PseudoLegality, AcceptsExactlyTheGeneratedWords) {
    for (const char* fen : Positions) {
        Board board = boardFromFen(fen);
        std::vector<Move> all = generatedWords(board, genAllMoves);
        std::set<Move> listed(all.begin(), all.end());
        for (int word = 0; word < 65536; word++) {
            // These two words carry special meanings and must be refused in every position,
            // whatever the generator lists.
            if (word == NONE_MOVE || word == NULL_MOVE) {
                ASSERT_EQ(moveIsPsuedoLegal(board, Move(word)), 0);
                continue;
            }
            // The set makes count() either 0 or 1, which can be compared directly with the
            // function's result.
            ASSERT_EQ(moveIsPsuedoLegal(board, Move(word)), int(listed.count(Move(word))))
                << fen << " word " << word;
        }
    }
}

TEST(PseudoLegality, StoredMovesOfOtherPositions) {
    Board board = boardFromFen("4k3/8/8/8/8/8/8/4K2R w K - 0 1");
    EXPECT_EQ(moveIsPsuedoLegal(board, makeMove(4, 6, CASTLE_MOVE)), 1);
    // The promotion field must be empty unless the move is a promotion. Otherwise several words
    // would stand for one move and would not compare equal to the generated one.
    EXPECT_EQ(moveIsPsuedoLegal(board, Move(makeMove(4, 6, CASTLE_MOVE) | PROMOTE_TO_QUEEN)), 0);
    board = boardFromFen("4k3/8/8/8/8/8/8/4K1NR w K - 0 1");
    EXPECT_EQ(moveIsPsuedoLegal(board, makeMove(4, 6, CASTLE_MOVE)), 0);  // g1 occupied
    // 6 to 21 is g1 to f3, a move this knight can make; only the promotion field causes the
    // refusal.
    EXPECT_EQ(moveIsPsuedoLegal(board, Move(makeMove(6, 21, NORMAL_MOVE) | PROMOTE_TO_ROOK)),
              0);  // knight, field set
    board = boardFromFen("4kr2/8/8/8/8/8/8/4K2R w K - 0 1");
    EXPECT_EQ(moveIsPsuedoLegal(board, makeMove(4, 6, CASTLE_MOVE)), 0);  // f1 attacked
    board = boardFromFen("4k1r1/8/8/8/8/8/8/4K2R w K - 0 1");
    EXPECT_EQ(moveIsPsuedoLegal(board, makeMove(4, 6, CASTLE_MOVE)),
              1);  // g1 attacked: caught after the move
    board = boardFromFen("4k3/1P6/8/8/8/8/8/4K3 w - - 0 1");
    EXPECT_EQ(moveIsPsuedoLegal(board, makeMove(49, 57, NORMAL_MOVE)),
              0);  // to the last rank without promotion
    board = boardFromFen("4k3/8/1P6/8/8/8/8/4K3 w - - 0 1");
    // 41 to 49 is b6 to b7, a legal step for the pawn, but the promotion type is valid only on the
    // last rank.
    EXPECT_EQ(moveIsPsuedoLegal(board, Move(makeMove(41, 49, PROMOTION_MOVE) | PROMOTE_TO_QUEEN)), 0);
    board = boardFromFen("4k3/8/8/pP6/8/8/8/4K3 w - - 0 1");  // no en-passant square
    // The pawns stand as if a7a5 had just been played, yet without a recorded en-passant square
    // the capture from b5 (33) to a6 (40) is refused.
    EXPECT_EQ(moveIsPsuedoLegal(board, makeMove(33, 40, ENPASS_MOVE)), 0);
}

TEST(CheckTests, AttacksAndChecks) {
    Board board = boardFromFen("rnbqkbnr/ppppp1pp/8/5p1Q/4P3/8/PPPP1PPP/RNB1KBNR b KQkq - 1 2");
    // The queen on h5 reaches e8 through g6 and f7, open since the f-pawn advanced.
    EXPECT_EQ(isNotInCheck(board, BLACK), 0);
    // The colour passed is the side under attack, not the attacker: this asks whether white
    // attacks e8 (60).
    EXPECT_EQ(squareIsAttacked(board, BLACK, 60), 1);
    EXPECT_EQ(isNotInCheck(board, WHITE), 1);
    // A piece of either colour on the square counts; x-rays do not.
    board = boardFromFen("4k3/8/8/8/r2P3R/8/8/4K3 w - - 0 1");
    EXPECT_EQ(squareIsAttacked(board, WHITE, squareNamed("d4")), 1);
    // White's own rook on h4 does reach e4, but the question is about black's attackers, and the
    // pawn on d4 blocks the rook on a4.
    EXPECT_EQ(squareIsAttacked(board, WHITE, squareNamed("e4")), 0);
}

TEST(CheckTests, AttackersAgreeWithTheAttackTest) {
    // Over random games from every test position: the attackers of each
    // square, taken by colour, are there exactly when the attack test says so.
    std::mt19937 random(91);
    for (const char* fen : Positions)
        playRandomGames(fen, 4, 40, random, [](const Board& board, int) {
            for (int sq = 0; sq < 64; sq++) {
                const Bitboard attackers = attackersOf(board, sq);
                // attackersOf returns both colours at once, while the attack test names the
                // defender, so the mask takes the opposite side, 1 - colour.
                for (int colour = WHITE; colour <= BLACK; colour++)
                    ASSERT_EQ((attackers & board.colours[1 - colour]) != 0,
                              squareIsAttacked(board, colour, sq))
                        << boardToFen(board) << " square " << sq << " colour " << colour;
            }
        });
}

TEST(CheckTests, MovesThatCannotExposeTheKingAreLegal) {
    // Every move that the exposure test lets through untested, by a side not
    // in check, leaves its king safe; over random games, so that pins,
    // checks through the moved piece and en-passant captures all come up.
    std::mt19937 random(57);
    for (const char* fen : Positions)
        playRandomGames(fen, 6, 60, random, [](const Board& board, int) {
            // A side already in check is skipped: a move may expose nothing new and still be
            // illegal because it does not answer the check.
            if (!isNotInCheck(board, board.turn)) return;
            // Computed once for the position and used for all its moves, which is what makes the
            // exposure test cheaper than playing each move.
            const Bitboard exposing = exposingSquares(board);
            Move moves[MAX_MOVES];
            int count = 0;
            genAllMoves(board, moves, count);
            for (int i = 0; i < count; i++) {
                if (mayExposeKing(exposing, moves[i])) continue;
                // Each move is played on a copy. That keeps board.turn as the side that moved,
                // whose king is then tested; in the copy the turn has passed on.
                Board after = board;
                Undo undo;
                applyMove(after, moves[i], undo);
                ASSERT_TRUE(isNotInCheck(after, board.turn))
                    << boardToFen(board) << " " << moveTexts(&moves[i], 1)[0];
            }
        });
}
