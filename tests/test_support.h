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
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "board/bitutil.h"
#include "board/board.h"
#include "board/move.h"
#include "board/zobrist.h"
#include "evaluate/masks.h"
#include "evaluate/weights.h"
#include "movegen/attacks.h"
#include "movegen/legality.h"
#include "movegen/movegen.h"
#include "movegen/movetext.h"
#include "uci/startup.h"

inline void initializeTestTables() {
    static std::once_flag once;
    std::call_once(once, initializeTables);
}

inline Board boardFromFen(const char* fen) {
    initializeTestTables();
    Board board{};
    initializeBoard(board, fen);
    return board;
}

// "e4" -> 28
constexpr int squareNamed(const char* name) { return makeSquare(name[0] - 'a', name[1] - '1'); }

inline std::vector<std::string> moveTexts(const Move* moves, int count,
                                          const CastlingRules& rules = StandardCastling) {
    std::vector<std::string> texts;
    char text[6];
    for (int i = 0; i < count; i++) {
        moveToString(moves[i], text, rules);
        texts.push_back(text);
    }
    return texts;
}

// The move of the board whose text is given, or NONE_MOVE.
inline Move findMove(const Board& board, const std::string& text) {
    return moveFromString(board, text.c_str());
}

// Twice the megabytes of a memory of pages pages of pageSize bytes, rounded
// up, plus one. The bytes are counted before they are divided, so that a
// machine below 4 GiB (or below 64 GiB with 64 KiB pages) does not count as
// none.
inline uint64_t twiceTheMegabytesPlusOne(uint64_t pages, uint64_t pageSize) {
    constexpr uint64_t MEGABYTE = uint64_t(1) << 20;
    return 2 * ((pages * pageSize + MEGABYTE - 1) / MEGABYTE) + 1;
}

// A number of megabytes (and of search threads, each over a megabyte) that
// is more than twice this machine's memory, so asking for it is refused
// however much memory the machine has.
inline std::string moreThanThisMachineHas() {
    return std::to_string(
        twiceTheMegabytesPlusOne(uint64_t(sysconf(_SC_PHYS_PAGES)), uint64_t(sysconf(_SC_PAGESIZE))));
}

// The legal moves of board, in generation order: made and taken back on a
// working copy, kept when they leave the mover's king safe.
inline std::vector<Move> legalMoves(const Board& board) {
    Board work = board;
    Move moves[MAX_MOVES];
    int count = 0;
    genAllMoves(work, moves, count);
    std::vector<Move> legal;
    Undo undo;
    for (const Move* move = moves; move != moves + count; move++) {
        applyMove(work, *move, undo);
        const bool safe = isNotInCheck(work, board.turn);
        revertMove(work, *move, undo);
        if (safe) legal.push_back(*move);
    }
    return legal;
}

inline bool isLegalMove(const Board& board, Move move) {
    const std::vector<Move> legal = legalMoves(board);
    return std::find(legal.begin(), legal.end(), move) != legal.end();
}

// Plays one random legal move of board; false when it has none. The key
// history is emptied before it would fill, as no game of these tests needs
// its repetitions.
inline bool playRandomLegalMove(Board& board, std::mt19937& random) {
    const std::vector<Move> legal = legalMoves(board);
    if (legal.empty()) return false;
    Undo undo;
    applyMove(board, legal[random() % legal.size()], undo);
    if (board.numMoves >= KEY_HISTORY_SIZE - 1) board.numMoves = 0;
    return true;
}

// games random legal games of up to plies moves from fen; visit(board, ply)
// sees every position reached, the start (ply 0) included, until mate or
// stalemate ends a game.
template <class Visit>
void playRandomGames(const char* fen, int games, int plies, std::mt19937& random, Visit&& visit) {
    for (int game = 0; game < games; game++) {
        Board board = boardFromFen(fen);
        for (int ply = 0; ply <= plies; ply++) {
            visit(board, ply);
            if (ply == plies || !playRandomLegalMove(board, random)) break;
        }
    }
}

// The lines of an output, without their line feeds.
// Whether line is a liveness line of a long search, which a search slowed
// down (a sanitizer build, a busy machine) may send among its depths: a
// root move's "currmove", or a line whose score is a bound.
inline bool isLivenessLine(const std::string& line) {
    return line.rfind("info depth ", 0) == 0 &&
           (line.find(" currmove ") != std::string::npos || line.find(" lowerbound ") != std::string::npos ||
            line.find(" upperbound ") != std::string::npos);
}

inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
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
