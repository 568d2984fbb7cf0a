// libFuzzer target over the text readers, fast enough to run thousands of
// inputs a second: every input is cut into lines as the line reader cuts
// them, and each line goes to the reader of the command the engine takes
// it for, without a search:
//   "position ..."  FEN and move list, read onto two different current
//                   positions: what a FEN sets may not depend on what stood
//                   on the board before, and a refused FEN leaves it as it was;
//                   Chess960 FENs (Shredder-FEN, X-FEN) and castling moves
//                   written as the king taking its rook among them;
//   "go ..."        the arguments (the depth of "go perft" among them), the
//                   limits and the budget of both sides;
//   "setoption ..." the command, read by the engine's own reader, for
//                   values that allocate little (Hash and Threads of 1 or
//                   less, once an input; SyzygyPath twice an input);
//   "perft N"       for N up to 1, and 2 once an input; "eval" and "d" as
//                   the commands print them.
// The number reader is checked at the start of every token of every line.
// When the input ends, the position it set up is walked two plies deep with
// every move made and unmade, and the evaluation is taken twice.
//
// The checks below turn silent corruption into a crash: a board whose
// bitboards, keys or sums disagree with its squares (boardInconsistency,
// which the builds with assertions check after every make and unmake), a
// make/unmake that does not restore the board, move generators that disagree
// with each other or with the pseudo-legality test, a FEN or a move text that
// does not read back as what was written (in either Chess960 mode), a number
// read otherwise than documented.
#include <algorithm>
#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "board/bitutil.h"
#include "board/castling.h"
#include "board/consistency.h"
#include "board/move.h"
#include "board/zobrist.h"
#include "evaluate/evaluate.h"
#include "evaluate/masks.h"
#include "evaluate/trace.h"
#include "movegen/legality.h"
#include "movegen/movegen.h"
#include "movegen/movetext.h"
#include "movegen/perft.h"
#include "movegen/position_check.h"
#include "search/pool.h"
#include "search/reply.h"
#include "search/ttable.h"
#include "tablebase/tablebase.h"
#include "uci/commands.h"
#include "uci/displaycommand.h"
#include "uci/go.h"
#include "uci/loop.h"
#include "uci/options.h"
#include "uci/parse.h"
#include "uci/perftcommand.h"
#include "uci/position.h"
#include "uci/startup.h"

namespace {

EngineState* engine = nullptr;  // the position of every input, and the options
EngineState* other = nullptr;   // the same lines read onto another position
PawnTable* pawnTable = nullptr;
const char* currentLine = "";

[[noreturn]] void fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "fuzz_readers: check failed at %s:%d: %s\n  input line: %.300s\n", file, line, what,
                 currentLine);
    std::abort();
}

#define CHECK(condition) \
    if (!(condition)) fail(#condition, __FILE__, __LINE__)

// ---- numbers --------------------------------------------------------------

// The number reader's documented result: leading blanks, an optional sign,
// the digits up to the first other character (none read as 0); a magnitude
// beyond 64 bits saturates at INT64_MAX before the sign is applied.
int64_t expectedInteger(const char* text) {
    while (*text == ' ') text++;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    __int128 value = 0;
    for (; *text >= '0' && *text <= '9'; text++)
        value = std::min<__int128>(value * 10 + (*text - '0'), INT64_MAX);
    return negative ? -int64_t(value) : int64_t(value);
}

void checkNumbers(const char* line) {
    const size_t length = std::strlen(line);
    for (size_t i = 0; i < length; i++) {
        if (line[i] == ' ' || (i > 0 && line[i - 1] != ' ')) continue;  // token starts only: linear time
        const int64_t expected = expectedInteger(line + i);
        CHECK(readInteger(line + i) == expected);
        CHECK(readInt(line + i) == int(std::clamp<int64_t>(expected, INT_MIN, INT_MAX)));
    }
    for (int offset : {0, 2, 6, 25, 28, 9000}) {
        const char* after = textAfter(line, offset);
        CHECK(after >= line && after <= line + length);
        CHECK(after == line + std::min<size_t>(size_t(offset), length));
    }
}

// ---- boards ---------------------------------------------------------------

// The castlings of the rights held are the same.
bool sameCastlings(const Board& a, const Board& b) {
    if (a.castleRights != b.castleRights) return false;
    for (int index = 0; index < 4; index++) {
        if (!(a.castleRights & (1 << index))) continue;
        const Castling &x = a.castling.castlings[index], &y = b.castling.castlings[index];
        if (x.kingFrom != y.kingFrom || x.rookFrom != y.rookFrom) return false;
    }
    return true;
}

// What every board the engine works on must satisfy, whatever text built it.
void checkBoard(const Board& board, bool usable) {
    if (const char* fault = boardInconsistency(board)) fail(fault, __FILE__, __LINE__);
    const Bitboard pawns = board.pieces[PAWN];
    // No pawn stands on the first or the last rank, in every position
    // accepted and every one reached from it.
    CHECK(!(pawns & (RANK_1 | RANK_8)));
    // Pawns and promoted pieces stay within the 8 pawns a side starts with,
    // in every position accepted and every one reached from it: that bounds
    // the move lists.
    for (int colour : {WHITE, BLACK}) {
        auto count = [&](int type) { return countSetBits(board.pieces[type] & board.colours[colour]); };
        auto beyond = [&](int type, int first) { return std::max(count(type) - first, 0); };
        CHECK(count(PAWN) + beyond(QUEEN, 1) + beyond(ROOK, 2) + beyond(BISHOP, 2) + beyond(KNIGHT, 2) <= 8);
    }
    if (!usable) return;

    // A position set up for a search, as opposed to one in the middle of a
    // move walk: the commands hand only such positions on.
    CHECK(countSetBits(board.pieces[KING] & board.colours[WHITE]) == 1);
    CHECK(countSetBits(board.pieces[KING] & board.colours[BLACK]) == 1);
    CHECK(!squareIsAttacked(board, 1 - board.turn, kingSquare(board, 1 - board.turn)));
    CHECK(board.numMoves <= KEY_HISTORY_SIZE - MAX_HEIGHT);
    // (That every right held has its king and rook where the game's
    // castling starts is boardInconsistency's.)

    // What the FEN writer prints, in either Chess960 mode, reads back as the
    // same position with the same castlings.
    for (bool chess960 : {false, true}) {
        Board written = board;
        written.castling.chess960 = chess960;
        Board again{};
        CHECK(initializeBoard(again, boardToFen(written).c_str()).empty());
        CHECK(std::memcmp(again.squares, board.squares, 64) == 0);
        CHECK(again.hash == board.hash && again.turn == board.turn);
        CHECK(again.castleRights == board.castleRights && again.epSquare == board.epSquare);
        CHECK(sameCastlings(again, board));
        // A FEN clock saturates at a billion; moves made after it count on.
        CHECK(again.fiftyMoveRule == std::min(board.fiftyMoveRule, 1000000000));
    }
}

bool samePosition(const Board& a, const Board& b) {
    if (std::memcmp(a.squares, b.squares, 64) != 0) return false;
    for (int type = PAWN; type <= KING; type++)
        if (a.pieces[type] != b.pieces[type]) return false;
    return a.colours[WHITE] == b.colours[WHITE] && a.colours[BLACK] == b.colours[BLACK] && a.hash == b.hash &&
           a.pawnHash == b.pawnHash && a.turn == b.turn && a.castleRights == b.castleRights &&
           a.epSquare == b.epSquare && a.fiftyMoveRule == b.fiftyMoveRule && a.midgame == b.midgame &&
           a.endgame == b.endgame && a.numMoves == b.numMoves && sameCastlings(a, b) &&
           a.castling.chess960 == b.castling.chess960 &&
           std::memcmp(a.keyHistory, b.keyHistory, sizeof(uint64_t) * size_t(a.numMoves)) == 0;
}

// The position "other" starts every input from: every square differs from
// the start position's, and black is to move, so that anything a FEN leaves
// unread shows up as a difference between the two readings.
const char* const OTHER_FEN = "8/8/nnnnnnnn/kbbbbbbb/KBBBBBBB/NNNNNNNN/8/8 b - - 0 1";

// ---- lines ----------------------------------------------------------------

void positionLine(const char* line) {
    const Board before = engine->position;
    positionCommand(*engine, line);
    checkBoard(engine->position, true);

    // The same line read onto "other" only says something when it sets a
    // position of its own (a move list alone would play on a board that is
    // not a position).
    const char* fen = std::strstr(line, "fen");
    if (fen) {
        // A FEN is accepted or refused on its text alone; a refusal leaves
        // the board and the move list unplayed, an accepted FEN makes the
        // same position whatever stood on the board before.
        const char* text = textAfter(fen, 4);
        Board first = before, second = other->position;
        const bool refused = !*text || !setBoardFromFen(first, text).empty();
        CHECK(refused == (!*text || !setBoardFromFen(second, text).empty()));
        if (refused) {
            CHECK(samePosition(first, before));
            CHECK(samePosition(second, other->position));
            CHECK(samePosition(engine->position, before));
            return;
        }
        CHECK(samePosition(first, second));
    } else if (!std::strstr(line, "startpos")) {
        return;
    }
    positionCommand(*other, line);
    CHECK(samePosition(engine->position, other->position));
}

// The go line read as the command reads it, for comparison.
GoArguments expectedGoArguments(const char* line) {
    GoArguments arguments;
    double depth = -1;
    std::string tokens[2];
    auto next = [&](const char*& p) {
        while (*p == ' ') p++;
        const char* start = p;
        while (*p && *p != ' ') p++;
        return std::string(start, size_t(p - start));
    };
    const char* p = line;
    next(p);
    for (std::string token = next(p); !token.empty(); token = next(p)) {
        double* target = token == "wtime"       ? &arguments.wtime
                         : token == "btime"     ? &arguments.btime
                         : token == "winc"      ? &arguments.winc
                         : token == "binc"      ? &arguments.binc
                         : token == "movestogo" ? &arguments.movestogo
                         : token == "depth"     ? &depth
                         : token == "movetime"  ? &arguments.movetime
                         : token == "nodes"     ? &arguments.nodes
                         : token == "mate"      ? &arguments.mate
                                                : nullptr;
        if (token == "infinite") arguments.infinite = true;
        if (token == "perft") {
            // A count's depth, when a value follows.
            const std::string value = next(p);
            if (value.empty()) continue;
            arguments.perft = true;
            arguments.perftDepth = int(std::clamp<int64_t>(expectedInteger(value.c_str()), INT_MIN, INT_MAX));
        }
        if (!target) continue;
        const std::string value = next(p);
        if (!value.empty()) *target = double(expectedInteger(value.c_str()));
    }
    arguments.depth = int(std::clamp(depth, double(INT_MIN), double(INT_MAX)));
    return arguments;
}

void goLine(const char* line) {
    const GoArguments arguments = parseGoArguments(line);
    const GoArguments expected = expectedGoArguments(line);
    CHECK(arguments.wtime == expected.wtime && arguments.btime == expected.btime);
    CHECK(arguments.winc == expected.winc && arguments.binc == expected.binc);
    CHECK(arguments.movestogo == expected.movestogo && arguments.depth == expected.depth);
    CHECK(arguments.movetime == expected.movetime && arguments.nodes == expected.nodes);
    CHECK(arguments.infinite == expected.infinite);
    CHECK(arguments.mate == expected.mate);
    CHECK(arguments.perft == expected.perft && arguments.perftDepth == expected.perftDepth);

    const Limits limits = limitsFor(arguments);
    if (limits.byClock) CHECK(!limits.byDepth && !limits.byMoveTime && !arguments.infinite);
    CHECK(limits.byNodes == (arguments.nodes != -1.0));
    CHECK(limits.maxNodes <= uint64_t(1e18));
    for (int turn : {WHITE, BLACK}) {
        const TimeBudget budget = budgetFor(arguments, limits, turn);
        CHECK(!std::isnan(budget.ideal) && !std::isnan(budget.maximum));
        if (limits.byMoveTime) {
            CHECK(budget.ideal == arguments.movetime && budget.maximum == arguments.movetime);
        } else if (limits.byClock) {
            const double clock = turn == WHITE ? arguments.wtime : arguments.btime;
            CHECK(budget.maximum <= clock - DEFAULT_MOVE_OVERHEAD);
            CHECK(budget.ideal <= clock - DEFAULT_MOVE_OVERHEAD);
        } else {
            CHECK(budget.ideal == 0 && budget.maximum == 0);
        }
    }

    // The reply of a search that recorded nothing is a legal move, or none
    // exactly when the position has none.
    SearchInfo info{};
    const Move reply = replyMove(engine->position, info);
    Board board = engine->position;
    CHECK(reply == NONE_MOVE ? perft(board, 1) == 0 : bool(moveIsLegal(board, reply)));
}

// What one input may run of the commands that cost more than reading: an
// input of a few kilobytes could otherwise repeat them hundreds of times.
struct Allowance {
    int options = 1;     // a Hash or Threads command (each allocates a table or pool)
    int perftTwo = 1;    // a "perft 2"
    int tablePaths = 2;  // SyzygyPath lines (each scans folders and may load tables)
};
Allowance allowance;

// Hash and Threads of 1 or less allocate little; larger values are left to
// the unit tests, which run them through the binary. The line is read by
// the engine's own reader, so that every line the engine takes as setting
// either option (words split by tabs, a name in any case) is held to the
// limit, and the table and pool are checked to have stayed that small.
void setOptionLine(const char* line) {
    const SetOptionLine read = readSetOptionLine(line);
    if (read.named && (sameWords(read.name, "hash") || sameWords(read.name, "threads"))) {
        if (readInteger(read.value.c_str()) > 1) return;
        if (allowance.options-- <= 0) return;
    }
    if (read.named && sameWords(read.name, "syzygypath") && allowance.tablePaths-- <= 0) return;
    setOptionCommand(*engine, line);
    // The engine's record of the tables stays within what Syzygy tables hold.
    CHECK(tablebasePieces() >= 0 && tablebasePieces() <= TABLEBASE_MAX_PIECES);
    CHECK(engine->pool.shared.threads != nullptr && engine->pool.shared.threadCount == 1);
    CHECK(Table.numBuckets == bucketsForMegabytes(1));
    // Both positions read FENs and moves in the same Chess960 mode, which
    // holds for the current position at once.
    CHECK(engine->position.castling.chess960 == engine->chess960);
    other->chess960 = other->position.castling.chess960 = engine->chess960;
}

void perftLine(const char* line) {
    const int depth = readInt(textAfter(line, 6));
    if (depth <= 1 || (depth == 2 && allowance.perftTwo-- > 0)) perftCommand(*engine, line);
}

// Each line goes where the engine's own recognition sends it.
void runLine(const char* line) {
    currentLine = line;
    checkNumbers(line);
    switch (recogniseCommand(line)) {
        case Command::POSITION:
            positionLine(line);
            break;
        case Command::GO:
            goLine(line);
            break;
        case Command::SET_OPTION:
            setOptionLine(line);
            break;
        case Command::PERFT:
            perftLine(line);
            break;
        case Command::DISPLAY:
            displayCommand(*engine);
            break;
        case Command::EVAL: {
            EvalTrace trace;
            traceEvaluation(engine->position, *pawnTable, trace);
            std::fputs(formatEvalTrace(trace).c_str(), stdout);
            break;
        }
        default:
            break;
    }
}

// ---- the position set up --------------------------------------------------

// A small generator for move words to try on the pseudo-legality test.
uint64_t nextWord(uint64_t& state) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
}

// Walks the legal move tree depth plies deep, checking at every inner node
// that the three generators agree and that pseudo-legality is what the
// generator lists, and that every move made keeps the board consistent and
// is undone exactly. Below the root the walk is sampled, which keeps an
// input within the time of a thousand leaves: one move in four is walked
// on, one board in sixteen is checked whole, and legality is taken from the
// king test alone.
void checkedWalk(Board& board, int depth, bool root, uint64_t& words) {
    Move all[MAX_MOVES], split[MAX_MOVES];
    int allCount = 0, noisyCount = 0, quietCount = 0;
    genAllMoves(board, all, allCount);
    genNoisyMoves(board, split, noisyCount);
    genQuietMoves(board, split + noisyCount, quietCount);
    CHECK(allCount == noisyCount + quietCount);
    Move sorted[MAX_MOVES];
    std::copy(all, all + allCount, sorted);
    std::sort(sorted, sorted + allCount);
    std::sort(split, split + allCount);
    CHECK(std::equal(sorted, sorted + allCount, split));
    for (int i = 0; i < allCount; i++) CHECK(moveIsPsuedoLegal(board, all[i]));
    // Every move's text, in either Chess960 mode, reads back as the move.
    if (root) {
        for (bool chess960 : {false, true}) {
            Board mode = board;
            mode.castling.chess960 = chess960;
            char text[6];
            for (int i = 0; i < allCount; i++) {
                moveToString(all[i], text, mode.castling);
                CHECK(moveFromString(mode, text) == all[i]);
            }
        }
    }
    for (int i = 0; i < 16; i++) {
        const Move word = Move(nextWord(words));
        CHECK(bool(moveIsPsuedoLegal(board, word)) == std::binary_search(sorted, sorted + allCount, word));
    }

    for (int i = 0; i < allCount; i++) {
        const Board before = board;
        Undo undo;
        applyMove(board, all[i], undo);
        if (root || nextWord(words) % 16 == 0) checkBoard(board, false);
        CHECK(board.turn != before.turn);
        CHECK(board.numMoves == before.numMoves + 1 && board.keyHistory[before.numMoves] == before.hash);
        const bool legal = isNotInCheck(board, 1 - board.turn);
        if (root) CHECK(legal == bool(moveIsLegal(before, all[i])));
        if (legal && depth > 1 && nextWord(words) % 4 == 0) checkedWalk(board, depth - 1, false, words);
        revertMove(board, all[i], undo);
        CHECK(samePosition(board, before));
    }
}

void checkPositionSetUp(uint64_t seed) {
    currentLine = "(the position set up by the input)";
    Board board = engine->position;
    Move moves[MAX_MOVES];
    int count = 0;
    genAllMoves(board, moves, count);
    // Two plies while that stays near a few thousand leaves.
    uint64_t words = seed | 1;
    checkedWalk(board, count <= 48 ? 2 : 1, true, words);
    CHECK(samePosition(board, engine->position));

    EvalTrace trace;
    const int traced = traceEvaluation(board, *pawnTable, trace);
    CHECK(traced == trace.score);
    CHECK(evaluateBoard(board, *pawnTable) == traced);  // now from the warm pawn table
    pawnTable->entries[board.pawnHash >> 48] = PawnEntry{};
    CHECK(evaluateBoard(board, *pawnTable) == traced);  // and with its entry cleared
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!std::freopen("/dev/null", "w", stdout)) return 1;
    engine = new EngineState;
    initializeEngine(*engine);
    setOptionCommand(*engine, "setoption name Hash value 1");
    other = new EngineState;
    pawnTable = new PawnTable;
    clearPawnTable(*pawnTable);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    initializeBoard(engine->position, START_FEN);
    initializeBoard(other->position, OTHER_FEN);
    engine->chess960 = other->chess960 = false;
    allowance = Allowance{};
    uint64_t seed = 0x9E3779B97F4A7C15ull;
    // Lines are cut as the reader cuts them: after a line feed, at a full
    // buffer and at the end of the input; then at the first LF and CR. A NUL
    // would end the text early, so it reads as a blank.
    static char line[LINE_BUFFER_SIZE];
    size_t length = 0;
    for (size_t i = 0; i < size; i++) {
        const char c = data[i] ? char(data[i]) : ' ';
        seed = (seed ^ uint8_t(c)) * 0x100000001B3ull;
        line[length++] = c;
        if (c == '\n' || length == LINE_BUFFER_SIZE - 1 || i + 1 == size) {
            line[length] = '\0';
            cutLineEnd(line);
            runLine(line);
            length = 0;
        }
    }
    checkPositionSetUp(seed);
    return 0;
}
