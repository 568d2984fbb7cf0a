#include "uci/go.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "board/move.h"
#include "movegen/legality.h"
#include "movegen/movegen.h"
#include "search/clock.h"
#include "search/search.h"
#include "uci/engine.h"
#include "uci/parse.h"

namespace {

// The next blank-separated token of p: its start, and p moved past it.
std::string nextToken(const char*& p) {
    while (*p == ' ') p++;
    const char* start = p;
    while (*p && *p != ' ') p++;
    return std::string(start, size_t(p - start));
}

}  // namespace

GoArguments parseGoArguments(const char* line) {
    GoArguments arguments;
    struct Keyword {
        const char* name;
        double* value;
    };
    double depth = -1;
    const Keyword keywords[] = {{"wtime", &arguments.wtime},         {"btime", &arguments.btime},
                                {"winc", &arguments.winc},           {"binc", &arguments.binc},
                                {"movestogo", &arguments.movestogo}, {"depth", &depth},
                                {"movetime", &arguments.movetime},   {"nodes", &arguments.nodes}};
    const char* p = line;
    nextToken(p);  // the command word
    for (std::string token = nextToken(p); !token.empty(); token = nextToken(p)) {
        if (token == "infinite") {
            arguments.infinite = true;
            continue;
        }
        for (const Keyword& keyword : keywords) {
            if (token != keyword.name) continue;
            const std::string value = nextToken(p);
            if (!value.empty()) *keyword.value = double(readInteger(value.c_str()));
            break;
        }
    }
    arguments.depth = int(std::clamp(depth, double(INT_MIN), double(INT_MAX)));
    return arguments;
}

Limits limitsFor(const GoArguments& arguments) {
    Limits limits{};
    limits.byDepth = arguments.depth != -1;
    limits.maxDepth = arguments.depth;
    limits.byMoveTime = arguments.movetime != -1.0;
    limits.moveTime = arguments.movetime;
    limits.byNodes = arguments.nodes != -1.0;
    limits.maxNodes = arguments.nodes > 0 ? uint64_t(std::min(arguments.nodes, 1e18)) : 0;
    const bool clockGiven = arguments.wtime != -1.0 || arguments.btime != -1.0;
    limits.byClock =
        !limits.byDepth && !limits.byMoveTime && !arguments.infinite && (!limits.byNodes || clockGiven);
    return limits;
}

TimeBudget budgetFor(const GoArguments& arguments, const Limits& limits, int turn) {
    TimeBudget budget{0, 0};
    if (limits.byClock)
        budget = turn == WHITE ? clockBudget(arguments.wtime, arguments.winc, arguments.movestogo)
                               : clockBudget(arguments.btime, arguments.binc, arguments.movestogo);
    if (limits.byMoveTime) budget.ideal = budget.maximum = arguments.movetime;
    return budget;
}

void launchSearch(Thread* threads, const Board& root, const Limits& limits, SearchInfo& info,
                  double& idealTime, double startTime, double maxTime, EngineState* stoppable) {
    const int count = threads[0].threadCount;
    for (int i = 0; i < count; i++)
        prepareThreadForSearch(threads[i], root, limits, info, idealTime, startTime, maxTime);
    if (stoppable) {
        // From here on a "stop" finds the threads running; one that came
        // before, while this "go" waited its turn, is applied now.
        std::lock_guard<std::mutex> guard(stoppable->lock);
        stoppable->searching = true;
        if (stoppable->stopTarget.load() == stoppable->goNumber) signalStop(threads[0]);
    }

    std::vector<std::thread> workers;
    workers.reserve(size_t(count > 1 ? count - 1 : 0));
    try {
        for (int i = 1; i < count; i++) workers.emplace_back(iterativeDeepening, std::ref(threads[i]));
    } catch (const std::system_error&) {
        // The records that did not start keep depth 0 and count for
        // nothing; the search goes on with the threads that run.
        char text[96];
        std::snprintf(text, sizeof(text), "info string only %d of %d search threads could be started\n",
                      int(workers.size()) + 1, count);
        sendLine(text);
    }
    iterativeDeepening(threads[0]);
    for (std::thread& worker : workers) worker.join();
    addPoolTableFills(threads[0]);
    if (stoppable) {
        std::lock_guard<std::mutex> guard(stoppable->lock);
        stoppable->searching = false;
    }
}

Move replyMove(const Board& root, const SearchInfo& info) {
    const Move recorded = Move(info.bestMoves[info.completedDepth]);
    if (recorded != NONE_MOVE && moveIsLegal(root, recorded)) return recorded;
    Move moves[MAX_MOVES];
    int count = 0;
    genAllMoves(root, moves, count);
    for (int i = 0; i < count; i++)
        if (moveIsLegal(root, moves[i])) return moves[i];
    return NONE_MOVE;
}

void goCommand(EngineState& state, const char* line) {
    const GoArguments arguments = parseGoArguments(line);
    const Limits limits = limitsFor(arguments);
    const double startTime = tickCount();
    SearchInfo info{};
    const TimeBudget budget = budgetFor(arguments, limits, state.position.turn);
    double idealTime = budget.ideal;

    {
        // The same count of "go" lines that the line reader keeps; requestStop
        // reads it from the reader's thread.
        std::lock_guard<std::mutex> guard(state.lock);
        state.goNumber++;
    }
    launchSearch(state.threads, state.position, limits, info, idealTime, startTime, budget.maximum, &state);

    const Move best = replyMove(state.position, info);
    char text[6] = "0000";
    if (best != NONE_MOVE) moveToString(best, text);
    sendLine(("bestmove " + std::string(text) + "\n").c_str());
}
