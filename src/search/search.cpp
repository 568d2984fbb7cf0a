// The principal variation search: the first move of a node with the full
// window, the others with a null window and a re-search when they beat alpha;
// around it the draw tests, the table, pruning, reductions and extensions.
#include "search/search.h"

#include <algorithm>

#include "board/move.h"
#include "evaluate/evaluate.h"
#include "movegen/exposure.h"
#include "movegen/legality.h"
#include "search/givescheck.h"
#include "search/liveness.h"
#include "search/picker.h"
#include "search/pruning.h"
#include "search/tablescore.h"
#include "tablebase/probe.h"

namespace {

constexpr int RazorMargins[6] = {0, 450, 480, 520, 580, 0};
constexpr int LateMovePruningCounts[9] = {0, 5, 7, 11, 16, 24, 33, 43, 56};

inline bool isQuiet(const Board& board, Move move) {
    return board.squares[moveTo(move)] == EMPTY && moveType(move) != ENPASS_MOVE &&
           moveType(move) != PROMOTION_MOVE;
}

inline bool hasPieces(const Board& board) {
    return (board.colours[board.turn] & ~(board.pieces[PAWN] | board.pieces[KING])) != 0;
}

// Whether the position occurred twice before (or once inside the search
// path, after the root). Only every other entry can be the same position,
// and none before the last capture or pawn move.
inline bool isRepetition(const Board& board, int height) {
    const int rootIndex = board.numMoves - height;
    const int oldest = std::max(0, board.numMoves - board.fiftyMoveRule);
    bool seen = false;
    for (int i = board.numMoves - 2; i >= oldest; i -= 2) {
        if (board.keyHistory[i] != board.hash) continue;
        if (i > rootIndex || seen) return true;
        seen = true;
    }
    return false;
}

struct TableHint {
    Move move = NONE_MOVE;
    bool noisy = false;
};

inline TableHint tableHint(const Board& board, const TranspositionEntry& entry) {
    return {entry.bestMove, !isQuiet(board, entry.bestMove)};
}

}  // namespace

int search(Thread& thread, PVariation& pv, int alpha, int beta, int depth, int height) {
    Board& board = thread.board;
    PVariation childPV;
    Undo undo;
    Move quietsTried[MAX_MOVES];

    // Step 1. Empty variations.
    pv.length = 0;
    childPV.length = 0;

    // Step 2. Stop test: may leave the whole search.
    checkForStop(thread);
    noteHeight(thread, height);

    // A chain of checks long enough to fill the variation, the key history
    // or the killer rows ends here.
    if (height >= MAX_HEIGHT - 1) return cachedEvaluation(board, thread.pawnTable, thread.evalCache);

    // Step 3. Mate-distance pruning: no score here can beat a mate already
    // found nearer the root.
    const int lo = std::max(alpha, -MATE + height);
    const int hi = std::min(beta, MATE - height - 1);
    if (lo >= hi) return lo;

    // Step 4. Fifty-move draw: 100 half-moves may still end in mate.
    if (board.fiftyMoveRule > 100) return 0;

    // Step 5. Repetition draw.
    if (isRepetition(board, height)) return 0;

    // Step 6. Horizon: the quiescence search, unless in check.
    bool inCheck = false;
    if (depth <= 0) {
        if (!squareIsAttacked(board, board.turn, kingSquare(board, board.turn)))
            return qsearch(thread, pv, alpha, beta, height);
        depth = 0;
        inCheck = true;
    }

    // Step 7. A principal node has an open window; every node from here on
    // counts.
    const bool isPV = alpha != beta - 1;
    countNode(thread);

    // Step 8. Table probe, and its cut-off at nodes off the principal line.
    TranspositionEntry entry;
    TableHint hint;
    if (getTranspositionEntry(board.hash, entry)) {
        hint = tableHint(board, entry);
        if (!isPV && entry.depth >= depth) {
            const int value = valueFromTable(entry.value, height);
            const int type = entryType(entry);
            if (type == BOUND_EXACT || (type == BOUND_LOWER && value >= beta) ||
                (type == BOUND_UPPER && value <= alpha))
                return value;
        }
    }

    // Step 8.1. Endgame tables: a position within them, with the half-move
    // clock at 0 (the tables' verdict holds from there) and no castling
    // right, is scored by its win, draw or loss. A draw, or a bound the
    // window already settles, ends the node and goes into the table deeper
    // than any search would; otherwise a principal node searches on, the
    // win a floor of its result and the loss a ceiling.
    int tableCeiling = MATE;
    int tableFloor = -MATE;
    if (const TablebaseUse& tables = thread.shared->request.tablebases;
        tables.pieces > 0 && height > 0 && board.fiftyMoveRule == 0 && board.castleRights == 0) {
        const int pieces = countSetBits(board.colours[WHITE] | board.colours[BLACK]);
        if (pieces < tables.pieces || (pieces == tables.pieces && depth >= tables.probeDepth)) {
            if (const int wdl = probeWdl(board); wdl != WDL_NONE) {
                addToOwnCounter(thread.tbHits);
                const TableScore result = tableScore(wdl, tables.rule50, height);
                if (result.type == BOUND_EXACT || (result.type == BOUND_LOWER && result.value >= beta) ||
                    (result.type == BOUND_UPPER && result.value <= alpha)) {
                    if (storeTranspositionEntry(board.hash, valueToTable(result.value, height),
                                                std::min(MAX_DEPTH - 1, depth + 6), result.type, NONE_MOVE))
                        addToOwnCounter(thread.tableFills);
                    return result.value;
                }
                if (isPV && result.type == BOUND_LOWER) {
                    tableFloor = result.value;
                    alpha = std::max(alpha, tableFloor);
                }
                if (isPV && result.type == BOUND_UPPER) tableCeiling = result.value;
            }
        }
    }

    // Step 9. Check, unless the horizon already found it.
    if (!inCheck) inCheck = !isNotInCheck(board, board.turn);

    // Step 10. Static evaluation, only off the principal line.
    int eval = -MATE, futilityValue = -MATE;
    if (!isPV) {
        eval = cachedEvaluation(board, thread.pawnTable, thread.evalCache);
        futilityValue = withMargin(eval, futilityMargin(depth));
    }

    // Step 11. Pruning before any move.
    if (!isPV && !inCheck) {
        // Step 11.1. Razoring: far below alpha, the captures decide.
        if (depth <= 4 && eval + RazorMargins[depth] < alpha) {
            if (depth <= 1) return qsearch(thread, pv, alpha, beta, height);
            const int razorAlpha = alpha - RazorMargins[depth];
            const int value = qsearch(thread, pv, razorAlpha, razorAlpha + 1, height);
            if (value <= razorAlpha) return value;
        }

        // Step 11.2. Reverse futility: far above beta, a few plies will not
        // bring it back.
        if (depth <= 8 && hasPieces(board)) {
            const int value = withMargin(eval, -futilityMargin(depth));
            if (value > beta) return value;
        }

        // Step 11.3. Null move: passing and still reaching beta.
        if (eval >= beta && depth >= 2 && hasPieces(board) &&
            (board.numMoves == 0 || board.keyHistory[board.numMoves - 1] != NULL_MOVE)) {
            const int reduction = nullMoveReduction(depth, eval, beta);
            applyNullMove(board, undo);
            prefetchTranspositionBucket(board.hash);
            const int value = -search(thread, childPV, -beta, -beta + 1, depth - reduction, height + 1);
            revertNullMove(board, undo);
            if (value >= beta) return value >= MIN_TB_WIN_SCORE ? beta : value;
        }
    }

    // Step 12. Internal iterative deepening: a principal node without a
    // table move searches shallower first to find one.
    if (isPV && hint.move == NONE_MOVE && depth > 2) {
        search(thread, childPV, alpha, beta, depth - 2, height);
        hint = getTranspositionEntry(board.hash, entry) ? tableHint(board, entry) : TableHint{};
    }

    // Step 13. Check extension.
    if (inCheck && height != 0 && (depth <= 6 || isPV)) depth += 1;

    // Step 14. The move loop's set-up.
    MovePicker picker;
    initializeMovePicker(picker, false, hint.move, thread.killers[height][0], thread.killers[height][1],
                         thread.history);
    int best = tableFloor, played = 0, quietsSeen = 0;
    Move bestMove = NONE_MOVE;
    const int callAlpha = alpha;
    // In check every move is tested; otherwise only those that can expose
    // the king (all others are legal as they stand).
    const Bitboard exposing = inCheck ? ~Bitboard(0) : exposingSquares(board);
    // Futility pruning of quiet moves; once it holds it holds for the rest of
    // the node (played and the running alpha only grow).
    const auto futile = [&] { return !isPV && played > 0 && alpha >= futilityValue && depth <= 8; };
    // Late move pruning likewise holds for every quiet move after the first
    // it holds for (quietsSeen and played only grow), and then only castlings
    // and checks are still made. Once it holds in the quiet stage, these are
    // counted among the moves still to come (-1 until then); when none is
    // left, every later move would be skipped unmade and the loop ends.
    const auto lateCandidate = [](const Board& b, Move m) {
        return moveType(m) == CASTLE_MOVE || quietMoveGivesCheck(b, m);
    };
    int lateCandidatesLeft = -1;

    // Step 15. The move loop, best-ordered moves from the picker.
    while (true) {
        // Once the noisy moves are used up every move left is quiet: with
        // futility holding all of them would be skipped unmade, no cut-off
        // could follow, and neither the history nor the result depends on
        // them, so they are neither generated nor handed out.
        if (futile() && onlyQuietMovesLeft(picker)) break;
        if (lateCandidatesLeft == 0) break;
        const Move move = selectNextMove(picker, board);
        if (move == NONE_MOVE) break;
        // The root's moves of the line being searched (searchmoves, and
        // the moves earlier lines of the depth took).
        if (height == 0 && thread.filtersRoot && !rootMoveSearched(thread, move)) continue;
        const bool quiet = isQuiet(board, move);
        const HistoryCounters& counters = thread.history[board.turn][moveFrom(move)][moveTo(move)];

        // Step 15.1. Futility pruning of quiet moves.
        if (quiet) {
            quietsTried[quietsSeen++] = move;
            if (futile()) continue;
        }

        // Steps 15.2 and 15.3 for a late quiet move that gives no check: it is
        // skipped whether it is legal or not, so it need not be made.
        const bool late =
            quiet && !isPV && played > 0 && depth <= 8 && quietsSeen > LateMovePruningCounts[depth];
        if (late) {
            const bool candidate = lateCandidate(board, move);
            if (lateCandidatesLeft < 0) {
                if (picker.stage == STAGE_QUIET)
                    lateCandidatesLeft = countQuietMovesLeft(picker, board, lateCandidate);
            } else {
                lateCandidatesLeft -= candidate;
            }
            if (!candidate) continue;
        }

        // Step 15.2. Legality.
        applyMove(board, move, undo);
        prefetchTranspositionBucket(board.hash);
        prefetchPawnEntry(thread.pawnTable, board.pawnHash);
        if (mayExposeKing(exposing, move) && !isNotInCheck(board, 1 - board.turn)) {
            revertMove(board, move, undo);
            continue;
        }

        if (height == 0) announceRootMove(thread, depth, move, played + 1);

        // Step 15.3. Late move pruning of quiet moves that give no check.
        if (late && isNotInCheck(board, board.turn)) {
            revertMove(board, move, undo);
            continue;
        }

        // Step 15.4. Late move reduction, less for a good history (hist 0 to
        // 128; read here, only where it counts: nothing has changed it since
        // the move was handed out).
        const int reduction =
            quiet && played >= 3 && depth > 2
                ? lateMoveReduction(depth, played, isPV, hint.noisy && hint.move == bestMove,
                                    historyScore(counters, 128))
                : 1;

        // Step 15.5. Full window for the first move, null window after it.
        int value;
        if (played == 0 || !isPV)
            value = -search(thread, childPV, -beta, -alpha, depth - reduction, height + 1);
        else
            value = -search(thread, childPV, -alpha - 1, -alpha, depth - reduction, height + 1);
        played += 1;

        // Step 15.6. Re-search a reduced or null-window move that beat alpha.
        if (value > alpha && (reduction != 1 || (isPV && played > 1)))
            value = -search(thread, childPV, -beta, -alpha, depth - 1, height + 1);

        // Step 15.7. Take the move back.
        revertMove(board, move, undo);

        // Step 15.8. A better move: the new best, and above alpha the new
        // variation.
        if (value > best) {
            best = value;
            bestMove = move;
            if (value > alpha) {
                alpha = value;
                extendVariation(pv, move, childPV);
            }
        }

        // Step 15.9. Cut-off: a quiet move becomes the first killer.
        if (alpha >= beta) {
            Move* killers = thread.killers[height];
            if (quiet && killers[0] != move) {
                killers[1] = killers[0];
                killers[0] = move;
            }
            break;
        }
    }

    // Step 16. No legal move: checkmate or stalemate.
    if (played == 0) return inCheck ? -MATE + height : 0;
    best = std::min(best, tableCeiling);

    // Step 17. History: the quiet cut-off move gains, every quiet move tried
    // before it counts one more try.
    if (best >= beta && isQuiet(board, bestMove)) {
        const int bonus = depth * depth;
        HistoryTable& history = thread.history;
        addHistory(history[board.turn][moveFrom(bestMove)][moveTo(bestMove)], bonus, true);
        for (int i = 0; i < quietsSeen - 1; i++)
            addHistory(history[board.turn][moveFrom(quietsTried[i])][moveTo(quietsTried[i])], bonus, false);
    }

    // Step 18. Store.
    const int type = best >= beta ? BOUND_LOWER : best <= callAlpha ? BOUND_UPPER : BOUND_EXACT;
    if (storeTranspositionEntry(board.hash, valueToTable(best, height), depth, type, bestMove))
        addToOwnCounter(thread.tableFills);

    // Step 19. The result, fail-soft.
    return best;
}
