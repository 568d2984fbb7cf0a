// Game review: every position of the main line searched to a fixed depth,
// one after the other (with a progress bar); the evaluation graph over the
// game; and each move marked ?!, ? or ?? by the winning chances it lost,
// with the engine's better move and a summary per side.
import { $, COLOUR_NAME, page, say } from "./page.js";
import { analysis, stopAll, select } from "./analysis.js";
import { sanLine, whiteView } from "#shared/position.js";
import { gameEnd } from "./game.js";
import { rules } from "./tree.js";
import { drawGraph, formatScore } from "./charts.js";
import { judgeMove, markName } from "./accuracy.js";

const review = {
  running: false,
  depth: 8,
  nodes: [], // the positions of the pass: the root and the main line
  next: 0,
  ticket: null,
};

analysis.busy = () => review.running;
analysis.onChange = () => redrawGraph();

export function reviewRunning() {
  return review.running;
}

export function renderReviewButtons() {
  $("graph-run").textContent = review.running ? "Cancel" : "Review the game";
}

export function runReview() {
  if (review.running) {
    cancelReview();
    return;
  }
  stopAll();
  review.running = true;
  review.depth = Number($("graph-depth").value);
  review.nodes = [analysis.tree.root, ...analysis.tree.mainline()];
  review.next = 0;
  $("review").textContent = "";
  renderReviewButtons();
  reviewNext();
}

function reviewNext() {
  const tree = analysis.tree;
  while (review.running && review.next < review.nodes.length) {
    const node = review.nodes[review.next];
    const chess = tree.chessAt(node);
    const over = gameEnd(chess);
    if (over) {
      node.eval = over.kind === "checkmate" ? { mate: 0, winner: over.winner } : { cp: 0 };
      node.best = null;
      node.evalDepth = Infinity;
      review.next++;
      continue;
    }
    if (node.eval && node.evalDepth >= review.depth && node.best !== undefined) {
      review.next++;
      continue;
    }
    const turn = chess.turn();
    let last = null;
    review.ticket = page.conn.request(
      { type: "search", ...rules(tree), fen: tree.startFen, moves: tree.movesTo(node), limit: { depth: review.depth } },
      {
        info: (m) => {
          if ((m.multipv ?? 1) === 1) last = m;
        },
        bestmove: (m) => {
          review.ticket = null;
          if (!review.running || tree !== analysis.tree) return;
          if (!m.stopped && last) {
            node.eval = whiteView(last.score, turn);
            node.evalDepth = last.depth;
            node.best = m.move;
            review.next++;
            redrawGraph();
          }
          reviewNext();
        },
        error: (m) => {
          review.ticket = null;
          say("analyse-message", m.message, true);
          cancelReview();
        },
        superseded: () => {
          review.ticket = null;
          if (review.running) reviewNext();
        },
      });
    updateProgress();
    return;
  }
  if (!review.running) return;
  review.running = false;
  updateProgress();
  markMoves();
  redrawGraph();
  renderReviewButtons();
  page.render();
  page.save();
}

export function cancelReview() {
  if (!review.running) return;
  review.running = false;
  if (review.ticket) {
    review.ticket.cancel();
    review.ticket = null;
    page.conn.send({ type: "stop" });
  }
  updateProgress();
  renderReviewButtons();
}

function updateProgress() {
  const bar = $("graph-progress");
  bar.max = Math.max(1, review.nodes.length);
  bar.value = review.running ? review.next : 0;
}

// Marks every move of the main line whose positions both have a score, and
// writes the summary.
export function markMoves() {
  const tree = analysis.tree;
  const sides = { w: { moves: 0, cpLoss: 0, "?!": 0, "?": 0, "??": 0 }, b: { moves: 0, cpLoss: 0, "?!": 0, "?": 0, "??": 0 } };
  const found = [];
  for (const node of tree.mainline()) {
    const before = node.parent.eval;
    const after = node.eval;
    node.mark = null;
    node.markNote = null;
    if (!before || !after) continue;
    const mover = tree.numberOf(node).white ? "w" : "b";
    const judged = judgeMove(before, after, mover, { played: node.uci, best: node.parent.best });
    const side = sides[mover];
    side.moves++;
    side.cpLoss += judged.cpLoss;
    if (!judged.mark) continue;
    side[judged.mark]++;
    node.mark = judged.mark;
    const better = node.parent.best ? sanLine(node.parent.fen, [node.parent.best], tree.chess960)[0] : null;
    node.markNote = `${markName(judged.mark)}: ${formatScore(before)} to ${formatScore(after)}` +
      (better ? `; better was ${better}` : "");
    node.better = better;
    found.push(node);
  }
  drawSummary(sides, found);
}

function drawSummary(sides, found) {
  const box = $("review");
  box.textContent = "";
  const table = document.createElement("table");
  table.className = "review-summary";
  table.innerHTML = "<thead><tr><th></th><th>Average loss</th><th title=\"inaccuracies\">?!</th>" +
    "<th title=\"mistakes\">?</th><th title=\"blunders\">??</th></tr></thead>";
  const body = document.createElement("tbody");
  for (const colour of ["w", "b"]) {
    const s = sides[colour];
    const tr = document.createElement("tr");
    tr.dataset.side = colour;
    const avg = s.moves ? (s.cpLoss / s.moves / 100).toFixed(2) : "-";
    for (const cell of [COLOUR_NAME[colour], `${avg} pawns`, s["?!"], s["?"], s["??"]]) {
      const td = document.createElement("td");
      td.textContent = String(cell);
      tr.appendChild(td);
    }
    body.appendChild(tr);
  }
  table.appendChild(body);
  box.appendChild(table);
  const list = document.createElement("ul");
  list.className = "review-moves";
  for (const node of found) {
    const li = document.createElement("li");
    const { number, white } = analysis.tree.numberOf(node);
    li.dataset.ply = String(node.ply);
    li.textContent = `${number}${white ? "." : "..."} ${node.san}${node.mark} ` +
      `(${formatScore(node.parent.eval)} to ${formatScore(node.eval)})` + (node.better ? `, better ${node.better}` : "");
    li.addEventListener("click", () => select(node));
    list.appendChild(li);
  }
  box.appendChild(list);
}

export function redrawGraph() {
  const nodes = [analysis.tree.root, ...analysis.tree.mainline()];
  const points = nodes.map((n) => n.eval ?? null);
  if (!points.some(Boolean)) {
    $("graph").textContent = "";
    return;
  }
  const marks = nodes.map((n) => n.mark ?? null);
  drawGraph($("graph"), points, nodes.indexOf(analysis.node), (i) => select(nodes[i]), marks);
}

// After a reload: the summary again from the stored scores.
export function restoreReview() {
  if ([analysis.tree.root, ...analysis.tree.mainline()].some((n) => n.eval)) markMoves();
  redrawGraph();
}
