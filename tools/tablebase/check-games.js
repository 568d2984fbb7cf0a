#!/usr/bin/env node
// Compares the results of a match's games (its PGN) with the results the
// tables give for their start positions (the lines of won-positions.js):
// prints each game that missed it, how many reached it, and how the others
// ended (the Termination tags).
//   node tools/tablebase/check-games.js won.txt games.pgn
import { readFileSync } from 'node:fs';

const [positionsFile, pgnFile] = process.argv.slice(2);
const expected = new Map();
for (const line of readFileSync(positionsFile, 'utf8').split('\n')) {
  const [fen, result] = line.split(' ; ');
  if (result) expected.set(fen.trim(), result.trim());
}
let reached = 0, missed = 0;
const endings = new Map();
for (const game of readFileSync(pgnFile, 'utf8').split(/\n(?=\[Event )/)) {
  const fen = /\[FEN "([^"]*)"\]/.exec(game)?.[1];
  const result = /\[Result "([^"]*)"\]/.exec(game)?.[1];
  const termination = /\[Termination "([^"]*)"\]/.exec(game)?.[1] ?? 'normal';
  if (!fen || !expected.has(fen)) continue;
  if (result === expected.get(fen)) {
    reached++;
  } else {
    missed++;
    console.log(`missed: ${fen}: ${result} (${termination}), the tables say ${expected.get(fen)}`);
  }
  const key = `${result === expected.get(fen) ? 'reached' : 'missed'}: ${termination}`;
  endings.set(key, (endings.get(key) ?? 0) + 1);
}
console.log(`${reached} games reached the tables' result, ${missed} did not`);
for (const [key, n] of endings) console.log(`  ${key}: ${n}`);
