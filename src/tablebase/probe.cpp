// The probes, the engine's board handed to Fathom as its bitboards.
#include "tablebase/probe.h"

#include <tbprobe.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "movegen/legality.h"

namespace {

// Fathom takes 0 as "no en passant square". Nothing is lost by that, since square 0 is a corner
// and can never be an en passant target.
unsigned epOf(const Board& board) { return board.epSquare < 0 ? 0 : unsigned(board.epSquare); }

// Fathom's promotion code of a piece type: queen 1, rook 2, bishop 3, knight 4.
unsigned fathomPromotion(int type) { return unsigned(5 - type); }

}  // namespace

// Castling rights and the clock are not passed on, so Fathom cannot refuse a position because of
// them; keeping to the preconditions is up to the caller.
int probeWdlUnchecked(const Board& board) {
    const unsigned result =
        tb_probe_wdl_impl(board.colours[WHITE], board.colours[BLACK], board.pieces[KING], board.pieces[QUEEN],
                          board.pieces[ROOK], board.pieces[BISHOP], board.pieces[KNIGHT], board.pieces[PAWN],
                          epOf(board), board.turn == WHITE);
    // Fathom numbers its verdicts from 0 (loss) to 4 (win), the same as the WDL_ constants, so the
    // value passes through unchanged.
    return result == TB_RESULT_FAILED ? WDL_NONE : int(result);
}

void probeDtzUnchecked(const Board& board) {
    tb_probe_root_impl(board.colours[WHITE], board.colours[BLACK], board.pieces[KING], board.pieces[QUEEN],
                       board.pieces[ROOK], board.pieces[BISHOP], board.pieces[KNIGHT], board.pieces[PAWN],
                       unsigned(board.fiftyMoveRule), epOf(board), board.turn == WHITE, nullptr);
}

int probeWdl(const Board& board) {
    // The win/draw/loss tables assume a clock of 0 and hold no positions with castling rights, so
    // a verdict here could be wrong.
    if (board.fiftyMoveRule != 0 || board.castleRights != 0) return WDL_NONE;
    return probeWdlUnchecked(board);
}

bool rankRootMoves(const Board& root, bool rule50, bool hasRepeated, const Move* moves, int count,
                   int* ranks) {
    // Tested before the first probe, because a position with the side not to move in check must
    // not reach Fathom.
    if (root.castleRights != 0 || !isNotInCheck(root, 1 - root.turn)) return false;
    // Large (some 100 kB): kept off the stack of the thread that starts a
    // search (once per search, before its threads run).
    const auto owned = std::make_unique<TbRootMoves>();
    TbRootMoves& results = *owned;
    // A negative clock would wrap to a huge unsigned value: -1 would become 4294967295.
    const unsigned rule = unsigned(std::max(0, root.fiftyMoveRule));
    int ok =
        tb_probe_root_dtz(root.colours[WHITE], root.colours[BLACK], root.pieces[KING], root.pieces[QUEEN],
                          root.pieces[ROOK], root.pieces[BISHOP], root.pieces[KNIGHT], root.pieces[PAWN],
                          rule, 0, epOf(root), root.turn == WHITE, hasRepeated, rule50, &results);
    // The second try ranks by win/draw/loss tables alone. The results are cleared first so that
    // nothing written by the failed try remains.
    if (!ok) {
        std::memset(&results, 0, sizeof(results));
        ok =
            tb_probe_root_wdl(root.colours[WHITE], root.colours[BLACK], root.pieces[KING], root.pieces[QUEEN],
                              root.pieces[ROOK], root.pieces[BISHOP], root.pieces[KNIGHT], root.pieces[PAWN],
                              rule, 0, epOf(root), root.turn == WHITE, rule50, &results);
    }
    if (!ok) return false;
    for (int i = 0; i < count; i++) {
        const Move move = moves[i];
        const unsigned promotion =
            moveType(move) == PROMOTION_MOVE ? fathomPromotion(movePromotionType(move)) : 0;
        // Moves are paired by from square, to square and promotion piece, as the two lists need
        // not share an order.
        bool found = false;
        for (unsigned j = 0; j < results.size && !found; j++) {
            const TbMove tbMove = results.moves[j].move;
            if (TB_MOVE_FROM(tbMove) == unsigned(moveFrom(move)) &&
                TB_MOVE_TO(tbMove) == unsigned(moveTo(move)) && TB_MOVE_PROMOTES(tbMove) == promotion) {
                ranks[i] = results.moves[j].tbRank;
                found = true;
            }
        }
        // One unmatched move fails the whole call, although earlier entries of ranks are already
        // written.
        if (!found) return false;
    }
    return true;
}

int rankVerdict(int rank, bool rule50) {
    // Rank 899 is a cursed win with the rule on (bound 900) but a win with it off (bound 1). With
    // bound 1 the cursed and blessed cases cannot occur.
    const int bound = rule50 ? RULE_WIN_RANK : 1;
    if (rank >= bound) return WDL_WIN;
    if (rank > 0) return WDL_CURSED_WIN;
    if (rank == 0) return WDL_DRAW;
    if (rank > -bound) return WDL_BLESSED_LOSS;
    return WDL_LOSS;
}
