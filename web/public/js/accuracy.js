// How good a move was: the drop in the mover's winning chances from the
// position before the move to the position after it, both as the engine
// scored them. Winning chances follow a logistic curve of the score, so a
// move from +9 to +6 loses little and one from +1 to -1 loses much.

// Scores are from White's view: {cp} or {mate} (moves, positive when White
// mates) or {mate: 0, winner} for a mate on the board.
export function winChance(score, colour) {
  let white;
  if (score.mate !== undefined) white = score.mate > 0 || score.winner === "w" ? 1 : 0;
  else white = 1 / (1 + Math.exp(-0.00368 * score.cp));
  return colour === "w" ? white : 1 - white;
}

// Centipawns from `colour`'s view, mates counted as 10 pawns.
export function pawnsOf(score, colour) {
  let cp;
  if (score.mate !== undefined) cp = score.mate > 0 || score.winner === "w" ? 1000 : -1000;
  else cp = Math.max(-1000, Math.min(1000, score.cp));
  return colour === "w" ? cp : -cp;
}

// Losses of winning chances (0 to 1) from which a move is marked.
export const MARKS = [
  [0.3, "??", "blunder"],
  [0.2, "?", "mistake"],
  [0.1, "?!", "inaccuracy"],
];

// The mark of a move by its mover that went from score `before` to `after`;
// a move the engine itself chose is never marked. Returns {loss, cpLoss,
// mark} (mark null when the move is good enough).
export function judgeMove(before, after, mover, { played, best } = {}) {
  const loss = Math.max(0, winChance(before, mover) - winChance(after, mover));
  const cpLoss = Math.max(0, pawnsOf(before, mover) - pawnsOf(after, mover));
  if (best && played === best) return { loss: 0, cpLoss: 0, mark: null };
  const mark = MARKS.find(([limit]) => loss >= limit)?.[1] ?? null;
  return { loss, cpLoss, mark };
}

export function markName(mark) {
  return MARKS.find(([, m]) => m === mark)?.[2] ?? null;
}
