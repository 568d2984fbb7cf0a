// Shared helpers of the test programs: the start-up tables, boards from FEN
// text, square names and running the engine binary through its pipes.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/move.h"
#include "board/zobrist.h"
#include "evaluate/masks.h"
#include "evaluate/weights.h"
#include "movegen/attacks.h"
#include "movegen/bitutil.h"
#include "movegen/movegen.h"

inline void initializeTestTables() {
    static std::once_flag once;
    std::call_once(once, [] {
        initializeAttackTables();
        initializeBitCounts();
        initializeZobristKeys();
        initializePSQT();
        initializeEvalMasks();
    });
}

inline Board boardFromFen(const char* fen) {
    initializeTestTables();
    Board board{};
    initializeBoard(board, fen);
    return board;
}

// "e4" -> 28
constexpr int squareNamed(const char* name) { return makeSquare(name[0] - 'a', name[1] - '1'); }

inline std::vector<std::string> moveTexts(const Move* moves, int count) {
    std::vector<std::string> texts;
    char text[6];
    for (int i = 0; i < count; i++) {
        moveToString(moves[i], text);
        texts.push_back(text);
    }
    return texts;
}

// The move of the board whose text is given, or NONE_MOVE.
inline Move findMove(const Board& board, const std::string& text) {
    Move moves[MAX_MOVES];
    int count = 0;
    genAllMoves(board, moves, count);
    char buffer[6];
    for (int i = 0; i < count; i++) {
        moveToString(moves[i], buffer);
        if (text == buffer) return moves[i];
    }
    return NONE_MOVE;
}

// A number of megabytes (and of search threads, each over a megabyte) that
// is more than twice this machine's memory, so asking for it is refused
// however much memory the machine has.
inline std::string moreThanThisMachineHas() {
    const uint64_t megabytes =
        uint64_t(sysconf(_SC_PHYS_PAGES)) / (1024 * 1024) * uint64_t(sysconf(_SC_PAGESIZE));
    return std::to_string(2 * megabytes + 1);
}

struct EngineRun {
    std::string out, err;
    int status = -1;
};

inline std::string readWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

// Runs the engine binary with input on its stdin; collects stdout, stderr
// and the exit status. extraArgs go on the command line as they stand.
inline EngineRun runEngine(const std::string& input, const std::string& extraArgs = "") {
    static int counter = 0;
    const std::string base = std::string(::testing::TempDir()) + "tobrenne_run_" +
                             std::to_string(::getpid()) + "_" + std::to_string(counter++);
    std::ofstream(base + ".in", std::ios::binary) << input;
    const std::string command = std::string("'") + TOBRENNE_BINARY + "' " + extraArgs + " < '" + base +
                                ".in' > '" + base + ".out' 2> '" + base + ".err'";
    int raw = std::system(command.c_str());
    EngineRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = readWholeFile(base + ".out");
    run.err = readWholeFile(base + ".err");
    for (const char* suffix : {".in", ".out", ".err"}) std::remove((base + suffix).c_str());
    return run;
}

// Every field of two boards but the spare EMPTY slots, which moves write and
// nothing reads; numMoves and the history entries in use included when
// withHistory is set.
inline ::testing::AssertionResult samePosition(const Board& a, const Board& b, bool withHistory = true) {
    auto differs = [](const char* field) { return ::testing::AssertionFailure() << field << " differs"; };
    if (std::memcmp(a.squares, b.squares, sizeof(a.squares))) return differs("squares");
    for (int type = 0; type < 6; type++)
        if (a.pieces[type] != b.pieces[type]) return differs("pieces");
    if (a.colours[WHITE] != b.colours[WHITE] || a.colours[BLACK] != b.colours[BLACK])
        return differs("colours");
    if (a.hash != b.hash) return differs("hash");
    if (a.pawnHash != b.pawnHash) return differs("pawnHash");
    if (a.turn != b.turn) return differs("turn");
    if (a.castleRights != b.castleRights) return differs("castleRights");
    if (a.epSquare != b.epSquare) return differs("epSquare");
    if (a.fiftyMoveRule != b.fiftyMoveRule) return differs("fiftyMoveRule");
    if (a.midgame != b.midgame) return differs("midgame");
    if (a.endgame != b.endgame) return differs("endgame");
    if (withHistory) {
        if (a.numMoves != b.numMoves) return differs("numMoves");
        if (std::memcmp(a.keyHistory, b.keyHistory, sizeof(uint64_t) * size_t(a.numMoves)))
            return differs("keyHistory");
    }
    return ::testing::AssertionSuccess();
}
