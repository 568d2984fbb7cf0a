// How good a move was, on the scale the best-known analysis boards use
// (docs/web.md gives the formulas and where they come from). A score is
// turned into White's winning chances, -1 (Black wins) to +1 (White wins):
// 2 / (1 + exp(-0.00368208 * cp)) - 1, with cp clamped to +-1000 and a mate
// counted as +-1000. A move is marked by the mover's loss of winning chances
// (?! from 0.1, ? from 0.2, ?? from 0.3); a move that walks into a forced
// mate or lets one slip is judged by the mate rules below.

// Scores are from White's view: {cp} or {mate} (moves, positive when White
// mates) or {mate: 0, winner} for a mate on the board.
const CP_CEILING = 1000;

export function centipawns(score) {
  if (score.mate !== undefined) return score.mate > 0 || score.winner === "w" ? CP_CEILING : -CP_CEILING;
  return Math.max(-CP_CEILING, Math.min(CP_CEILING, score.cp));
}

// White's winning chances, -1 to +1.
export function winningChances(score) {
  return 2 / (1 + Math.exp(-0.00368208 * centipawns(score))) - 1;
}

// The mover's winning chances as a percentage, 0 to 100.
export function winPercent(score, colour) {
  const white = 50 + 50 * winningChances(score);
  return colour === "w" ? white : 100 - white;
}

// Losses of winning chances (on the -1..+1 scale) from which a move is marked.
export const MARKS = [
  [0.3, "??", "blunder"],
  [0.2, "?", "mistake"],
  [0.1, "?!", "inaccuracy"],
];

const isMate = (s) => s.mate !== undefined;
// The mate's sign from the mover's view: +1 the mover mates, -1 is mated.
const mateSign = (s, mover) => ((s.mate > 0 || s.winner === "w") === (mover === "w") ? 1 : -1);

// A move between scores of which one at least is a mate: a mate against the
// mover that was not there, or a mate for the mover that is gone. Marked by
// how bad the other score was: a mate allowed from -7 pawns is a mistake,
// from -10 an inaccuracy, else a blunder; likewise a mate lost for +7 / +10.
function mateMark(before, after, mover) {
  const pov = (s) => (isMate(s) ? 0 : mover === "w" ? s.cp : -s.cp);
  const created = (!isMate(before) || mateSign(before, mover) > 0) && isMate(after) && mateSign(after, mover) < 0;
  const lost = isMate(before) && mateSign(before, mover) > 0 && (!isMate(after) || mateSign(after, mover) < 0);
  if (created && !isMate(before)) return pov(before) < -999 ? "?!" : pov(before) < -700 ? "?" : "??";
  if (lost) return pov(after) > 999 ? "?!" : pov(after) > 700 ? "?" : "??";
  return null;
}

// The accuracy of one move, 0 to 100, from the mover's win percentages
// before and after it.
export function moveAccuracy(winBefore, winAfter) {
  if (winAfter >= winBefore) return 100;
  const raw = 103.1668100711649 * Math.exp(-0.04354415386753951 * (winBefore - winAfter)) - 3.166924740191411;
  return Math.max(0, Math.min(100, raw + 1));
}

// The mark of a move by its mover that went from score `before` to `after`;
// a move the engine itself chose is never marked. Returns {loss, accuracy,
// mark} (mark null when the move is good enough; loss on the -1..+1 scale).
export function judgeMove(before, after, mover, { played, best } = {}) {
  const sign = mover === "w" ? 1 : -1;
  const loss = Math.max(0, sign * (winningChances(before) - winningChances(after)));
  const accuracy = moveAccuracy(winPercent(before, mover), winPercent(after, mover));
  if (best && played === best) return { loss: 0, accuracy: 100, mark: null };
  let mark;
  if (isMate(before) || isMate(after)) mark = mateMark(before, after, mover);
  else mark = MARKS.find(([limit]) => loss >= limit)?.[1] ?? null;
  return { loss, accuracy, mark };
}

export function markName(mark) {
  return MARKS.find(([, m]) => m === mark)?.[2] ?? null;
}

const mean = (xs) => xs.reduce((a, b) => a + b, 0) / xs.length;
function deviation(xs) {
  const m = mean(xs);
  return Math.sqrt(mean(xs.map((x) => (x - m) ** 2)));
}

// A side's accuracy over a game: the mean of its moves' accuracies weighted
// by how sharp the game was around each move (the deviation of White's win
// percentage in a window of positions), averaged with their harmonic mean,
// which weighs the worst moves more. `scores` are White's view of every
// position from the start; `whiteFirst` says who made the first move.
// Returns {w, b}, a percentage or null for a side without moves.
export function gameAccuracy(scores, whiteFirst = true) {
  const wins = scores.map((s) => winPercent(s, "w"));
  const moves = wins.length - 1;
  if (moves < 1) return { w: null, b: null };
  const size = Math.max(2, Math.min(8, Math.floor(moves / 10)));
  const windows = [];
  for (let i = 0; i < Math.min(size, wins.length) - 2; i++) windows.push(wins.slice(0, size));
  for (let i = 0; i + size <= wins.length; i++) windows.push(wins.slice(i, i + size));
  const weights = windows.map((w) => Math.max(0.5, Math.min(12, deviation(w))));
  const per = { w: [], b: [] };
  for (let i = 0; i < moves; i++) {
    const colour = (i % 2 === 0) === whiteFirst ? "w" : "b";
    const [before, after] = colour === "w" ? [wins[i], wins[i + 1]] : [100 - wins[i], 100 - wins[i + 1]];
    per[colour].push([moveAccuracy(before, after), weights[i] ?? 0.5]);
  }
  const side = (list) => {
    if (!list.length) return null;
    const weighted = list.reduce((a, [x, w]) => a + x * w, 0) / list.reduce((a, [, w]) => a + w, 0);
    const harmonic = list.length / list.reduce((a, [x]) => a + 1 / Math.max(1, x), 0);
    return (weighted + harmonic) / 2;
  };
  return { w: side(per.w), b: side(per.b) };
}
