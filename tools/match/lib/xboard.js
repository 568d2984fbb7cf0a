// An xboard (CECP) engine, spoken to directly: the engine is kept in force
// mode, is told the moves played since it last moved, its clocks, and then
// "go"; after its move it goes back into force mode. Positions are set with
// setboard, or in edit mode where the engine does not offer setboard (then
// the engine takes castling rights from where kings and rooks stand, and an
// en-passant square is lost).
import { performance } from 'node:perf_hooks';

import { Chess } from 'chess.js';

import { EngineProcess } from './process.js';

// The features of a "feature a=1 b="x y"" line.
export function parseFeatures(line, features = {}) {
  const re = /(\w+)=("([^"]*)"|\S+)/g;
  let m;
  while ((m = re.exec(line))) features[m[1]] = m[3] !== undefined ? m[3] : m[2];
  return features;
}

// "level MPS BASE INC": moves per period (0: all), base in minutes[:seconds],
// increment in seconds.
export function levelCommand(tc) {
  const total = Math.round(tc.base / 1000);
  const base = total % 60 ? `${Math.floor(total / 60)}:${String(total % 60).padStart(2, '0')}` : `${total / 60}`;
  return `level ${tc.moves} ${base} ${tc.increment / 1000}`;
}

// The edit-mode commands that set up fen's placement: "#" clears the board,
// pieces are "Pe4", "c" switches to black's pieces, "." leaves.
export function editCommands(fen) {
  const chess = new Chess(fen);
  const pieces = { w: [], b: [] };
  for (const row of chess.board())
    for (const sq of row) if (sq) pieces[sq.color].push(`${sq.type.toUpperCase()}${sq.square}`);
  return ['edit', '#', ...pieces.w, 'c', ...pieces.b, '.'];
}

// The score and depth of a thinking line "ply score time nodes pv".
function readThinking(line, info) {
  const m = /^\s*(\d+)\s+(-?\d+)\s+\d+\s+\d+/.exec(line);
  if (!m) return;
  info.depth = Number(m[1]);
  const score = Number(m[2]);
  if (Math.abs(score) >= 100000) info.score = { mate: Math.sign(score) * (Math.abs(score) - 100000) };
  else info.score = { cp: score };
}

export class XboardEngine {
  constructor({ command, options = [], label, debug, startTimeout = 60000 }) {
    this.command = command;
    this.options = options;
    this.label = label;
    this.debug = debug;
    this.startTimeout = startTimeout;
    this.name = null;
    this.warnings = [];
    this.features = {};
    this.pings = 0;
  }

  alive() {
    return this.process && !this.process.exited;
  }

  async start() {
    this.process = new EngineProcess(this.command, { label: this.label, debug: this.debug });
    this.process.onLine = (line) => {
      if (/^feature\s/.test(line)) {
        const added = parseFeatures(line);
        Object.assign(this.features, added);
        for (const key of Object.keys(added)) if (key !== 'option') this.process.send(`accepted ${key}`);
        if (added.myname) this.name = added.myname;
      }
      if (this.info) readThinking(line, this.info);
    };
    this.process.start();
    this.process.send('xboard');
    this.process.send('protover 2');
    const done = (l) => /^feature\s.*\bdone=1\b/.test(l);
    try {
      await this.process.waitFor(done, 2000, 'feature done=1');
    } catch (error) {
      // done=0 asks for time until done=1; an engine of the first protocol
      // version sends no features at all.
      if (error.kind !== 'timeout') throw error;
      if (this.features.done === '0') await this.process.waitFor(done, this.startTimeout, 'feature done=1');
    }
    for (const [name, value] of this.options) this.process.send(value === undefined ? `option ${name}` : `option ${name}=${value}`);
    await this.ready();
  }

  async ready() {
    if (this.features.ping !== '1') return;
    const n = ++this.pings;
    this.process.send(`ping ${n}`);
    await this.process.waitFor((l) => l.trim() === `pong ${n}`, this.startTimeout, `pong ${n}`);
  }

  async newGame() {
    this.setUp = null;
    this.known = 0;
    this.process.send('new');
    this.process.send('force');
    this.process.send('easy');
    this.process.send('post');
    await this.ready();
  }

  sendMove(move) {
    this.process.send(this.features.usermove === '1' ? `usermove ${move}` : move);
  }

  // The game's start position, and the limits that hold for all of it.
  prepare(fen, go) {
    if (this.features.setboard === '1') {
      this.process.send(`setboard ${fen}`);
    } else {
      // The trick of the protocol's own documentation: edit mode keeps the
      // side to move, so a first move hands it to black when black starts.
      if (fen.split(' ')[1] === 'b') this.sendMove('a2a3');
      for (const line of editCommands(fen)) this.process.send(line);
    }
    if (go.tc) this.process.send(levelCommand(go.tc));
    if (go.movetime) this.process.send(`st ${Math.max(1, Math.round(go.movetime / 1000))}`);
    if (go.depth) this.process.send(`sd ${go.depth}`);
    this.setUp = fen;
    this.known = 0;
  }

  async think({ fen, moves, go, timeout, colour }) {
    if (this.setUp !== fen) this.prepare(fen, go);
    for (; this.known < moves.length; this.known++) this.sendMove(moves[this.known]);
    if (go.tc) {
      const own = colour === 'w' ? go.clocks.w : go.clocks.b;
      const theirs = colour === 'w' ? go.clocks.b : go.clocks.w;
      this.process.send(`time ${Math.max(1, Math.round(own / 10))}`);
      this.process.send(`otim ${Math.max(1, Math.round(theirs / 10))}`);
    }
    this.info = {};
    const started = performance.now();
    this.process.send('go');
    const answer = (l) => /^move\s+\S+/.test(l) || /^resign\b/.test(l) || /^(Illegal move|Error)/.test(l);
    const { line, time } = await this.process.waitFor(answer, timeout, 'move');
    this.process.send('force');
    const elapsed = time - started;
    if (/^resign/.test(line)) return { resigns: true, move: null, elapsed, info: this.info };
    if (!/^move/.test(line)) return { move: null, refusal: line, elapsed, info: this.info };
    this.known = moves.length + 1;
    return { move: line.split(/\s+/)[1], elapsed, info: this.info, san: true };
  }

  gameOver(result, reason) {
    if (this.alive()) this.process.send(`result ${result} {${reason}}`);
  }

  kill() {
    this.process?.kill();
  }

  async quit() {
    await this.process?.quit('quit');
  }
}
