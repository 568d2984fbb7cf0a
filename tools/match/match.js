#!/usr/bin/env node
// Plays two chess engines against each other: UCI engines, or xboard engines
// spoken to directly. Every move is checked by chess.js and every game ends by
// the rules; the summary gives the score, an Elo estimate with its 95%
// interval, and the SPRT's state when one was asked for.
import { appendFileSync, writeFileSync } from 'node:fs';
import { basename, dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { playGame } from './lib/game.js';
import { readOpenings } from './lib/openings.js';
import { USAGE, parseOptions } from './lib/options.js';
import { gamePgn } from './lib/pgn.js';
import { killAllEngines } from './lib/process.js';
import { forfeit } from './lib/rules.js';
import { GAME_SCORES, PAIR_SCORES, estimate, pentanomial, sprtState } from './lib/stats.js';
import { lowerClock, timeControlTag } from './lib/timecontrol.js';
import { UciEngine } from './lib/uci.js';
import { XboardEngine } from './lib/xboard.js';

const here = dirname(fileURLToPath(import.meta.url));

function shuffled(list, seed) {
  let state = BigInt(seed) | 1n;
  const next = () => {
    state ^= (state << 13n) & 0xffffffffffffffffn;
    state ^= state >> 7n;
    state ^= (state << 17n) & 0xffffffffffffffffn;
    return state;
  };
  const out = [...list];
  for (let i = out.length - 1; i > 0; i--) {
    const j = Number(next() % BigInt(i + 1));
    [out[i], out[j]] = [out[j], out[i]];
  }
  return out;
}

export function formatElo(value) {
  if (value === Infinity) return '+inf';
  if (value === -Infinity) return '-inf';
  if (Number.isNaN(value)) return 'nan';
  return `${value >= 0 ? '+' : ''}${value.toFixed(1)}`;
}

// The tallies of the finished games, from engine 1's side.
class Tally {
  constructor() {
    this.games = new Map(); // index -> points of engine 1
    this.endings = new Map();
    this.byColour = { white: [0, 0, 0], black: [0, 0, 0] }; // W, L, D of engine 1
  }

  add(index, points, reason, engine1White) {
    this.games.set(index, points);
    const key = reason.replace(/\(.*\)/, '').replace(/\s+$/, '');
    this.endings.set(key, (this.endings.get(key) || 0) + 1);
    this.byColour[engine1White ? 'white' : 'black'][points === 1 ? 0 : points === 0 ? 1 : 2] += 1;
  }

  wld() {
    let w = 0, l = 0, d = 0;
    for (const p of this.games.values()) p === 1 ? w++ : p === 0 ? l++ : d++;
    return { w, l, d, n: w + l + d };
  }

  // Points per complete pair (games 2k and 2k + 1).
  pairs() {
    const points = [];
    for (const [i, p] of this.games)
      if (i % 2 === 0 && this.games.has(i + 1)) points.push(p + this.games.get(i + 1));
    return points;
  }

  estimate() {
    const { w, l, d, n } = this.wld();
    const pairs = this.pairs();
    if (n > 0 && pairs.length * 2 === n) return { model: 'pentanomial', ...estimate(pentanomial(pairs), PAIR_SCORES) };
    return { model: 'trinomial', ...estimate([l, d, w], GAME_SCORES) };
  }
}

function scoreLine(names, tally) {
  const { w, l, d, n } = tally.wld();
  const e = tally.estimate();
  const pm = Number.isFinite(e.plusMinus) ? e.plusMinus.toFixed(1) : 'inf';
  return `Score of ${names[0]} vs ${names[1]}: ${w} - ${l} - ${d}  [${(n ? (w + d / 2) / n : 0).toFixed(3)}]  Elo ${formatElo(e.elo)} +/- ${pm}  LOS ${(100 * (e.los || 0)).toFixed(1)}%  (${n} games)`;
}

function makeEngine(engine, n, o) {
  const Kind = engine.proto === 'xboard' ? XboardEngine : UciEngine;
  return new Kind({ command: engine.command, options: engine.options, label: `engine${n + 1}`, debug: o.debug, startTimeout: o.startTimeout });
}

async function main() {
  let o;
  try {
    o = parseOptions(process.argv.slice(2));
  } catch (error) {
    process.stderr.write(`match.js: ${error.message}\n`);
    process.exit(2);
  }
  if (o.help) {
    process.stdout.write(USAGE);
    return;
  }
  let openings;
  try {
    openings = readOpenings(o.openings || join(here, 'openings.epd'));
  } catch (error) {
    process.stderr.write(`match.js: openings: ${error.message}\n`);
    process.exit(2);
  }
  if (o.shuffle) {
    const seed = o.seed ?? Math.floor(Math.random() * 2 ** 31);
    process.stdout.write(`Openings shuffled with --seed ${seed}\n`);
    openings = shuffled(openings, seed);
  }
  const games = o.games ?? 2 * openings.length;

  // One pair of engine processes per slot, reused from game to game and
  // started afresh after a crash, a hang or a loss on time.
  const slots = Array.from({ length: Math.min(o.concurrency, games) }, () => o.engines.map((engine, n) => makeEngine(engine, n, o)));
  try {
    await Promise.all(slots[0].map((e) => e.start()));
  } catch (error) {
    process.stderr.write(`match.js: ${error.message}\n`);
    killAllEngines();
    process.exit(2);
  }
  for (const e of slots[0]) for (const w of e.warnings) process.stderr.write(`warning: ${w}\n`);
  const names = o.engines.map((engine, n) => engine.name || slots[0][n].name || basename(engine.command.split(' ')[0]));
  if (names[0] === names[1]) names.forEach((_, n) => (names[n] += ` #${n + 1}`));

  const tally = new Tally();
  // Each engine's least clock left over the games, with the game numbers.
  const lows = o.engines.map(() => ({ least: null, game: null, leastBefore: null, gameBefore: null }));
  const date = new Date().toISOString().slice(0, 10).replace(/-/g, '.');
  const event = o.event || `${names[0]} vs ${names[1]}`;
  if (o.pgn) writeFileSync(o.pgn, '');
  let next = 0;
  let stopping = false;
  let sprt = null;

  const summary = () => {
    const lines = [];
    const { white, black } = tally.byColour;
    lines.push(`${names[0]} as White: ${white[0]} - ${white[1]} - ${white[2]}, as Black: ${black[0]} - ${black[1]} - ${black[2]}`);
    lines.push(`Endings: ${[...tally.endings].map(([k, v]) => `${k} ${v}`).join(', ') || 'none'}`);
    const pairs = tally.pairs();
    const penta = pentanomial(pairs);
    lines.push(`Pentanomial (LL LD DD+WL WD WW) over ${pairs.length} pairs: ${penta.join(' ')}; interval from the ${tally.estimate().model} model`);
    if (o.sprt) {
      const s = sprtState(penta, PAIR_SCORES, o.sprt);
      const verdict = s.decision === 'H1' ? 'H1 accepted' : s.decision === 'H0' ? 'H0 accepted' : 'no decision yet';
      lines.push(`SPRT elo0=${o.sprt.elo0} elo1=${o.sprt.elo1} alpha=${o.sprt.alpha} beta=${o.sprt.beta}: LLR ${s.llr.toFixed(2)} (${s.lower.toFixed(2)}, ${s.upper.toFixed(2)}): ${verdict}`);
    }
    if (o.tc) {
      const ms = (v) => (v === null ? 'none' : `${Math.round(v)} ms`);
      const at = (v, game) => (v === null ? '' : ` (game ${game})`);
      const parts = lows.map((l, n) => `${names[n]} ${ms(l.least)}${at(l.least, l.game)}, before move ${o.clockBefore} ${ms(l.leastBefore)}${at(l.leastBefore, l.gameBefore)}`);
      lines.push(`Least clock left: ${parts.join('; ')}`);
    }
    lines.push(scoreLine(names, tally));
    return `${lines.join('\n')}\n`;
  };

  const interrupted = () => {
    killAllEngines();
    process.stdout.write(`\nInterrupted.\n${summary()}`);
    process.exit(130);
  };
  for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) process.on(signal, interrupted);

  async function ready(engine) {
    if (!engine.alive()) await engine.start();
    await engine.newGame();
  }

  async function worker(slot) {
    while (!stopping && next < games) {
      const index = next++;
      const opening = openings[Math.floor(index / 2) % openings.length];
      const engine1White = index % 2 === 0;
      const [e1, e2] = slot;
      const players = engine1White ? { w: e1, b: e2 } : { w: e2, b: e1 };
      const limits = engine1White ? { w: o.engines[0].limits, b: o.engines[1].limits } : { w: o.engines[1].limits, b: o.engines[0].limits };
      let record;
      for (const colour of ['w', 'b']) {
        if (record) break;
        try {
          await ready(players[colour]);
        } catch (error) {
          players[colour].kill();
          record = { ...forfeit(colour, `fails to start (${error.message})`), moves: [], fen: opening.fen };
        }
      }
      if (!record) {
        record = await playGame({
          fen: opening.fen,
          players,
          limits,
          settings: { tc: o.tc, margin: o.margin, moveTimeout: o.moveTimeout, maxPlies: o.maxPlies, clockBefore: o.clockBefore },
        });
      }
      for (const e of slot) e.gameOver(record.result, record.reason);
      if (record.lowClock) {
        const game = index + 1;
        const mine = (colour) => ({ ...record.lowClock[colour], game, gameBefore: game });
        lows[0] = lowerClock(lows[0], mine(engine1White ? 'w' : 'b'));
        lows[1] = lowerClock(lows[1], mine(engine1White ? 'b' : 'w'));
      }
      const white = engine1White ? names[0] : names[1];
      const black = engine1White ? names[1] : names[0];
      const points = record.result === '1/2-1/2' ? 0.5 : (record.result === '1-0') === engine1White ? 1 : 0;
      tally.add(index, points, record.reason, engine1White);
      process.stdout.write(`Finished game ${index + 1} (opening ${Math.floor(index / 2) % openings.length + 1}): ${white} vs ${black}: ${record.result} {${record.reason}} ${record.moves.length} plies\n`);
      if (o.pgn) {
        appendFileSync(o.pgn, `${gamePgn({
          event, date, round: index + 1, white, black, fen: record.fen, moves: record.moves,
          result: record.result, reason: record.reason, termination: record.termination,
          timeControl: o.tc ? timeControlTag(o.tc) : null, opening: opening.name,
        })}\n`);
      }
      const done = tally.games.size;
      if (done % o.report === 0 && done < games) process.stdout.write(`${scoreLine(names, tally)}\n`);
      if (o.sprt) {
        sprt = sprtState(pentanomial(tally.pairs()), PAIR_SCORES, o.sprt);
        if (sprt.decision && !stopping) {
          stopping = true;
          process.stdout.write(`SPRT: ${sprt.decision} accepted after ${done} games (LLR ${sprt.llr.toFixed(2)}); the games running are finished\n`);
        }
      }
    }
  }

  await Promise.all(slots.map((slot) => worker(slot)));
  process.stdout.write(summary());
  await Promise.all(slots.flat().map((e) => e.quit()));
  killAllEngines();
}

main().catch((error) => {
  process.stderr.write(`match.js: ${error.stack || error.message}\n`);
  killAllEngines();
  process.exit(1);
});
