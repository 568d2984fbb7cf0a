#!/usr/bin/env node
// Fits the engine's win/draw/loss model (lib/model.js) to the scores and
// results of its games and reports how well it predicts games it did not
// see. Usage:
//   node tools/wdl/fit.js [--engine PREFIX] [--holdout K] [--json FILE] GAMES.pgn...
import { readFileSync, writeFileSync } from 'node:fs';
import { basename } from 'node:path';

import { readGames } from './lib/pgn.js';
import { samplesOf } from './lib/samples.js';
import { baseRates, chances, fit, logLoss, MAX_MATERIAL, MIN_MATERIAL, perMille } from './lib/model.js';

const USAGE = `Usage: node tools/wdl/fit.js [options] GAMES.pgn...
  --engine PREFIX   players whose name starts with PREFIX are the engine (default Tobrenne)
  --holdout K       every K-th pair of games (a pair: the two games of one opening) is held out (default 5)
  --degree N        degree of the centre's and width's polynomials in the material (default 3)
  --json FILE       the fitted parameters and figures as JSON`;

function parseArguments(argv) {
  const options = { engine: 'Tobrenne', holdout: 5, degree: 3, json: null, files: [] };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    const value = () => {
      if (i + 1 >= argv.length) throw new Error(`${a} needs a value`);
      return argv[++i];
    };
    if (a === '--help' || a === '-h') options.help = true;
    else if (a === '--engine') options.engine = value();
    else if (a === '--holdout') options.holdout = Number(value());
    else if (a === '--degree') options.degree = Number(value());
    else if (a === '--json') options.json = value();
    else if (a.startsWith('--')) throw new Error(`unknown option ${a}`);
    else options.files.push(a);
  }
  if (!Number.isInteger(options.holdout) || options.holdout < 2) throw new Error('--holdout must be 2 or more');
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
  const train = [];
  const test = [];
  const fileRows = [];
  let trainGames = 0;
  let testGames = 0;
  let mates = 0;
  for (const file of options.files) {
    const games = readGames(readFileSync(file, 'utf8'));
    const { samples, mates: fileMates } = samplesOf(games, isEngine);
    mates += fileMates;
    const heldOut = (index) => Math.floor(index / 2) % options.holdout === options.holdout - 1;
    for (const s of samples) (heldOut(s.game) ? test : train).push(s);
    games.forEach((_, i) => (heldOut(i) ? testGames++ : trainGames++));
    const results = { '1-0': 0, '0-1': 0, '1/2-1/2': 0 };
    for (const g of games) if (g.tags.Result in results) results[g.tags.Result] += 1;
    const opponents = [...new Set(games.flatMap((g) => [g.tags.White, g.tags.Black]).filter((n) => n && !isEngine(n)))];
    fileRows.push(
      `| ${basename(file)} | ${opponents.join(', ') || 'self-play'} | ${games.length} | ${samples.length} | ${outcomeShares(samples)} |`,
    );
  }

  const report = [];
  report.push('| File | Opponent | Games | Positions | Win / draw / loss of the mover |');
  report.push('|---|---|---|---|---|');
  report.push(...fileRows);
  report.push('');
  report.push(
    `Fit on ${train.length} positions of ${trainGames} games, held out: ${test.length} positions of ${testGames} games ` +
      `(every ${options.holdout}th pair of games). ${mates} moves with a mate score left out.`,
  );
  report.push('');

  const base = baseRates(train);
  const models = [
    { name: 'base rates (the same chances everywhere)', predict: () => base, parameters: 2 },
  ];
  const fits = {};
  for (const degree of [...new Set([0, 1, options.degree])].sort()) {
    const result = fit(train, degree);
    fits[degree] = result;
    models.push({
      name: degree === 0 ? 'score alone (constant centre and width)' : `score and material, degree ${degree}`,
      predict: (s) => chances(result.params, s.score, s.material),
      parameters: 2 * (degree + 1),
    });
  }
  report.push('| Model | Parameters | Log-loss, fit (nats/position) | Log-loss, held out |');
  report.push('|---|---|---|---|');
  for (const m of models)
    report.push(`| ${m.name} | ${m.parameters} | ${logLoss(m.predict, train).toFixed(4)} | ${logLoss(m.predict, test).toFixed(4)} |`);
  report.push('');

  const chosen = fits[options.degree];
  const predict = (s) => chances(chosen.params, s.score, s.material);
  const round = (x) => Number(x.toFixed(3));
  report.push(`Chosen: degree ${options.degree}, ${chosen.iterations} Newton steps.`);
  report.push(`centre(t) coefficients (cp): ${chosen.params.centre.map(round).join(', ')}`);
  report.push(`width(t) coefficients (cp): ${chosen.params.width.map(round).join(', ')}`);
  report.push(`t = clamp(material, ${MIN_MATERIAL}, ${MAX_MATERIAL}) / ${MAX_MATERIAL}`);
  report.push('');

  const edges = [-Infinity, -400, -200, -100, -50, -15, 15, 50, 100, 200, 400, Infinity];
  const scoreBins = edges.slice(0, -1).map((lo, i) => {
    const hi = edges[i + 1];
    const name = lo === -Infinity ? `below ${hi}` : hi === Infinity ? `${lo} and above` : `${lo} to ${hi}`;
    return { name, test: (s) => s.score >= lo && s.score < hi };
  });
  report.push('Held-out positions by score (cp, the mover\'s):');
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
  report.push('Held-out positions by material (pawn units on the board, both sides):');
  report.push('');
  report.push('| Material | Positions | Observed W / D / L | Predicted W / D / L |');
  report.push('|---|---|---|---|');
  report.push(calibration(test, predict, materialBins));
  report.push('');
  report.push('Held-out positions with a clear score (|score| >= 50) by material:');
  report.push('');
  report.push('| Material, side ahead | Positions | Observed W / D / L | Predicted W / D / L |');
  report.push('|---|---|---|---|');
  // Seen from the side ahead, so that the shares do not cancel out.
  const ahead = test.filter((s) => Math.abs(s.score) >= 50).map((s) => (s.score >= 0 ? s : { ...s, score: -s.score, result: 1 - s.result }));
  report.push(calibration(ahead, predict, materialBins));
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
  console.log(report.join('\n'));

  if (options.json) {
    writeFileSync(
      options.json,
      `${JSON.stringify(
        {
          degree: options.degree,
          minMaterial: MIN_MATERIAL,
          maxMaterial: MAX_MATERIAL,
          centre: chosen.params.centre,
          width: chosen.params.width,
          train: { games: trainGames, positions: train.length },
          heldOut: { games: testGames, positions: test.length },
          logLoss: Object.fromEntries(models.map((m) => [m.name, { fit: logLoss(m.predict, train), heldOut: logLoss(m.predict, test) }])),
        },
        null,
        2,
      )}\n`,
    );
  }
}

main();
