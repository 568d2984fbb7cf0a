// Start positions from a file of FEN or EPD lines, one a line; blank lines
// and lines starting with "#" are skipped.
import { readFileSync } from 'node:fs';

import { Chess } from 'chess.js';

// One line as a FEN and a name: a FEN has six fields; an EPD record has
// four, then operations ("c0" or "id" names it), and gets a clock of 0 1.
export function parseOpeningLine(line) {
  const fields = line.trim().split(/\s+/);
  let fen;
  let name = null;
  if (fields.length >= 6 && /^\d+$/.test(fields[4]) && /^\d+$/.test(fields[5])) {
    fen = fields.slice(0, 6).join(' ');
  } else {
    fen = `${fields.slice(0, 4).join(' ')} 0 1`;
    const ops = fields.slice(4).join(' ');
    const named = /\b(?:c0|id)\s+"([^"]*)"/.exec(ops);
    if (named) name = named[1];
  }
  const chess = new Chess(fen); // throws on a FEN chess.js refuses
  if (chess.isGameOver()) throw new Error('the position is already over');
  return { fen: chess.fen(), name };
}

export function readOpenings(path) {
  const openings = [];
  readFileSync(path, 'utf8')
    .split('\n')
    .forEach((line, i) => {
      if (!line.trim() || line.trim().startsWith('#')) return;
      try {
        openings.push(parseOpeningLine(line));
      } catch (error) {
        throw new Error(`${path}:${i + 1}: ${error.message}`);
      }
    });
  if (openings.length === 0) throw new Error(`${path}: no positions`);
  return openings;
}
