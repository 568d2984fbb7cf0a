import assert from 'node:assert/strict';
import { test } from 'node:test';

import { GAME_SCORES, PAIR_SCORES, eloFromScore, estimate, normalCdf, pentanomial, scoreFromElo, sprtBounds, sprtLlr, sprtState } from '../lib/stats.js';

const close = (actual, expected, tolerance, what) =>
  assert.ok(Math.abs(actual - expected) <= tolerance, `${what}: ${actual}, expected ${expected}`);

test('Elo and score are each other\'s inverse on the logistic curve', () => {
  for (const [score, elo] of [[0.5, 0], [0.75, 190.849], [0.25, -190.849], [0.9, 381.697], [0.64, 100.0]])
    close(eloFromScore(score), elo, 0.2, `Elo of ${score}`);
  for (const elo of [-400, -35, 0, 5, 120, 800]) close(eloFromScore(scoreFromElo(elo)), elo, 1e-9, `round trip of ${elo}`);
  assert.equal(eloFromScore(1), Infinity);
  assert.equal(eloFromScore(0), -Infinity);
  close(normalCdf(1.96), 0.975, 1e-4, 'Phi(1.96)');
  close(normalCdf(-1), 0.158655, 1e-5, 'Phi(-1)');
});

test('the trinomial interval is 1.96 standard errors of the game scores', () => {
  // 60 wins, 40 losses, 100 draws: s = 0.55, var = 0.425 - 0.55^2 = 0.1225.
  const e = estimate([40, 100, 60], GAME_SCORES);
  close(e.score, 0.55, 1e-12, 'score');
  const se = Math.sqrt(0.1225 / 200);
  close(e.eloLow, eloFromScore(0.55 - 1.96 * se), 1e-9, 'low end');
  close(e.eloHigh, eloFromScore(0.55 + 1.96 * se), 1e-9, 'high end');
  close(e.elo, 34.86, 0.01, 'Elo');
  close(e.los, normalCdf(0.05 / se), 1e-12, 'LOS');
});

test('pairs that split by opening narrow the interval against the same games unpaired', () => {
  // 50 pairs, each won by White: engine 1 scores 1 - 1 in every pair.
  const pairs = Array(50).fill(1);
  const counts = pentanomial(pairs);
  assert.deepEqual(counts, [0, 0, 50, 0, 0]);
  const paired = estimate(counts, PAIR_SCORES);
  assert.equal(paired.score, 0.5);
  assert.equal(paired.plusMinus, 0); // no pair differs from another
  const unpaired = estimate([50, 0, 50], GAME_SCORES);
  close(unpaired.plusMinus, 2 * 400 * Math.log10((0.5 + 1.96 * 0.05) / (0.5 - 1.96 * 0.05)) / 2, 1e-6, 'unpaired half width');
  assert.deepEqual(pentanomial([0, 0.5, 1, 1.5, 2, 2]), [1, 1, 1, 1, 2]);
});

test('the SPRT bounds and log-likelihood ratio', () => {
  const b = sprtBounds(0.05, 0.05);
  close(b.lower, -2.944, 1e-3, 'lower');
  close(b.upper, 2.944, 1e-3, 'upper');
  const b2 = sprtBounds(0.05, 0.1);
  close(b2.lower, Math.log(0.1 / 0.95), 1e-12, 'lower, beta 0.1');
  close(b2.upper, Math.log(0.9 / 0.05), 1e-12, 'upper, beta 0.1');

  // For many balanced pairs the ratio is close to the normal approximation
  // n (s1 - s0) (2s - s0 - s1) / (2 var).
  const counts = [40, 220, 480, 240, 40];
  const n = counts.reduce((a, c) => a + c, 0);
  let s = 0, sq = 0;
  counts.forEach((c, i) => { s += (c * PAIR_SCORES[i]) / n; sq += (c * PAIR_SCORES[i] ** 2) / n; });
  const v = sq - s * s;
  const s0 = scoreFromElo(0), s1 = scoreFromElo(5);
  close(sprtLlr(counts, PAIR_SCORES, 0, 5), (n * (s1 - s0) * (2 * s - s0 - s1)) / (2 * v), 0.01, 'LLR');

  // Mirrored results give the mirrored ratio; results at elo0 favour H0.
  const mirrored = [...counts].reverse();
  close(sprtLlr(mirrored, PAIR_SCORES, -5, 0), -sprtLlr(counts, PAIR_SCORES, 0, 5), 1e-6, 'mirror');
  assert.ok(sprtLlr([10, 50, 100, 50, 10], PAIR_SCORES, 0, 10) < 0);

  // A clear lead decides for H1, a clear deficit for H0, a few pairs nothing.
  const params = { elo0: 0, elo1: 10, alpha: 0.05, beta: 0.05 };
  assert.equal(sprtState([0, 10, 100, 300, 100], PAIR_SCORES, params).decision, 'H1');
  assert.equal(sprtState([100, 300, 100, 10, 0], PAIR_SCORES, params).decision, 'H0');
  assert.equal(sprtState([0, 1, 2, 1, 0], PAIR_SCORES, params).decision, null);
  // A one-sided start stays finite.
  assert.ok(Number.isFinite(sprtLlr([0, 0, 0, 0, 3], PAIR_SCORES, 0, 10)));
  assert.equal(sprtLlr([0, 0, 0, 0, 0], PAIR_SCORES, 0, 10), 0);
});
