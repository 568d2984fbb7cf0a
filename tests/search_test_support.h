// Shared helpers of the search tests: a pool of search threads with its
// lock, and running the search on a position without the protocol around it.
#pragma once

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>

#include "movegen/legality.h"
#include "search/pool.h"
#include "search/reply.h"
#include "search/search.h"
#include "search/thread.h"
#include "search/ttable.h"
#include "test_support.h"
#include "uci/infoline.h"

// A listener that keeps what a search reports: the info lines of its depths
// as text, its liveness lines apart, and the move it answers.
struct CollectedReport final : SearchListener {
    std::string lines;
    std::string liveness;
    Move answer = NONE_MOVE;
    int answers = 0;
    void depthCompleted(const DepthReport& report) override {
        lines += formatDepthLines(report, StandardCastling, NO_WDL);
    }
    void rootMoveStarted(int depth, Move move, int number) override {
        liveness += formatRootMoveLine(depth, move, number, StandardCastling);
    }
    void rootBoundFound(const DepthReport& report) override {
        liveness += formatDepthLines(report, StandardCastling, NO_WDL);
    }
    void searchFinished(const SearchResult& result) override {
        answer = result.bestMove;
        answers++;
    }
    void message(const char* text) override { lines += text; }
};

// A pool with the default table, and a position prepared for a search with
// no time limit, as "go depth" leaves it. The search's records are the
// pool's own, set up by the pool's own code from request.
struct SearchFixture {
    SearchPool pool;
    SharedSearch& shared = pool.shared;
    Thread*& threads = pool.shared.threads;
    Board& root = pool.shared.root;
    SearchInfo& info = pool.shared.info;
    // What prepare hands to the pool; a test may change it first.
    SearchRequest request;
    Limits& limits = request.limits;
    CollectedReport report;

    explicit SearchFixture(int threadCount = 1) {
        initializeTestTables();
        resizeSearchPool(pool, threadCount);
        initializeTranspositionTable(16);
        limits.byDepth = true;
        limits.maxDepth = MAX_DEPTH - 1;
    }
    ~SearchFixture() { destroyThreadPool(pool.shared.threads); }
    SearchFixture(const SearchFixture&) = delete;
    SearchFixture& operator=(const SearchFixture&) = delete;

    // Thread 0 made ready to search root from the start, as startSearch
    // does, without starting anything.
    Thread& prepare(const Board& board) {
        request.startTime = tickCount();
        setUpSearch(shared, board, request, report);
        return threads[0];
    }

    Thread& prepare(const char* fen) { return prepare(boardFromFen(fen)); }

    // Iterative deepening to depth on every thread, as "go depth" runs it;
    // returns the info lines it reported.
    std::string deepen(const Board& board, int depth) {
        SearchRequest request;
        request.limits.byDepth = true;
        request.limits.maxDepth = depth;
        request.startTime = tickCount();
        CollectedReport collected;
        runSearch(pool, board, request, collected);
        return collected.lines;
    }

    // One call of the principal variation search at the root (height 0)
    // of the prepared thread, full window.
    int searchRoot(int depth, int height = 0) {
        return search(threads[0], threads[0].pv, -MATE, MATE, depth, height);
    }
};

// board with the moves given as text played on it (each must be a move of
// the position it is played in).
inline Board playMoves(Board board, std::initializer_list<const char*> moves) {
    for (const char* text : moves) {
        const Move move = findMove(board, text);
        EXPECT_NE(move, NONE_MOVE) << text;
        Undo undo;
        applyMove(board, move, undo);
    }
    return board;
}

// The depth of an info line, or -1 when the line is not one in the exact
// format (seldepth at least the depth, the score in centipawns or as a
// mate, every move of the variation followed by a blank, so the line ends
// in one). withMoves: the variation must not be empty.
inline int infoLineDepth(const std::string& line, bool withMoves = true) {
    int depth = 0, seldepth = 0, multipv = 0, score = 0, time = 0, hashfull = 0, length = 0, at = 0;
    char kind[8] = {};
    unsigned long long nodes = 0, nps = 0;
    if (std::sscanf(line.c_str(), "info depth %d seldepth %d multipv %d score %4s %d%n", &depth, &seldepth,
                    &multipv, kind, &score, &at) != 5 ||
        seldepth < depth || multipv < 1 || (std::string(kind) != "cp" && std::string(kind) != "mate"))
        return -1;
    if (std::sscanf(line.c_str() + at, " time %d nodes %llu nps %llu hashfull %d pv %n", &time, &nodes, &nps,
                    &hashfull, &length) != 4 ||
        length == 0)
        return -1;
    length += at;
    // Each move is four or five characters and a blank.
    std::string moves = line.substr(size_t(length));
    if (line[size_t(length) - 1] != ' ') return -1;
    if (moves.empty()) return withMoves ? -1 : depth;
    std::istringstream tokens(moves);
    for (std::string move; tokens >> move;)
        if (move.size() < 4 || move.size() > 5 || move[0] < 'a' || move[0] > 'h' || move[1] < '1' ||
            move[1] > '8')
            return -1;
    return moves.back() == ' ' ? depth : -1;
}

// Whether line is the last info line of a search stopped inside a depth:
// "info time T nodes N nps P hashfull H", no depth, nothing after.
inline bool isFinalInfoLine(const std::string& line) {
    int time = 0, hashfull = 0, length = 0;
    unsigned long long nodes = 0, nps = 0;
    return std::sscanf(line.c_str(), "info time %d nodes %llu nps %llu hashfull %d%n", &time, &nodes, &nps,
                       &hashfull, &length) == 4 &&
           size_t(length) == line.size();
}

inline std::string moveText(Move move) {
    char text[6];
    moveToString(move, text, StandardCastling);
    return text;
}
