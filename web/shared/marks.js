// The marks of a reviewed game, in two steps: every position scored by the
// pass, the moves that look bad marked as candidates; then the two positions
// of each candidate searched again, deeper, and the mark kept only as the
// deeper scores judge it. Runs in the page and in Node (web/bench, the measurements).
//
// A game here is its positions 0..n: scores[i] (White's view, or null when
// not known), best[i] (the engine's move there, or null), moves[i - 1] the
// move from position i - 1 to i, `whiteFirst` whether White made move 1.
import { judgeMove } from "./accuracy.js";

// The board's default nodes per position (the page's choice is in its
// "by ... nodes" list), and how much deeper a candidate's positions are
// searched. docs/web.md says how they were chosen.
export const REVIEW_NODES = 100_000;
export const CONFIRM_FACTOR = 10;

export const moverOf = (ply, whiteFirst) => ((ply % 2 === 1) === whiteFirst ? "w" : "b");

// The judgement of move `ply` from the scores of its two positions, or null
// when one of them is not known.
export function judgePly(game, ply, scores = game.scores, best = game.best) {
  const before = scores[ply - 1];
  const after = scores[ply];
  if (!before || !after) return null;
  return judgeMove(before, after, moverOf(ply, game.whiteFirst), { played: game.moves[ply - 1], best: best[ply - 1] });
}

// The moves the pass would mark.
export function candidates(game) {
  const out = [];
  for (let ply = 1; ply <= game.moves.length; ply++) if (judgePly(game, ply)?.mark) out.push(ply);
  return out;
}

// The positions to search again for these candidates.
export function positionsToConfirm(plies) {
  return [...new Set(plies.flatMap((p) => [p - 1, p]))].sort((a, b) => a - b);
}

// The marks after the deeper searches: {ply: {mark, loss, accuracy}} for
// the candidates the deeper scores (deep.scores, deep.best) still mark.
export function confirmedMarks(game, plies, deep) {
  const out = {};
  for (const ply of plies) {
    const judged = judgePly(game, ply, deep.scores, deep.best);
    if (judged?.mark) out[ply] = judged;
  }
  return out;
}
