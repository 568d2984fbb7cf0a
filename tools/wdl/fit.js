#!/usr/bin/env node
// Fits the engine's win/draw/loss model (lib/model.js) to the scores and
// results of its games and reports how well it predicts games it did not
// see. Usage:
//   node tools/wdl/fit.js [--engine PREFIX] [--folds K] [--degree N] [--json FILE] GAMES.pgn...
import { readFileSync, writeFileSync } from 'node:fs';
import { basename } from 'node:path';

import { readGames } from './lib/pgn.js';
import { samplesOf } from './lib/samples.js';
import { baseRates, chances, fit, logLoss, MAX_MATERIAL, MIN_MATERIAL, perMille } from './lib/model.js';

const USAGE = `Usage: node tools/wdl/fit.js [options] GAMES.pgn...
  --engine PREFIX   players whose name starts with PREFIX are the engine (default Tobrenne)
  --folds K         cross-validation folds; a pair of games (one opening, both colours) stays in one (default 5)
  --degree N        degree of the centre's and width's polynomials in the material (default 3)
  --json FILE       the fitted parameters and figures as JSON`;

function parseArguments(argv) {
  const options = { engine: 'Tobrenne', folds: 5, degree: 3, json: null, files: [] };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    const value = () => {
      if (i + 1 >= argv.length) throw new Error(`${a} needs a value`);
      return argv[++i];
    };
    if (a === '--help' || a === '-h') options.help = true;
    else if (a === '--engine') options.engine = value();
    else if (a === '--folds') options.folds = Number(value());
    else if (a === '--degree') options.degree = Number(value());
    else if (a === '--json') options.json = value();
    else if (a.startsWith('--')) throw new Error(`unknown option ${a}`);
    else options.files.push(a);
  }
  if (!Number.isInteger(options.folds) || options.folds < 2) throw new Error('--folds must be 2 or more');
  if (!Number.isInteger(options.degree) || options.degree < 0 || options.degree > 5) throw new Error('--degree must be 0 to 5');
  return options;
}

const percent = (x) => `${(100 * x).toFixed(1)}%`;

function outcomeShares(samples) {
  const r = baseRates(samples);
  return `${percent(r.win)} / ${percent(r.draw)} / ${percent(r.loss)}`;
}

// Observed against predicted shares among the samples falling in each bin.
function calibration(samples, predict, bins) {
  const rows = [];
  for (const bin of bins) {
    const inside = samples.filter(bin.test);
    if (!inside.length) continue;
    const predicted = { win: 0, draw: 0, loss: 0 };
    for (const s of inside) {
      const p = predict(s);
      predicted.win += p.win;
      predicted.draw += p.draw;
      predicted.loss += p.loss;
    }
    for (const k of Object.keys(predicted)) predicted[k] /= inside.length;
    const observed = baseRates(inside);
    rows.push(
      `| ${bin.name} | ${inside.length} | ${percent(observed.win)} / ${percent(observed.draw)} / ${percent(observed.loss)} ` +
        `| ${percent(predicted.win)} / ${percent(predicted.draw)} / ${percent(predicted.loss)} |`,
    );
  }
  return rows.join('\n');
}

function main() {
  let options;
  try {
    options = parseArguments(process.argv.slice(2));
  } catch (e) {
    console.error(`${e.message}\n${USAGE}`);
    process.exit(2);
  }
  if (options.help || !options.files.length) {
    console.log(USAGE);
    process.exit(options.help ? 0 : 2);
  }

  const isEngine = (name) => name.startsWith(options.engine);
  const samples = [];
  const fileRows = [];
  let gameCount = 0;
  let mates = 0;
  for (const file of options.files) {
    const games = readGames(readFileSync(file, 'utf8'));
    const { samples: own, mates: fileMates } = samplesOf(games, isEngine);
    mates += fileMates;
    // A pair of games (one opening, both colours) stays in one fold.
    for (const s of own) samples.push({ ...s, game: gameCount + s.game, fold: Math.floor(s.game / 2) % options.folds });
    gameCount += games.length;
    const opponents = [...new Set(games.flatMap((g) => [g.tags.White, g.tags.Black]).filter((n) => n && !isEngine(n)))];
    fileRows.push(
      `| ${basename(file)} | ${opponents.join(', ') || 'self-play'} | ${games.length} | ${own.length} | ${outcomeShares(own)} |`,
    );
  }

  const report = [];
  report.push('| File | Opponent | Games | Positions | Win / draw / loss of the mover |');
  report.push('|---|---|---|---|---|');
  report.push(...fileRows);
  report.push('');
  report.push(
    `${samples.length} positions of ${gameCount} games (${mates} moves with a mate score left out), ` +
      `${options.folds} folds by pairs of games.`,
  );
  report.push('');

  // The move number in the material's place, for comparison: a feature
  // that falls from 78 at ply 0 to 4 at ply 148 and stays there, as the
  // material does over a long game.
  const byPly = (s) => ({ ...s, material: MAX_MATERIAL - Math.min(s.ply, 2 * (MAX_MATERIAL - MIN_MATERIAL)) / 2 });
  const logistic = (degree, view = (s) => s) => (train) => {
    const { params } = fit(train.map(view), degree);
    return { params, predict: (s) => { const v = view(s); return chances(params, v.score, v.material); } };
  };
  const models = [
    { name: 'base rates (the same chances everywhere)', parameters: 2, make: (train) => { const r = baseRates(train); return { predict: () => r }; } },
    { name: 'score alone (constant centre and width)', parameters: 2, make: logistic(0) },
    { name: 'score and material, degree 1', parameters: 4, make: logistic(1) },
    { name: `score and material, degree ${options.degree}`, parameters: 2 * (options.degree + 1), make: logistic(options.degree), chosen: true },
    { name: `score and move number, degree ${options.degree}`, parameters: 2 * (options.degree + 1), make: logistic(options.degree, byPly) },
  ];
  if (options.degree === 1) models.splice(2, 1);
  // Each model: fitted on every game (the in-sample loss) and, fold by fold,
  // on the other folds' games, predicting the fold's positions (the
  // held-out loss, every position predicted by a fit that never saw its game).
  const loss = (chance, result) => -Math.log(Math.max(result === 1 ? chance.win : result === 0 ? chance.loss : chance.draw, 1e-9));
  for (const m of models) {
    m.whole = m.make(samples);
    m.inSample = logLoss(m.whole.predict, samples);
    m.heldOutPredictions = new Array(samples.length);
    for (let k = 0; k < options.folds; k++) {
      const model = m.make(samples.filter((s) => s.fold !== k));
      samples.forEach((s, i) => {
        if (s.fold === k) m.heldOutPredictions[i] = model.predict(s);
      });
    }
    m.heldOut = samples.reduce((sum, s, i) => sum + loss(m.heldOutPredictions[i], s.result), 0) / samples.length;
  }
  report.push('| Model | Parameters | Log-loss, fitted games (nats/position) | Log-loss, held-out games |');
  report.push('|---|---|---|---|');
  for (const m of models) report.push(`| ${m.name} | ${m.parameters} | ${m.inSample.toFixed(4)} | ${m.heldOut.toFixed(4)} |`);
  report.push('');

  const chosenModel = models.find((m) => m.chosen);
  // Rounded as the engine's source has them, so that the table below is
  // what the engine sends.
  const rounded = (values) => values.map((x) => Number(x.toFixed(3)));
  const chosen = { params: { centre: rounded(chosenModel.whole.params.centre), width: rounded(chosenModel.whole.params.width) } };
  // Calibration from the held-out predictions.
  const heldOutOf = new Map(samples.map((s, i) => [s, chosenModel.heldOutPredictions[i]]));
  const predict = (s) => heldOutOf.get(s) ?? heldOutOf.get(s.original);
  const test = samples;
  report.push(`Chosen: score and material, degree ${options.degree}, fitted on every game:`);
  report.push('');
  report.push(`    constexpr double Centre[] = {${chosen.params.centre.join(', ')}};`);
  report.push(`    constexpr double Width[] = {${chosen.params.width.join(', ')}};`);
  report.push('');
  report.push(`with t = clamp(material, ${MIN_MATERIAL}, ${MAX_MATERIAL}) / ${MAX_MATERIAL}.`);
  report.push('');

  const edges = [-Infinity, -400, -200, -100, -50, -15, 15, 50, 100, 200, 400, Infinity];
  const scoreBins = edges.slice(0, -1).map((lo, i) => {
    const hi = edges[i + 1];
    const name = lo === -Infinity ? `below ${hi}` : hi === Infinity ? `${lo} and above` : `${lo} to ${hi}`;
    return { name, test: (s) => s.score >= lo && s.score < hi };
  });
  report.push('Every position, predicted by the fit that did not see its game, by score (cp, the mover\'s):');
  report.push('');
  report.push('| Score | Positions | Observed W / D / L | Predicted W / D / L |');
  report.push('|---|---|---|---|');
  report.push(calibration(test, predict, scoreBins));
  report.push('');
  const materialEdges = [0, 16, 26, 36, 46, 56, 66, 79];
  const materialBins = materialEdges.slice(0, -1).map((lo, i) => ({
    name: `${lo} to ${materialEdges[i + 1] - 1}`,
    test: (s) => s.material >= lo && s.material < materialEdges[i + 1],
  }));
  report.push('The same by material (pawn units on the board, both sides):');
  report.push('');
  report.push('| Material | Positions | Observed W / D / L | Predicted W / D / L |');
  report.push('|---|---|---|---|');
  report.push(calibration(test, predict, materialBins));
  report.push('');
  report.push('The positions with a clear score (|score| >= 50), seen from the side ahead, by material:');
  report.push('');
  report.push('| Material, side ahead | Positions | Observed W / D / L | Predicted W / D / L |');
  report.push('|---|---|---|---|');
  // Seen from the side ahead, so that the shares do not cancel out.
  const ahead = test.filter((s) => Math.abs(s.score) >= 50).map((s) => (s.score >= 0 ? s : { ...s, score: -s.score, result: 1 - s.result, original: s }));
  const mirrored = (s) => {
    const p = predict(s);
    return s.original ? { win: p.loss, draw: p.draw, loss: p.win } : p;
  };
  report.push(calibration(ahead, mirrored, materialBins));
  report.push('');

  report.push('What the engine sends (win draw loss per mille) for some scores and materials:');
  report.push('');
  const scores = [0, 25, 50, 100, 150, 200, 300, 500];
  report.push(`| Material | ${scores.map((s) => `cp ${s}`).join(' | ')} |`);
  report.push(`|---|${scores.map(() => '---').join('|')}|`);
  for (const material of [78, 60, 40, 25, 12]) {
    const cells = scores.map((s) => {
      const p = perMille(chances(chosen.params, s, material));
      return `${p.win} ${p.draw} ${p.loss}`;
    });
    report.push(`| ${material} | ${cells.join(' | ')} |`);
  }
  // Where the chances round to a decided result at every material.
  let decided = 0;
  const decidedAt = (score) => [...Array(MAX_MATERIAL + 1).keys()].every((m) => perMille(chances(chosen.params, score, m)).win === 1000);
  while (!decidedAt(decided) && decided < 20000) decided += 10;
  report.push('');
  report.push(`From ${decided} cp up (and -${decided} cp down) the engine sends 1000 0 0 (0 0 1000) at every material.`);
  console.log(report.join('\n'));

  if (options.json) {
    const summary = {
      minMaterial: MIN_MATERIAL,
      maxMaterial: MAX_MATERIAL,
      centre: chosen.params.centre,
      width: chosen.params.width,
      games: gameCount,
      positions: samples.length,
      folds: options.folds,
      logLoss: Object.fromEntries(models.map((m) => [m.name, { fitted: m.inSample, heldOut: m.heldOut }])),
    };
    writeFileSync(options.json, `${JSON.stringify(summary, null, 2)}\n`);
  }
}

main();
