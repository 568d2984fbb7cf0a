// The match's statistics, from engine 1's side: the logistic Elo difference
// with a 95% interval, the likelihood of superiority, and the generalised
// sequential probability ratio test.

// Expected score for an Elo difference, and the reverse (+-Infinity at 0 and 1).
export function scoreFromElo(elo) {
  return 1 / (1 + 10 ** (-elo / 400));
}
export function eloFromScore(score) {
  if (score <= 0) return -Infinity;
  if (score >= 1) return Infinity;
  return -400 * Math.log10(1 / score - 1);
}

// The standard normal distribution function (Abramowitz and Stegun 7.1.26 on
// erf, error below 1.5e-7).
export function normalCdf(x) {
  const t = 1 / (1 + (0.3275911 * Math.abs(x)) / Math.SQRT2);
  const poly = t * (0.254829592 + t * (-0.284496736 + t * (1.421413741 + t * (-1.453152027 + t * 1.061405429))));
  const erf = 1 - poly * Math.exp(-(x * x) / 2);
  return x >= 0 ? (1 + erf) / 2 : (1 - erf) / 2;
}

// The outcomes of a game pair as engine 1's mean score per game: LL, LD,
// DD or WL, WD, WW.
export const PAIR_SCORES = [0, 0.25, 0.5, 0.75, 1];
export const GAME_SCORES = [0, 0.5, 1];

// Counts of pair outcomes (index = engine 1's points in the pair x 2) from
// the points of each complete pair.
export function pentanomial(pairPoints) {
  const counts = [0, 0, 0, 0, 0];
  for (const points of pairPoints) counts[Math.round(points * 2)] += 1;
  return counts;
}

function meanAndVariance(counts, values) {
  const n = counts.reduce((a, b) => a + b, 0);
  let mean = 0;
  let square = 0;
  counts.forEach((c, i) => {
    mean += (c * values[i]) / n;
    square += (c * values[i] * values[i]) / n;
  });
  return { n, mean, variance: Math.max(0, square - mean * mean) };
}

// The estimate from outcome counts over values (PAIR_SCORES for pairs,
// GAME_SCORES for single games): score, Elo, the 95% interval (score +- 1.96
// standard errors mapped to Elo), its half width as "+-", and LOS.
export function estimate(counts, values) {
  const { n, mean, variance } = meanAndVariance(counts, values);
  if (n === 0) return { n, score: NaN, elo: NaN, eloLow: NaN, eloHigh: NaN, plusMinus: NaN, los: NaN };
  const se = Math.sqrt(variance / n);
  const low = eloFromScore(mean - 1.96 * se);
  const high = eloFromScore(mean + 1.96 * se);
  const los = se > 0 ? normalCdf((mean - 0.5) / se) : mean > 0.5 ? 1 : mean < 0.5 ? 0 : 0.5;
  return { n, score: mean, elo: eloFromScore(mean), eloLow: low, eloHigh: high, plusMinus: (high - low) / 2, los };
}

// Wald's bounds on the log-likelihood ratio: below lower H0 is accepted,
// above upper H1.
export function sprtBounds(alpha, beta) {
  return { lower: Math.log(beta / (1 - alpha)), upper: Math.log((1 - beta) / alpha) };
}

// The distribution q closest to the observed frequencies p (largest
// likelihood) whose mean is s: q_i = p_i / (1 + lambda (v_i - s)), lambda
// the root of sum p_i (v_i - s) / (1 + lambda (v_i - s)) = 0, found by
// bisection where every q_i stays positive.
function fittedDistribution(p, values, s) {
  const d = values.map((v) => v - s);
  const f = (lambda) => p.reduce((sum, pi, i) => sum + (pi * d[i]) / (1 + lambda * d[i]), 0);
  const maxD = Math.max(...d);
  const minD = Math.min(...d);
  let lo = -1 / maxD + 1e-12;
  let hi = -1 / minD - 1e-12;
  for (let k = 0; k < 200; k++) {
    const mid = (lo + hi) / 2;
    if (f(mid) > 0) lo = mid;
    else hi = mid;
  }
  const lambda = (lo + hi) / 2;
  return p.map((pi, i) => pi / (1 + lambda * d[i]));
}

// The generalised SPRT's log-likelihood ratio of "Elo = elo1" against
// "Elo = elo0" (logistic Elo) for outcome counts over values: for each
// hypothesis the most likely outcome distribution with its expected score,
// compared on the observed outcomes. An outcome never seen counts as 0.001
// of a sample, so that a one-sided start does not give an infinite ratio.
export function sprtLlr(counts, values, elo0, elo1) {
  const regular = counts.map((c) => c + 1e-3);
  const n = regular.reduce((a, b) => a + b, 0);
  if (counts.reduce((a, b) => a + b, 0) === 0) return 0;
  const p = regular.map((c) => c / n);
  const q0 = fittedDistribution(p, values, scoreFromElo(elo0));
  const q1 = fittedDistribution(p, values, scoreFromElo(elo1));
  return n * p.reduce((sum, pi, i) => sum + pi * Math.log(q1[i] / q0[i]), 0);
}

// The test's state: the ratio, its bounds and the decision ("H1", "H0" or
// null while it goes on).
export function sprtState(counts, values, sprt) {
  const llr = sprtLlr(counts, values, sprt.elo0, sprt.elo1);
  const { lower, upper } = sprtBounds(sprt.alpha, sprt.beta);
  const decision = llr >= upper ? 'H1' : llr <= lower ? 'H0' : null;
  return { llr, lower, upper, decision };
}

// "elo0=0,elo1=5,alpha=0.05,beta=0.05" (any order; alpha and beta default
// to 0.05).
export function parseSprt(text) {
  const sprt = { alpha: 0.05, beta: 0.05 };
  for (const part of String(text).split(',')) {
    const m = /^\s*(elo0|elo1|alpha|beta)\s*=\s*(-?\d+(\.\d+)?)\s*$/.exec(part);
    if (!m) throw new Error(`bad --sprt part "${part}": use elo0=X,elo1=Y,alpha=A,beta=B`);
    sprt[m[1]] = Number(m[2]);
  }
  if (sprt.elo0 === undefined || sprt.elo1 === undefined) throw new Error('--sprt needs elo0 and elo1');
  if (!(sprt.elo1 > sprt.elo0)) throw new Error('--sprt needs elo1 above elo0');
  for (const k of ['alpha', 'beta'])
    if (!(sprt[k] > 0 && sprt[k] < 0.5)) throw new Error(`--sprt ${k} must lie between 0 and 0.5`);
  return sprt;
}
