// A UCI engine: the handshake, options, and one search per move.
import { performance } from 'node:perf_hooks';

import { EngineProcess } from './process.js';

// The score and depth of the latest info line, for the PGN comment.
export function readInfo(line, info) {
  const depth = /\bdepth (\d+)/.exec(line);
  const cp = /\bscore cp (-?\d+)/.exec(line);
  const mate = /\bscore mate (-?\d+)/.exec(line);
  if (depth) info.depth = Number(depth[1]);
  if (cp) info.score = { cp: Number(cp[1]) };
  if (mate) info.score = { mate: Number(mate[1]) };
}

// The go command for one move. clocks in ms; tc null without a clock.
export function goCommand({ clocks, tc, movesToGo, movetime, depth, nodes }) {
  const words = ['go'];
  if (tc) {
    words.push('wtime', Math.max(1, Math.round(clocks.w)), 'btime', Math.max(1, Math.round(clocks.b)));
    words.push('winc', tc.increment, 'binc', tc.increment);
    if (tc.moves) words.push('movestogo', movesToGo);
  }
  if (movetime) words.push('movetime', movetime);
  if (depth) words.push('depth', depth);
  if (nodes) words.push('nodes', nodes);
  if (words.length === 1) words.push('infinite');
  return words.join(' ');
}

export class UciEngine {
  constructor({ command, options = [], label, debug, startTimeout = 60000 }) {
    this.command = command;
    this.options = options;
    this.label = label;
    this.debug = debug;
    this.startTimeout = startTimeout;
    this.name = null;
    this.warnings = [];
  }

  alive() {
    return this.process && !this.process.exited;
  }

  async start() {
    this.process = new EngineProcess(this.command, { label: this.label, debug: this.debug });
    const declared = new Set();
    this.process.onLine = (line) => {
      const id = /^id name (.+)$/.exec(line);
      if (id) this.name = id[1].trim();
      const option = /^option name (.+?) type /.exec(line);
      if (option) declared.add(option[1]);
      if (this.info) readInfo(line, this.info);
    };
    this.process.start();
    this.process.send('uci');
    await this.process.waitFor((l) => l.trim() === 'uciok', this.startTimeout, 'uciok');
    const set = new Set();
    for (const [name, value] of this.options) {
      if (!declared.has(name)) this.warnings.push(`${this.label} declares no option "${name}"; sent anyway`);
      this.process.send(value === undefined ? `setoption name ${name}` : `setoption name ${name} value ${value}`);
      set.add(name);
    }
    // The runner never ponders.
    if (declared.has('Ponder') && !set.has('Ponder')) this.process.send('setoption name Ponder value false');
    await this.ready();
  }

  async ready() {
    this.process.send('isready');
    await this.process.waitFor((l) => l.trim() === 'readyok', this.startTimeout, 'readyok');
  }

  async newGame() {
    this.process.send('ucinewgame');
    await this.ready();
  }

  // One move: the position as the start FEN and the moves since, the search
  // limits, and how long to wait for bestmove. Returns the move's text (null
  // for none), the time from writing go to reading bestmove, and the last
  // info's score and depth.
  async think({ fen, moves, go, timeout }) {
    this.info = {};
    this.process.send(moves.length ? `position fen ${fen} moves ${moves.join(' ')}` : `position fen ${fen}`);
    const command = goCommand(go);
    const started = performance.now();
    this.process.send(command);
    const { line, time } = await this.process.waitFor((l) => /^bestmove(\s|$)/.test(l), timeout, 'bestmove');
    const text = line.split(/\s+/)[1];
    const move = !text || text === '(none)' || text === '0000' ? null : text;
    return { move, elapsed: time - started, info: this.info };
  }

  gameOver() {}

  kill() {
    this.process?.kill();
  }

  async quit() {
    await this.process?.quit('quit');
  }
}
