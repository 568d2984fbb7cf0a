#!/usr/bin/env node
// Positions of four pieces that the Syzygy tables call won, for whole games
// that check the engine converts them: random legal placements of the
// four-piece materials, and the longest wins of the tables' stats/ files,
// each kept only when the engine (with the tables loaded) shows the side to
// move winning or losing by the tables.
//   node tools/tablebase/won-positions.js ENGINE SYZYGY_DIR COUNT SEED > won.fen
// Each line is a FEN and, after " ; ", the result the tables give (1-0 or
// 0-1); check-games.js compares a match's PGN against it.
import { spawn } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';
import { createInterface } from 'node:readline';
import { Chess } from '../match/node_modules/chess.js/dist/esm/chess.js';

const [engine, syzygy, countText, seedText] = process.argv.slice(2);
if (!engine || !syzygy) {
  console.error('usage: won-positions.js ENGINE SYZYGY_DIR [COUNT] [SEED]');
  process.exit(2);
}
const count = Number(countText ?? 200);
let state = BigInt(seedText ?? 25);

// splitmix64, so that a seed gives the same positions everywhere.
function random(n) {
  state = (state + 0x9e3779b97f4a7c15n) & 0xffffffffffffffffn;
  let z = state;
  z = ((z ^ (z >> 30n)) * 0xbf58476d1ce4e5b9n) & 0xffffffffffffffffn;
  z = ((z ^ (z >> 27n)) * 0x94d049bb133111ebn) & 0xffffffffffffffffn;
  return Number((z ^ (z >> 31n)) % BigInt(n));
}

// The four-piece materials, white's pieces first (the stronger side is
// chosen at random below).
const MATERIALS = ['KQvKR', 'KQvKB', 'KQvKN', 'KQvKP', 'KRvKB', 'KRvKN', 'KRvKP', 'KQQvK', 'KQRvK', 'KRRvK',
  'KQBvK', 'KQNvK', 'KRBvK', 'KRNvK', 'KBBvK', 'KBNvK', 'KQPvK', 'KRPvK', 'KBPvK', 'KNPvK', 'KPPvK', 'KPvKP',
  'KQvKQ', 'KRvKR', 'KBvKP', 'KNvKP'];

function placement(material) {
  const [strong, weak] = material.split('v');
  const whiteStrong = random(2) === 0;
  const sides = whiteStrong ? [strong, weak] : [weak, strong];
  const board = Array(64).fill('');
  for (let colour = 0; colour < 2; colour++) {
    for (const piece of sides[colour]) {
      let square;
      do square = random(64);
      while (board[square] || (piece === 'P' && (square < 8 || square >= 56)));
      board[square] = colour === 0 ? piece : piece.toLowerCase();
    }
  }
  const ranks = [];
  for (let rank = 7; rank >= 0; rank--) {
    let text = '', gap = 0;
    for (let file = 0; file < 8; file++) {
      const piece = board[rank * 8 + file];
      if (!piece) { gap++; continue; }
      if (gap) text += gap;
      gap = 0;
      text += piece;
    }
    ranks.push(text + (gap ? gap : ''));
  }
  return `${ranks.join('/')} ${random(2) ? 'w' : 'b'} - - 0 1`;
}

// Legal: both kings apart, the side not to move not in check, the game not over.
function legal(fen) {
  try {
    const game = new Chess(fen);
    const other = fen.replace(/ [wb] /, (m) => (m === ' w ' ? ' b ' : ' w '));
    if (new Chess(other, { skipValidation: true }).inCheck()) return false;
    return !game.isGameOver();
  } catch {
    return false;
  }
}

function longestWins() {
  const fens = [];
  for (const file of readdirSync(`${syzygy}/stats`)) {
    for (const line of readFileSync(`${syzygy}/stats/${file}`, 'utf8').split('\n')) {
      const match = /^Longest win for (white|black): \d+ ply; (.*)$/.exec(line);
      if (!match) continue;
      const fen = `${match[2].trim()} 0 1`;
      const pieces = fen.split(' ')[0].replace(/[^a-zA-Z]/g, '').length;
      if (pieces === 4 && legal(fen)) fens.push(fen);
    }
  }
  return fens;
}

// The engine's verdict at depth 1: "1-0", "0-1", or null for a draw.
const child = spawn(engine, [], { stdio: ['pipe', 'pipe', 'inherit'] });
const lines = createInterface({ input: child.stdout });
const waiting = [];
lines.on('line', (line) => waiting.length && waiting[0](line));
function ask(fen) {
  return new Promise((resolve) => {
    let score = null;
    waiting.push((line) => {
      const m = / score cp (-?\d+) /.exec(line);
      if (m) score = Number(m[1]);
      if (line.startsWith('bestmove')) {
        waiting.shift();
        const whiteToMove = fen.split(' ')[1] === 'w';
        if (Math.abs(score) !== 15870) resolve(null);
        else resolve((score > 0) === whiteToMove ? '1-0' : '0-1');
      }
    });
    child.stdin.write(`position fen ${fen}\ngo depth 1\n`);
  });
}

child.stdin.write(`setoption name SyzygyPath value ${syzygy}\n`);
const chosen = [];
for (const fen of longestWins()) {
  const result = await ask(fen);
  if (result) chosen.push(`${fen} ; ${result}`);
}
while (chosen.length < count) {
  const fen = placement(MATERIALS[random(MATERIALS.length)]);
  if (!legal(fen)) continue;
  const result = await ask(fen);
  if (result) chosen.push(`${fen} ; ${result}`);
}
child.stdin.end();
console.log(chosen.slice(0, count).join('\n'));
