// Perft counts of the reference positions, to the depths that stay small
// enough for a unit test (the deeper counts are in bench/perft.sh).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "movegen/perft.h"
#include "test_support.h"
#include "uci/position.h"

namespace {

struct PerftLine {
    std::string fen;
    std::vector<std::pair<int, uint64_t>> counts;
};

std::vector<PerftLine> readPerftFile(const char* name = "perft.epd") {
    std::vector<PerftLine> lines;
    std::ifstream file(std::string(TOBRENNE_TEST_DATA) + "/" + name);
    std::string text;
    while (std::getline(file, text)) {
        if (text.empty()) continue;
        std::stringstream fields(text);
        PerftLine line;
        std::getline(fields, line.fen, ';');
        std::string field;
        while (std::getline(fields, field, ';')) {
            int depth = 0;
            unsigned long long count = 0;
            if (std::sscanf(field.c_str(), "D%d %llu", &depth, &count) == 2)
                line.counts.push_back({depth, count});
        }
        lines.push_back(line);
    }
    return lines;
}

constexpr uint64_t UNIT_TEST_LIMIT = 5000000;

void expectCounts(const PerftLine& line) {
    Board board = boardFromFen(line.fen.c_str());
    const Board before = board;
    for (auto [depth, count] : line.counts) {
        if (count > UNIT_TEST_LIMIT) continue;
        EXPECT_EQ(perft(board, depth), count) << line.fen << " depth " << depth;
    }
    EXPECT_TRUE(samePosition(board, before)) << line.fen;
}

}  // namespace

// One test per reference position, so that they run side by side: in the
// builds with assertions every make and unmake checks the whole board.
class PerftReference : public ::testing::TestWithParam<size_t> {};

TEST(Perft, ReferenceFileIsRead) { EXPECT_GE(readPerftFile().size(), 20u); }

TEST_P(PerftReference, CountsMatch) { expectCounts(readPerftFile().at(GetParam())); }

INSTANTIATE_TEST_SUITE_P(Positions, PerftReference, ::testing::Range(size_t(0), readPerftFile().size()));

// Chess960: the two published positions, two start positions, and castlings
// of every shape: the king landing on its rook's square and the rook on the
// king's, either staying where it is, the king in check, and a castling rook
// that shields the king's landing square from an enemy rook or queen. Counts
// from an independent engine (bench/chess960_perft.py compares all 960 start
// positions).
class Chess960Perft : public ::testing::TestWithParam<size_t> {};

TEST(Perft, Chess960FileIsRead) { EXPECT_GE(readPerftFile("perft960.epd").size(), 12u); }

TEST_P(Chess960Perft, CountsMatch) { expectCounts(readPerftFile("perft960.epd").at(GetParam())); }

INSTANTIATE_TEST_SUITE_P(Positions, Chess960Perft,
                         ::testing::Range(size_t(0), readPerftFile("perft960.epd").size()));

TEST(Perft, SameCountsWhenReachedByMoves) {
    initializeTestTables();
    static EngineState state;
    initializeBoard(state.position, START_FEN);
    positionCommand(state, "position startpos moves g1f3 e7e5 b1c3 e5e4 d2d4");
    Board fromFen = boardFromFen("rnbqkbnr/pppp1ppp/8/8/3Pp3/2N2N2/PPP1PPPP/R1BQKB1R b KQkq d3 0 3");
    EXPECT_TRUE(samePosition(state.position, fromFen, false));
    EXPECT_EQ(perft(state.position, 1), 32u);
    EXPECT_EQ(perft(state.position, 2), 947u);
    EXPECT_EQ(perft(fromFen, 2), 947u);
    EXPECT_NE(findMove(fromFen, "e4d3"), NONE_MOVE);
}

TEST(Perft, NoLegalMoveCountsZero) {
    for (const char* fen : {"7k/6Q1/6K1/8/8/8/8/8 b - - 0 1",   // checkmate
                            "7k/8/6QK/8/8/8/8/8 b - - 0 1"}) {  // stalemate
        Board board = boardFromFen(fen);
        EXPECT_EQ(perft(board, 1), 0u) << fen;
        EXPECT_EQ(perft(board, 3), 0u) << fen;
        EXPECT_EQ(perft(board, 0), 1u) << fen;
    }
}
