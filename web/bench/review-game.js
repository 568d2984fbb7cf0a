// A whole game reviewed in Node as the board reviews it: the pass by a fixed
// node count, then the candidates' two positions searched deeper. Used by
// the measurements (bench/review.js) and the tests.
import { gameEnd } from "../public/js/game.js";
import { whiteView, checkFen, setUp } from "#shared/position.js";
import { candidates, positionsToConfirm, confirmedMarks, judgePly } from "#shared/marks.js";
import { runReview } from "../lib/review-pool.js";

function search(engine, fen, moves, plies, nodes, workers, chess960) {
  return new Promise((resolve, reject) => {
    const positions = plies.map((ply) => {
      const set = setUp(fen, moves.slice(0, ply), chess960);
      return { ply, fen: checkFen(fen, chess960).fen, moves: moves.slice(0, ply), chess: set.chess, chess960 };
    });
    const results = new Map();
    runReview(engine, positions, nodes, {
      workers,
      onResult: (r) => results.set(r.ply, r),
      onEnd: (error) => (error ? reject(new Error(error)) : resolve(results)),
    });
  });
}

// One game (a GameTree) reviewed: the pass, then the candidates' positions
// again (without `confirm`, the pass's own marks).
export async function reviewGame(tree, { engine, nodes, confirm, workers, reuse = null }) {
  const nodesList = [tree.root, ...tree.mainline()];
  const moves = nodesList.slice(1).map((n) => n.uci);
  const scores = [];
  const best = [];
  const toSearch = [];
  nodesList.forEach((node, i) => {
    const over = gameEnd(tree.chessAt(node));
    if (over) {
      scores[i] = over.kind === "checkmate" ? { mate: 0, winner: over.winner } : { cp: 0 };
      best[i] = null;
    } else toSearch.push(i);
  });
  const turnAt = (i) => tree.chessAt(nodesList[i]).turn();
  const started = Date.now();
  // A pass measured before may be given (`reuse`: its scores and best moves).
  const pass = reuse ? new Map() : await search(engine, tree.startFen, moves, toSearch, nodes, workers, tree.chess960);
  const depth = [];
  for (const [ply, r] of pass) {
    scores[ply] = whiteView(r.score, turnAt(ply));
    best[ply] = r.best;
    depth[ply] = r.depth;
  }
  if (reuse) {
    for (const ply of toSearch) {
      scores[ply] = reuse.scores[ply];
      best[ply] = reuse.best[ply];
      depth[ply] = reuse.depth[ply];
    }
  }
  const whiteFirst = tree.startFen.split(" ")[1] === "w";
  const game = { scores, best, moves, whiteFirst };
  const cands = candidates(game);
  if (!confirm) {
    return { seconds: (Date.now() - started) / 1000, plies: moves.length, scores, best, depth, candidates: cands,
      marks: Object.fromEntries(cands.map((p) => [p, judgePly(game, p).mark])), whiteFirst };
  }
  const again = positionsToConfirm(cands).filter((p) => toSearch.includes(p));
  const deepScores = scores.slice();
  const deepBest = best.slice();
  const deepDepth = [];
  const deep = await search(engine, tree.startFen, moves, again, confirm, workers, tree.chess960);
  for (const [ply, r] of deep) {
    deepScores[ply] = whiteView(r.score, turnAt(ply));
    deepBest[ply] = r.best;
    deepDepth[ply] = r.depth;
  }
  const marks = confirmedMarks(game, cands, { scores: deepScores, best: deepBest });
  return { seconds: (Date.now() - started) / 1000, plies: moves.length, scores, best, depth, candidates: cands,
    marks: Object.fromEntries(Object.entries(marks).map(([p, j]) => [p, j.mark])), deepDepth };
}

