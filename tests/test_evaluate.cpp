// The static evaluation: whole scores, single terms through the breakdown,
// and the breakdown agreeing with evaluateBoard.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "board/move.h"
#include "eval_test_support.h"
#include "evaluate/evaluate.h"
#include "evaluate/trace.h"
#include "movegen/legality.h"
#include "movegen/movegen.h"

namespace {

int evaluateFen(const char* fen) {
    const Board board = boardFromFen(fen);
    auto table = std::make_unique<PawnTable>();
    return evaluateBoard(board, *table);
}

EvalTrace traceFen(const char* fen) {
    const Board board = boardFromFen(fen);
    auto table = std::make_unique<PawnTable>();
    EvalTrace trace;
    traceEvaluation(board, *table, trace);
    return trace;
}

struct Pair {
    int mg, eg;
    bool operator==(const Pair&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Pair& p) {
    return out << "(" << p.mg << ", " << p.eg << ")";
}

Pair term(const EvalTrace& trace, EvalTerm t, int colour) {
    return {trace.terms[t][colour][MG], trace.terms[t][colour][EG]};
}

// A colour's piece terms: everything but material, pawn structure and tempo.
Pair pieceSums(const EvalTrace& trace, int colour) {
    Pair sum{0, 0};
    for (int t = TERM_KNIGHTS; t <= TERM_PASSED_PAWNS; t++) {
        sum.mg += trace.terms[t][colour][MG];
        sum.eg += trace.terms[t][colour][EG];
    }
    return sum;
}

struct ScoreCase {
    const char* name;
    const char* fen;
    int score;
};

const ScoreCase ScoreCases[] = {
    {"start, white to move", START_FEN, 20},
    {"start, black to move", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1", 20},
    {"K+2B v K", "4k3/8/8/8/8/8/8/2B1KB2 w - - 0 1", 677},
    {"K+R v K, white to move", "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 513},
    {"K+R v K, black to move", "4k3/8/8/8/8/8/8/R3K3 b - - 0 1", -491},
    {"K+P(e7) v K, white to move", "7k/4P3/8/8/8/8/8/K7 w - - 0 1", 389},
    {"K+P(e7) v K, black to move", "7k/4P3/8/8/8/8/8/K7 b - - 0 1", -369},
    // Drawn material is 0 whoever is to move and whoever holds the piece.
    {"bare kings", "4k3/8/8/8/8/8/8/4K3 w - - 0 1", 0},
    {"K+N v K", "4k3/8/8/8/8/8/8/4KN2 w - - 0 1", 0},
    {"K v K+B", "4kb2/8/8/8/8/8/8/4K3 b - - 0 1", 0},
    {"K+2N v K", "4k3/8/8/8/8/8/8/1N2K1N1 w - - 0 1", 0},
    {"K v K+2N", "1n2k1n1/8/8/8/8/8/8/4K3 w - - 0 1", 0},
};

// Shown by name where a case is listed or fails.
void PrintTo(const ScoreCase& c, std::ostream* out) { *out << c.name; }

class EvaluateScore : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(EvaluateScore, MatchesKnownScore) {
    EXPECT_EQ(evaluateFen(GetParam().fen), GetParam().score) << GetParam().fen;
}

INSTANTIATE_TEST_SUITE_P(Positions, EvaluateScore, ::testing::ValuesIn(ScoreCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

// Material that can still mate, or a side that is not bare, is evaluated.
TEST(Evaluate, OnlyTheListedMaterialIsDrawn) {
    for (const char* fen : {
             "4k3/8/8/8/8/8/8/2B1KN2 w - - 0 1",  // bishop and knight
             "4k3/8/8/8/8/8/8/1BB1K3 b - - 0 1",  // two bishops
             "4kn2/8/8/8/8/8/8/4KN2 w - - 0 1",   // a knight each: nobody is bare
         }) {
        const EvalTrace trace = traceFen(fen);
        EXPECT_FALSE(trace.drawnMaterial) << fen;
    }
    EXPECT_TRUE(traceFen("4k3/8/8/8/8/8/8/1N2K1N1 w - - 0 1").drawnMaterial);
}

TEST(Evaluate, StartPositionTerms) {
    const EvalTrace trace = traceFen(START_FEN);
    for (int colour = WHITE; colour <= BLACK; colour++) {
        SCOPED_TRACE(colour);
        EXPECT_EQ(term(trace, TERM_KNIGHTS, colour), (Pair{8, 0}));  // KnightMobility[3] twice
        EXPECT_EQ(term(trace, TERM_BISHOPS, colour), (Pair{2, 17}));
        EXPECT_EQ(term(trace, TERM_ROOKS, colour), (Pair{-18, -58}));
        EXPECT_EQ(term(trace, TERM_QUEENS, colour), (Pair{-19, -61}));
        EXPECT_EQ(term(trace, TERM_KING_SAFETY, colour), (Pair{0, 0}));
        EXPECT_EQ(term(trace, TERM_PASSED_PAWNS, colour), (Pair{0, 0}));
        EXPECT_EQ(pieceSums(trace, colour), (Pair{-27, -102}));
        EXPECT_EQ(term(trace, TERM_PAWNS, colour), (Pair{10, 0}));
    }
    EXPECT_EQ(trace.phase, 0);
    EXPECT_EQ(trace.blend, 0);
    EXPECT_EQ(trace.midgame, 20);
    EXPECT_EQ(trace.endgame, 10);
}

TEST(Evaluate, RookEndingTerms) {
    const EvalTrace trace = traceFen("4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
    // Rook a1 (432, 462) and king e1 (111, 66) against king e8 (111, 66).
    EXPECT_EQ(term(trace, TERM_MATERIAL, WHITE), (Pair{543, 528}));
    EXPECT_EQ(term(trace, TERM_MATERIAL, BLACK), (Pair{111, 66}));
    EXPECT_EQ(term(trace, TERM_ROOKS, WHITE), (Pair{16 + 25, 38 + 5}));  // mobility 10, open file
    EXPECT_EQ(trace.phase, 22);
    EXPECT_EQ(trace.blend, 235);
}

TEST(Evaluate, PhaseAndBlendFactor) {
    struct Case {
        const char* fen;
        int phase, blend;
    };
    const Case cases[] = {
        {"4k3/pppppppp/8/8/8/8/PPPPPPPP/4K3 w - - 0 1", 24, 256},
        {"r3k3/8/8/8/8/8/8/R3K3 w - - 0 1", 20, 213},
        {"4k3/8/8/8/8/8/8/3QK3 w - - 0 1", 20, 213},
        {"r3k3/8/8/8/8/8/8/2B1K3 w - - 0 1", 21, 224},
        // More than the starting material: not clamped.
        {"rnbqkbnr/pppppppp/8/8/8/4N3/PPPPPPPP/RNBQKBNR w KQkq - 0 1", -1, -10},
    };
    for (const Case& c : cases) {
        const EvalTrace trace = traceFen(c.fen);
        EXPECT_EQ(trace.phase, c.phase) << c.fen;
        EXPECT_EQ(trace.blend, c.blend) << c.fen;
    }
}

TEST(Evaluate, QueenThreats) {
    // Queen on g2 in its own king area: a pawn attack there counts.
    EXPECT_EQ(pieceSums(traceFen("k7/8/8/8/8/8/6Q1/6K1 w - - 0 1"), WHITE), (Pair{28, 43}));
    EXPECT_EQ(pieceSums(traceFen("k7/8/8/8/8/7p/6Q1/6K1 w - - 0 1"), WHITE), (Pair{-20, -2}));
    // Queen on d4 hit by a pawn outside its king area: only mobility (22).
    EXPECT_EQ(term(traceFen("k7/8/8/4p3/3Q4/8/8/6K1 w - - 0 1"), TERM_QUEENS, WHITE), (Pair{28, 43}));
    // A knight's attack counts anywhere, an enemy queen's never does. Each
    // pair differs only in where the black piece stands, not in the white
    // queen's mobility.
    auto queenTerm = [](const char* fen) { return term(traceFen(fen), TERM_QUEENS, WHITE); };
    const Pair knightAway = queenTerm("k7/8/8/7n/3Q4/8/8/6K1 w - - 0 1");
    const Pair knightHits = queenTerm("k7/8/8/8/3Q4/8/4n3/6K1 w - - 0 1");
    EXPECT_EQ(knightHits, (Pair{knightAway.mg + QueenThreatened[MG], knightAway.eg + QueenThreatened[EG]}));
    EXPECT_EQ(queenTerm("k7/8/8/8/3Q4/8/q7/6K1 w - - 0 1"), queenTerm("k7/8/8/8/3Q4/8/8/q5K1 w - - 0 1"));
}

TEST(Evaluate, KingSafety) {
    struct Case {
        const char* name;
        const char* fen;
        int penalty;  // taken from both of black's phase sums
    };
    const Case cases[] = {
        // Knight e5 hits f7 and g6, rook a6 hits f6, g6 and h6: weight 13.
        {"weight 13 with a queen", "6k1/8/R7/4N3/8/8/1Q6/K7 w - - 0 1", SafetyTable[13]},
        {"weight 13 without a queen", "6k1/8/R7/4N3/8/8/8/K7 w - - 0 1", SafetyTable[3]},
        // The pawn on h6 (g7) and the queen on b1 (g6, h7) are two attackers.
        {"queen and pawn", "6k1/8/7P/8/8/8/8/1Q4K1 w - - 0 1", SafetyTable[10]},
        {"a lone queen", "6k1/8/8/8/8/8/8/1Q4K1 w - - 0 1", 0},
        // Far more than 99: capped.
        {"capped weight", "4k3/Q6Q/Q6R/2N3N1/8/1B5B/3R1R2/K2Q1Q2 w - - 0 1", SafetyTable[99]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EvalTrace trace = traceFen(c.fen);
        EXPECT_EQ(term(trace, TERM_KING_SAFETY, BLACK), (Pair{-c.penalty, -c.penalty}));
        EXPECT_EQ(term(trace, TERM_KING_SAFETY, WHITE), (Pair{0, 0}));
    }
    EXPECT_EQ(SafetyTable[13], 30);
    EXPECT_EQ(SafetyTable[3], 2);
    EXPECT_EQ(SafetyTable[99], 500);
}

TEST(Evaluate, PassedPawnCells) {
    struct Case {
        const char* fen;
        int colour;
        Pair bonus;
    };
    const Case cases[] = {
        {"7k/4P3/8/8/8/8/8/K7 w - - 0 1", WHITE, {199, 294}},   // e8 empty, safe
        {"4rk2/4P3/8/8/8/8/8/K7 w - - 0 1", WHITE, {60, 40}},   // e8 occupied, attacked
        {"5k2/4P3/8/8/8/8/8/K7 w - - 0 1", WHITE, {117, 127}},  // e8 empty, attacked
        {"4N2k/4P3/8/8/8/8/8/K7 w - - 0 1", WHITE, {78, 71}},   // e8 occupied, safe
        {"K7/8/8/8/8/8/3p4/7k b - - 0 1", BLACK, {199, 294}},   // d1 empty, safe
        {"K7/8/8/8/3p4/8/8/7k b - - 0 1", BLACK, {16, 73}},     // relative rank 4
    };
    for (const Case& c : cases) {
        const EvalTrace trace = traceFen(c.fen);
        EXPECT_EQ(term(trace, TERM_PASSED_PAWNS, c.colour), c.bonus) << c.fen;
        EXPECT_EQ(term(trace, TERM_PASSED_PAWNS, 1 - c.colour), (Pair{0, 0})) << c.fen;
    }
}

// Pawns on a last rank are not legal but a FEN may hold them; the passed
// pawn term must not look past the board edge.
TEST(Evaluate, PawnsOnTheLastRanks) {
    const EvalTrace trace = traceFen("4k2P/8/8/8/8/8/8/p3K3 w - - 0 1");
    EXPECT_EQ(term(trace, TERM_PASSED_PAWNS, WHITE), (Pair{0, 0}));
    EXPECT_EQ(term(trace, TERM_PASSED_PAWNS, BLACK), (Pair{0, 0}));
}

// Random legal games from the start and a few middlegame positions: the
// traced evaluation returns evaluateBoard's score, its rows add up to the
// totals it blended, and the blend is the documented formula.
TEST(Evaluate, BreakdownAgreesWithEvaluateBoard) {
    const char* starts[] = {
        START_FEN,
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 10",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 11",
        "r1bq1rk1/pp2bppp/2n2n2/2pp4/3P4/2PBPN2/PP1N1PPP/R2QK2R w KQ - 0 9",
    };
    auto table = std::make_unique<PawnTable>();
    auto traceTable = std::make_unique<PawnTable>();
    std::mt19937 random(20240611);
    int evaluated = 0;
    for (const char* fen : starts) {
        playRandomGames(fen, 8, 120, random, [&](const Board& board, int) {
            EvalTrace trace;
            const int score = evaluateBoard(board, *table);
            ASSERT_EQ(traceEvaluation(board, *traceTable, trace), score) << boardToFen(board);
            EXPECT_EQ(trace.score, score);
            evaluated++;
            if (trace.drawnMaterial) return;
            int white[2] = {0, 0}, black[2] = {0, 0};
            for (int t = 0; t < TERM_COUNT; t++)
                for (int phase = MG; phase <= EG; phase++) {
                    white[phase] += trace.terms[t][WHITE][phase];
                    black[phase] += trace.terms[t][BLACK][phase];
                }
            EXPECT_EQ(white[MG] - black[MG], trace.midgame) << boardToFen(board);
            EXPECT_EQ(white[EG] - black[EG], trace.endgame) << boardToFen(board);
            EXPECT_EQ(trace.whiteScore,
                      (trace.midgame * (256 - trace.blend) + trace.endgame * trace.blend) / 256);
        });
    }
    EXPECT_GT(evaluated, 1000);
}

}  // namespace
