// The positions of a set of games that the model learns from: for every move
// the engine made with a centipawn score, that score (the mover's), the
// material on the board before the move, the ply and the game's result for
// the mover.
import { Chess } from 'chess.js';

import { readScore } from './pgn.js';

// Pawn units per piece, the usual 1-3-3-5-9; kings count nothing.
const PIECE_VALUES = { p: 1, n: 3, b: 3, r: 5, q: 9, k: 0 };

// The material of both sides together in pawn units (78 at the start).
export function materialOf(chess) {
  let total = 0;
  for (const row of chess.board()) for (const square of row) if (square) total += PIECE_VALUES[square.type];
  return total;
}

const RESULT_FOR_WHITE = { '1-0': 1, '0-1': 0, '1/2-1/2': 0.5 };

// Samples of the games: { game, score, material, ply, result } with result
// 1, 0.5 or 0 for the side that moved. engine(name) tells whether a player
// is the engine being modelled; only its moves count. game is the game's
// index in games. Games without a decided result ("*") give nothing; mate
// scores are skipped (they decide the answer without the model) and
// counted in the second return value.
export function samplesOf(games, engine) {
  const samples = [];
  let mates = 0;
  games.forEach((game, index) => {
    const white = RESULT_FOR_WHITE[game.tags.Result];
    if (white === undefined) return;
    const ours = { w: engine(game.tags.White || ''), b: engine(game.tags.Black || '') };
    if (!ours.w && !ours.b) return;
    const chess = new Chess(game.tags.FEN || undefined);
    const firstPly = (Number((game.tags.FEN || '').split(' ')[5]) || 1) * 2 - (chess.turn() === 'w' ? 2 : 1);
    game.moves.forEach((move, i) => {
      const mover = chess.turn();
      const score = readScore(move.comment);
      if (ours[mover] && score) {
        if (score.mate !== undefined) {
          mates += 1;
        } else {
          samples.push({
            game: index,
            score: score.cp,
            material: materialOf(chess),
            ply: firstPly + i,
            result: mover === 'w' ? white : 1 - white,
          });
        }
      }
      chess.move(move.san);
    });
  });
  return { samples, mates };
}
