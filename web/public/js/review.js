// Game review: every position of the main line searched by a fixed node
// count from a cleared hash, on several engine processes at once (the
// server's review pool), so the same game always gets the same marks; each
// move that looks bad searched again ten times deeper, both its positions,
// and marked ?!, ? or ?? only as the deeper search judges it; the evaluation
// graph over the game; a summary per side with its accuracy.
import { $, COLOUR_NAME, page, say } from "./page.js";
import { analysis, stopAll, select } from "./analysis.js";
import { sanLine, whiteView } from "#shared/position.js";
import { gameEnd } from "./game.js";
import { rules } from "./tree.js";
import { drawGraph, formatScore } from "./charts.js";
import { gameAccuracy, markName } from "#shared/accuracy.js";
import { openingOf, openingText } from "./openings.js";
import { candidates, positionsToConfirm, confirmedMarks, judgePly, CONFIRM_FACTOR } from "#shared/marks.js";

const review = {
  running: false,
  nodes: 0, // the pass's nodes per position
  list: [], // the positions of the pass: the root and the main line
  ticket: null,
  done: 0,
  total: 0,
};

analysis.busy = () => review.running;
analysis.onChange = () => redrawGraph();

export function reviewShown() {
  return !review.running && !!document.querySelector("#review table");
}

export function reviewRunning() {
  return review.running;
}

export function renderReviewButtons() {
  $("graph-run").textContent = review.running ? "Cancel" : "Review the game";
}

const turnOf = (node) => node.fen.split(" ")[1];

export function runReview() {
  if (review.running) {
    cancelReview();
    return;
  }
  stopAll();
  review.running = true;
  review.nodes = Number($("review-nodes").value);
  review.list = [analysis.tree.root, ...analysis.tree.mainline()];
  $("review").textContent = "";
  renderReviewButtons();
  const tree = analysis.tree;
  const todo = [];
  review.list.forEach((node, ply) => {
    const over = gameEnd(tree.chessAt(node));
    if (over) {
      node.eval = over.kind === "checkmate" ? { mate: 0, winner: over.winner } : { cp: 0 };
      node.best = null;
      node.evalNodes = Infinity;
      node.deep = { eval: node.eval, best: null, nodes: Infinity, depth: 0 };
    } else if (!(node.eval && node.evalNodes === review.nodes && node.best !== undefined)) {
      todo.push(ply);
    }
  });
  search(todo, review.nodes, (node, r) => {
    node.eval = whiteView(r.score, turnOf(node));
    node.evalDepth = r.depth;
    node.evalNodes = review.nodes;
    node.best = r.best;
    node.deep = null;
  }, () => confirm());
}

// The pass's candidates, searched again deeper where not done yet.
function confirm() {
  const deepNodes = review.nodes * CONFIRM_FACTOR;
  const plies = positionsToConfirm(candidates(gameOf(review.list)))
    .filter((p) => !(review.list[p].deep && review.list[p].deep.nodes >= deepNodes));
  search(plies, deepNodes, (node, r) => {
    node.deep = { eval: whiteView(r.score, turnOf(node)), best: r.best, depth: r.depth, nodes: deepNodes };
  }, () => finish());
}

// Searches the positions at `plies` of the main line; onResult(node, result)
// for each, then next() once all are in.
function search(plies, nodes, onResult, next) {
  const tree = analysis.tree;
  review.done = 0;
  review.total = plies.length;
  updateProgress();
  if (!plies.length) {
    next();
    return;
  }
  const list = review.list;
  review.ticket = page.conn.request(
    { type: "review", ...rules(tree), fen: tree.startFen, moves: tree.movesTo(list.at(-1)), plies, nodes },
    {
      review: (r) => {
        if (!review.running || tree !== analysis.tree) return;
        onResult(list[r.ply], r);
        review.done++;
        updateProgress();
        redrawGraph();
      },
      "review-done": () => {
        review.ticket = null;
        if (review.running && tree === analysis.tree) next();
      },
      error: (m) => {
        review.ticket = null;
        say("analyse-message", m.message, true);
        cancelReview();
      },
      superseded: () => {
        review.ticket = null;
        cancelReview();
      },
    });
}

function finish() {
  review.running = false;
  updateProgress();
  markMoves();
  redrawGraph();
  renderReviewButtons();
  page.render();
  page.save();
}

// The main line as marks.js reads it: the pass's scores, or the deeper ones.
function gameOf(list, deep = false) {
  const pick = (n) => (deep ? n.deep : n.eval ? { eval: n.eval, best: n.best } : null);
  return {
    scores: list.map((n) => pick(n)?.eval ?? null),
    best: list.map((n) => pick(n)?.best ?? null),
    moves: list.slice(1).map((n) => n.uci),
    whiteFirst: turnOf(list[0]) === "w",
  };
}

export function cancelReview() {
  if (!review.running) return;
  review.running = false;
  if (review.ticket) {
    review.ticket.cancel();
    review.ticket = null;
    page.conn.send({ type: "cancel-review" });
  }
  updateProgress();
  renderReviewButtons();
}

function updateProgress() {
  const bar = $("graph-progress");
  bar.max = Math.max(1, review.total);
  bar.value = review.running ? review.done : 0;
}

const thousands = (n) => n.toLocaleString("en");

// Marks the moves of the main line: a move the pass marked and the deeper
// searches of its two positions still mark. Writes the summary.
export function markMoves() {
  const tree = analysis.tree;
  const list = [tree.root, ...tree.mainline()];
  // Only the last position can end the game; its score needs no search.
  const last = list.at(-1);
  const over = gameEnd(tree.chessAt(last));
  if (over) {
    last.eval = over.kind === "checkmate" ? { mate: 0, winner: over.winner } : { cp: 0 };
    last.deep = { eval: last.eval, best: null, nodes: Infinity, depth: 0 };
  }
  const game = gameOf(list);
  const deep = gameOf(list, true);
  const cands = candidates(game);
  const marks = confirmedMarks(game, cands.filter((p) => list[p - 1].deep && list[p].deep), deep);
  const sides = { w: { "?!": 0, "?": 0, "??": 0 }, b: { "?!": 0, "?": 0, "??": 0 } };
  const found = [];
  list.forEach((node, ply) => {
    node.mark = null;
    node.markNote = null;
    node.better = null;
    const judged = marks[ply];
    if (!judged) return;
    const mover = (ply % 2 === 1) === game.whiteFirst ? "w" : "b";
    sides[mover][judged.mark]++;
    node.mark = judged.mark;
    const before = list[ply - 1];
    const better = before.deep.best ? sanLine(before.fen, [before.deep.best], tree.chess960)[0] : null;
    const depth = Math.max(before.deep.depth, node.deep.depth);
    node.markDepth = depth;
    node.better = better;
    node.betterUci = before.deep.best;
    node.markNote = `${markName(judged.mark)}: ${formatScore(before.deep.eval)} to ${formatScore(node.deep.eval)}` +
      (better ? `; better was ${better}` : "") +
      ` (confirmed at depth ${depth}, ${thousands(before.deep.nodes)} nodes)`;
    found.push(node);
  });
  const known = game.scores.every(Boolean) && list.length > 1;
  const accuracy = known ? gameAccuracy(game.scores, game.whiteFirst) : { w: null, b: null };
  drawSummary(sides, accuracy, found);
}

// What the review says of one move, for tests and the list: the pass's
// judgement of move `ply` of the main line.
export function passJudgement(ply) {
  return judgePly(gameOf([analysis.tree.root, ...analysis.tree.mainline()]), ply);
}

function drawSummary(sides, accuracy, found) {
  const box = $("review");
  box.textContent = "";
  const table = document.createElement("table");
  table.className = "review-summary";
  table.innerHTML = "<thead><tr><th></th><th>Accuracy</th><th title=\"inaccuracies\">?!</th>" +
    "<th title=\"mistakes\">?</th><th title=\"blunders\">??</th></tr></thead>";
  const body = document.createElement("tbody");
  for (const colour of ["w", "b"]) {
    const s = sides[colour];
    const tr = document.createElement("tr");
    tr.dataset.side = colour;
    const acc = accuracy[colour] === null ? "-" : `${Math.round(accuracy[colour])}%`;
    for (const cell of [COLOUR_NAME[colour], acc, s["?!"], s["?"], s["??"]]) {
      const td = document.createElement("td");
      td.textContent = String(cell);
      tr.appendChild(td);
    }
    body.appendChild(tr);
  }
  table.appendChild(body);
  const opening = openingOf(analysis.tree.end());
  if (opening) {
    const p = document.createElement("p");
    p.id = "review-opening";
    p.textContent = `Opening: ${openingText(opening)}`;
    box.appendChild(p);
  }
  box.appendChild(table);
  const list = document.createElement("ul");
  list.className = "review-moves";
  for (const node of found) {
    const li = document.createElement("li");
    const { number, white } = analysis.tree.numberOf(node);
    li.dataset.ply = String(node.ply);
    li.textContent = `${number}${white ? "." : "..."} ${node.san}${node.mark} ` +
      `(${formatScore(node.parent.deep.eval)} to ${formatScore(node.deep.eval)})` + (node.better ? `, better ${node.better}` : "") +
      `, depth ${node.markDepth}`;
    li.addEventListener("click", () => select(node));
    list.appendChild(li);
  }
  box.appendChild(list);
  const note = document.createElement("p");
  note.className = "note";
  note.id = "review-note";
  const nodes = review.nodes || [analysis.tree.root, ...analysis.tree.mainline()].find((n) => Number.isFinite(n.evalNodes))?.evalNodes;
  if (nodes) {
    note.textContent = `Each position searched by ${thousands(nodes)} nodes; each mark confirmed by ` +
      `${thousands(nodes * CONFIRM_FACTOR)} nodes on both its positions.`;
    box.appendChild(note);
  }
}

export function redrawGraph() {
  const nodes = [analysis.tree.root, ...analysis.tree.mainline()];
  // The review's scores, else those the PGN gave.
  const points = nodes.map((n) => n.eval ?? n.given ?? null);
  if (!points.some(Boolean)) {
    $("graph").textContent = "";
    return;
  }
  const marks = nodes.map((n) => n.mark ?? null);
  drawGraph($("graph"), points, nodes.indexOf(analysis.node), (i) => select(nodes[i]), marks);
}

// After a reload: the summary again from the stored scores.
export function restoreReview() {
  if ([analysis.tree.root, ...analysis.tree.mainline()].some((n) => n.eval && Number.isFinite(n.evalNodes))) markMoves();
  redrawGraph();
}
