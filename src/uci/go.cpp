/*
 * Turns a "go" line into a running search. The line is parsed into plain values, from which the
 * limits and then the time budget are derived; goCommand combines these with the engine's options
 * in a SearchRequest and hands it to the pool. A perft line leaves this path right after parsing.
 * Absent numbers are mostly marked by -1, which the later steps test for.
 */
#include "uci/go.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "board/move.h"
#include "movegen/legality.h"
#include "movegen/movetext.h"
#include "search/clock.h"
#include "search/strength.h"
#include "tablebase/tablebase.h"
#include "uci/output.h"
#include "uci/parse.h"
#include "uci/perftcommand.h"
#include "uci/report.h"

namespace {

// The next blank-separated token of p: its start, and p moved past it.
std::string nextToken(const char*& p) {
    while (*p == ' ') p++;
    const char* start = p;
    while (*p && *p != ' ') p++;
    // Empty at the end of the line, which is how the parsing loops know to stop.
    return std::string(start, size_t(p - start));
}

}  // namespace

GoArguments parseGoArguments(const char* line) {
    GoArguments arguments;
    struct Keyword {
        const char* name;
        double* value;
    };
    // Held as a double so that it fits the keyword table, and converted to int at the end.
    double depth = -1;
    // Each entry points at the variable its value goes to, so a new numeric keyword needs only a
    // new row, which also makes it end a searchmoves list.
    const Keyword keywords[] = {
        {"wtime", &arguments.wtime},       {"btime", &arguments.btime},         {"winc", &arguments.winc},
        {"binc", &arguments.binc},         {"movestogo", &arguments.movestogo}, {"depth", &depth},
        {"movetime", &arguments.movetime}, {"nodes", &arguments.nodes},         {"mate", &arguments.mate}};
    // Every word that ends a searchmoves list: the keywords of "go".
    auto isKeyword = [&](const std::string& token) {
        if (token == "infinite" || token == "ponder" || token == "searchmoves" || token == "perft")
            return true;
        for (const Keyword& keyword : keywords)
            if (token == keyword.name) return true;
        return false;
    };
    const char* p = line;
    nextToken(p);  // the command word
    std::string token = nextToken(p);
    while (!token.empty()) {
        if (token == "searchmoves") {
            // A later list replaces an earlier one instead of adding to it.
            arguments.searchMoves.clear();
            for (token = nextToken(p); !token.empty() && !isKeyword(token); token = nextToken(p))
                arguments.searchMoves.push_back(token);
            // The next token is already read. In "searchmoves e2e4 d2d4 depth 5" the list takes
            // two moves and token is "depth"; reading on here would lose it.
            continue;  // token is the keyword after the list, or the end
        }
        if (token == "infinite") arguments.infinite = true;
        if (token == "ponder") arguments.ponder = true;
        if (token == "perft") {
            const std::string value = nextToken(p);
            if (!value.empty()) {
                arguments.perft = true;
                arguments.perftDepth = readInt(value.c_str());
            }
        }
        for (const Keyword& keyword : keywords) {
            if (token != keyword.name) continue;
            const std::string value = nextToken(p);
            if (!value.empty()) *keyword.value = double(readInteger(value.c_str()));
            break;
        }
        token = nextToken(p);
    }
    // Converting a double outside the range of int is undefined, so it is clamped first:
    // 5000000000 becomes INT_MAX.
    arguments.depth = int(std::clamp(depth, double(INT_MIN), double(INT_MAX)));
    return arguments;
}

Limits limitsFor(const GoArguments& arguments) {
    Limits limits{};
    // As -1 stands for absent, "depth -1" sets no depth limit, while "depth 0" does.
    limits.byDepth = arguments.depth != -1;
    limits.maxDepth = arguments.depth;
    limits.byMoveTime = arguments.movetime != -1.0;
    limits.moveTime = arguments.movetime;
    limits.byNodes = arguments.nodes != -1.0;
    // The cap of 1e18 keeps the conversion within uint64_t. A count of 0 or less gives maxNodes 0
    // with byNodes still set.
    limits.maxNodes = arguments.nodes > 0 ? uint64_t(std::min(arguments.nodes, 1e18)) : 0;
    limits.mateIn = arguments.mate > 0 ? int(std::min(arguments.mate, double(MAX_DEPTH))) : 0;
    const bool clockGiven = arguments.wtime != -1.0 || arguments.btime != -1.0;
    // Examples: a bare "go" is a clock search, "nodes 1000" is not, and "nodes 1000 wtime 60000"
    // is one with a node limit beside it.
    limits.byClock = !limits.byDepth && !limits.byMoveTime && !arguments.infinite &&
                     (!(limits.byNodes || limits.mateIn > 0) || clockGiven);
    return limits;
}

TimeBudget budgetFor(const GoArguments& arguments, const Limits& limits, int turn, double overhead) {
    // Stays at 0 for a search bound by depth, nodes or mate alone.
    TimeBudget budget{0, 0};
    if (limits.byClock)
        budget = turn == WHITE ? clockBudget(arguments.wtime, arguments.winc, arguments.movestogo, overhead)
                               : clockBudget(arguments.btime, arguments.binc, arguments.movestogo, overhead);
    // A move time is used in full, without taking off the overhead. It never overrides a clock
    // budget, since byClock is false whenever byMoveTime is set.
    if (limits.byMoveTime) budget.ideal = budget.maximum = arguments.movetime;
    return budget;
}

namespace {

// The legal moves of board among texts (read as the position command reads
// moves), each once, in the order given; the others are skipped.
int legalMovesNamed(const Board& board, const std::vector<std::string>& texts, Move* moves) {
    int count = 0;
    for (const std::string& text : texts) {
        const Move move = moveFromString(board, text.c_str());
        if (move == NONE_MOVE || !moveIsLegal(board, move)) continue;
        // Searches only the part of moves filled so far. As entries are legal and distinct, the
        // array never needs more room than the position has legal moves.
        if (std::find(moves, moves + count, move) == moves + count) moves[count++] = move;
    }
    return count;
}

}  // namespace

void goCommand(EngineState& state, const char* line) {
    const GoArguments arguments = parseGoArguments(line);
    if (arguments.perft) return goPerftCommand(state, arguments.perftDepth);
    SearchRequest request;
    request.limits = limitsFor(arguments);
    // Taken before the rest of the request is prepared, so that this work falls after the start
    // time.
    request.startTime = tickCount();
    const TimeBudget budget = budgetFor(arguments, request.limits, state.position.turn, state.moveOverhead);
    request.idealTime = budget.ideal;
    request.maxTime = budget.maximum;
    // "go infinite" answers only after "stop", also when its search ends
    // by itself at the deepest depth.
    request.waitForStop = arguments.infinite;
    request.lines = state.multiPV;
    // "go ponder" searches on the opponent's time: the clock arguments are
    // those of the expected position, and they count from "ponderhit".
    request.ponder = arguments.ponder;
    request.wantPonderMove = state.ponder;
    if (!arguments.searchMoves.empty()) {
        request.searchMoveCount = legalMovesNamed(state.position, arguments.searchMoves, request.searchMoves);
        // A count of 0 means no restriction, so a list without a single legal move cannot leave
        // the search with nothing to do.
        if (request.searchMoveCount == 0)
            sendLine("info string searchmoves: none of the moves is legal here; every move is searched\n");
    }
    // The same position and seed always give the same number here; with seed 0 it is the
    // position's hash itself.
    if (state.limitStrength) limitStrength(request, state.elo, state.position.hash ^ state.seed);
    // The smaller bound holds: tables of 5 pieces with a limit of 7 give 5, and without tables in
    // use the result is 0 for any limit above that.
    request.tablebases.pieces = std::min(tablebasePieces(), state.syzygyProbeLimit);
    request.tablebases.probeDepth = state.syzygyProbeDepth;
    request.tablebases.rule50 = state.syzygy50MoveRule;
    startSearch(state.pool, state.position, request, goReporter(state.position, state.showWdl));
}
