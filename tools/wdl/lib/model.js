// The win/draw/loss model and its maximum-likelihood fit.
//
// For the side to move with a score of s centipawns and m pawn units of
// material on the board (both sides, kings not counted, 78 at the start):
//
//   t = clamp(m, MIN_MATERIAL, MAX_MATERIAL) / MAX_MATERIAL
//   centre(t) = a0 + a1 t + a2 t^2 + a3 t^3     (centipawns)
//   width(t)  = b0 + b1 t + b2 t^2 + b3 t^3     (centipawns)
//   win  = 1 / (1 + exp(-(s - centre) / width))
//   loss = 1 / (1 + exp(-(-s - centre) / width))
//   draw = 1 - win - loss
//
// The score at which a win is as likely as not is the centre; the width says
// how fast the chance grows with the score. Both sides are treated alike (the
// model of a score s for one side is the mirror of -s for the other).

export const MIN_MATERIAL = 4;
export const MAX_MATERIAL = 78;

// Draw chances below this are taken as this, so that a log-likelihood is
// always finite while the fit moves through centres below 0.
const MIN_CHANCE = 1e-9;

function materialFeature(material) {
  return Math.min(Math.max(material, MIN_MATERIAL), MAX_MATERIAL) / MAX_MATERIAL;
}

function polynomial(coefficients, t) {
  let value = 0;
  for (let i = coefficients.length - 1; i >= 0; i--) value = value * t + coefficients[i];
  return value;
}

// { win, draw, loss } chances for a score (centipawns) and material.
// params: { centre: [a0..], width: [b0..] } (any equal degree).
export function chances(params, score, material) {
  const t = materialFeature(material);
  const centre = polynomial(params.centre, t);
  const width = Math.max(polynomial(params.width, t), 1);
  const win = 1 / (1 + Math.exp(-(score - centre) / width));
  const loss = 1 / (1 + Math.exp(-(-score - centre) / width));
  return { win, draw: Math.max(1 - win - loss, 0), loss };
}

function chanceOf(p, result) {
  return Math.max(result === 1 ? p.win : result === 0 ? p.loss : p.draw, MIN_CHANCE);
}

// The mean negative log-likelihood (nats per position) of the samples'
// results under a predictor sample -> { win, draw, loss }.
export function logLoss(predict, samples) {
  let total = 0;
  for (const s of samples) total -= Math.log(chanceOf(predict(s), s.result));
  return total / samples.length;
}

// The base rates: the share of wins, draws and losses among the samples,
// the same for every position (the baseline a model must beat).
export function baseRates(samples) {
  const counts = { win: 0, draw: 0, loss: 0 };
  for (const s of samples) counts[s.result === 1 ? 'win' : s.result === 0 ? 'loss' : 'draw'] += 1;
  const n = samples.length;
  return { win: counts.win / n, draw: counts.draw / n, loss: counts.loss / n };
}

// The mean negative log-likelihood of params on samples, and its gradient
// with respect to [centre..., width...].
function lossAndGradient(params, samples) {
  const degree = params.centre.length;
  const gradient = new Array(2 * degree).fill(0);
  let total = 0;
  const powers = new Array(degree);
  for (const s of samples) {
    const t = materialFeature(s.material);
    for (let i = 0, p = 1; i < degree; i++, p *= t) powers[i] = p;
    const centre = polynomial(params.centre, t);
    const rawWidth = polynomial(params.width, t);
    const width = Math.max(rawWidth, 1);
    const u = (s.score - centre) / width;
    const v = (-s.score - centre) / width;
    const win = 1 / (1 + Math.exp(-u));
    const loss = 1 / (1 + Math.exp(-v));
    // d(-log chance)/d centre and d(-log chance)/d width.
    let dCentre;
    let dWidth;
    if (s.result === 1) {
      total -= Math.log(Math.max(win, MIN_CHANCE));
      dCentre = (1 - win) / width;
      dWidth = ((1 - win) * u) / width;
    } else if (s.result === 0) {
      total -= Math.log(Math.max(loss, MIN_CHANCE));
      dCentre = (1 - loss) / width;
      dWidth = ((1 - loss) * v) / width;
    } else {
      const draw = Math.max(1 - win - loss, MIN_CHANCE);
      total -= Math.log(draw);
      const sw = win * (1 - win);
      const sl = loss * (1 - loss);
      dCentre = -(sw + sl) / (width * draw);
      dWidth = -(sw * u + sl * v) / (width * draw);
    }
    if (rawWidth < 1) dWidth = 0;
    for (let i = 0; i < degree; i++) {
      gradient[i] += dCentre * powers[i];
      gradient[degree + i] += dWidth * powers[i];
    }
  }
  const n = samples.length;
  return { loss: total / n, gradient: gradient.map((g) => g / n) };
}

function unpack(vector, degree) {
  return { centre: vector.slice(0, degree), width: vector.slice(degree) };
}

// Solves A x = b (A square, small) by Gaussian elimination with partial
// pivoting; null when A is singular.
function solve(A, b) {
  const n = b.length;
  const M = A.map((row, i) => [...row, b[i]]);
  for (let c = 0; c < n; c++) {
    let pivot = c;
    for (let r = c + 1; r < n; r++) if (Math.abs(M[r][c]) > Math.abs(M[pivot][c])) pivot = r;
    if (Math.abs(M[pivot][c]) < 1e-300) return null;
    [M[c], M[pivot]] = [M[pivot], M[c]];
    for (let r = c + 1; r < n; r++) {
      const f = M[r][c] / M[c][c];
      for (let k = c; k <= n; k++) M[r][k] -= f * M[c][k];
    }
  }
  const x = new Array(n).fill(0);
  for (let r = n - 1; r >= 0; r--) {
    let sum = M[r][n];
    for (let k = r + 1; k < n; k++) sum -= M[r][k] * x[k];
    x[r] = sum / M[r][r];
  }
  return x;
}

// The maximum-likelihood parameters of a model whose centre and width are
// polynomials of the given degree + 1 coefficients in the material feature
// (degree 0: a constant centre and width, the score alone). Damped Newton
// steps on a Hessian taken by differences of the exact gradient, each step
// kept only if it lowers the loss. Returns { params, loss, iterations }.
export function fit(samples, degree, { maxIterations = 100, tolerance = 1e-10 } = {}) {
  const size = degree + 1;
  // Start: a centre of 100 cp and a width of 100 cp whatever the material.
  let x = [100, ...new Array(degree).fill(0), 100, ...new Array(degree).fill(0)];
  let current = lossAndGradient(unpack(x, size), samples);
  let damping = 1e-6;
  let iterations = 0;
  for (; iterations < maxIterations; iterations++) {
    const n = x.length;
    const H = [];
    for (let j = 0; j < n; j++) {
      const h = 1e-3 * Math.max(1, Math.abs(x[j]));
      const plus = x.slice();
      const minus = x.slice();
      plus[j] += h;
      minus[j] -= h;
      const gp = lossAndGradient(unpack(plus, size), samples).gradient;
      const gm = lossAndGradient(unpack(minus, size), samples).gradient;
      H.push(gp.map((g, i) => (g - gm[i]) / (2 * h)));
    }
    // Symmetrize.
    for (let i = 0; i < n; i++)
      for (let j = 0; j < i; j++) H[i][j] = H[j][i] = (H[i][j] + H[j][i]) / 2;
    let accepted = false;
    while (damping < 1e12) {
      const A = H.map((row, i) => row.map((value, j) => (i === j ? value + damping * Math.max(H[i][i], 1e-12) : value)));
      const step = solve(A, current.gradient.map((g) => -g));
      if (step) {
        const candidate = x.map((value, i) => value + step[i]);
        const next = lossAndGradient(unpack(candidate, size), samples);
        if (Number.isFinite(next.loss) && next.loss <= current.loss) {
          const gain = current.loss - next.loss;
          x = candidate;
          current = next;
          damping = Math.max(damping / 10, 1e-9);
          accepted = true;
          if (gain < tolerance) return { params: unpack(x, size), loss: current.loss, iterations: iterations + 1 };
          break;
        }
      }
      damping *= 10;
    }
    if (!accepted) break;
  }
  return { params: unpack(x, size), loss: current.loss, iterations };
}

// Per mille, as the engine sends them: win and loss rounded, the draw the
// rest, so the three always sum to 1000.
export function perMille({ win, loss }) {
  const w = Math.round(1000 * win);
  const l = Math.min(Math.round(1000 * loss), 1000 - w);
  return { win: w, draw: 1000 - w - l, loss: l };
}
