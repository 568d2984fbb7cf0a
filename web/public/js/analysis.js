// The study of a position or a game: the tree of moves and variations, the
// engine's lines (1 to 5, with arrows), FEN and PGN in and out.
import { $, COLOUR_NAME, page, say, download, copyText, numberedSan } from "./page.js";
import { GameTree, rules } from "./tree.js";
import { readPgn, writePgn } from "./pgn.js";
import { START_FEN, checkFen, sanLine, whiteView } from "#shared/position.js";
import { gameEnd } from "./game.js";
import { drawEvalBar, formatScore } from "./charts.js";
import { requestTerms } from "./terms.js";

export const analysis = {
  tree: new GameTree(START_FEN),
  node: null,
  on: false, // the engine analyses the shown position
  search: null, // {ticket, node, turn, fen}
  lines: [], // per line (index 0 = line 1): {depth, score (White's view), pv, san}
  multipv: 1,
  result: "*",
  resultAt: null, // the game's last move, where its result is shown
  games: [], // the games of the PGN file last loaded
  busy: () => false, // the review's pass over the game runs (set by review.js)
  onChange: () => {}, // the position or the tree changed (set by review.js)
};
analysis.node = analysis.tree.root;

export function inputColour() {
  return "both";
}

export function playerName(colour) {
  const name = colour === "w" ? analysis.tree.headers.White : analysis.tree.headers.Black;
  return name && name !== "?" ? `${name} (${COLOUR_NAME[colour]})` : COLOUR_NAME[colour];
}

// The game's result stands after its last move, not after a line promoted
// in its place.
export function resultOfGame() {
  const end = analysis.tree.end();
  return analysis.result !== "*" && analysis.node === end && end === analysis.resultAt ? analysis.result : null;
}

// What the evaluation bar shows: the engine's first line while it analyses
// this position, else what the review found for it, else the end of the
// game, else nothing.
function barScore() {
  const node = analysis.node;
  const over = gameEnd(analysis.tree.chessAt(node));
  if (over) return over.kind === "checkmate" ? { mate: 0, winner: over.winner } : { cp: 0 };
  if (analysis.search?.node === node && analysis.lines[0]) return analysis.lines[0].score;
  return node.analysed ?? node.eval ?? null;
}

export function drawBar() {
  drawEvalBar($("evalbar"), page.mode === "analyse" ? barScore() : null, page.board.orientation === "b");
}

export function renderAnalysisButtons() {
  $("analyse").setAttribute("aria-pressed", String(analysis.on));
  $("analyse").textContent = analysis.on ? "Analysing" : "Analyse";
  const node = analysis.node;
  $("promote").disabled = analysis.tree.isMainline(node);
  $("delete-move").disabled = !node.parent;
  const single = !page.engineOptions.some((o) => o.toLowerCase() === "multipv");
  $("multipv").disabled = single || !page.connected;
  $("multipv").title = single ? "This engine shows one line only." : "How many of the best moves the engine shows";
}

// The shown position changed: redraw, and ask the engine about it.
export function positionChanged() {
  page.render();
  const chess = analysis.tree.chessAt(analysis.node);
  $("fen-input").value = chess.fen();
  clearLines();
  const over = gameEnd(chess);
  if (over) $("analysis-score").textContent = over.text;
  if (!analysis.busy()) requestTerms(analysis.tree, analysis.node);
  if (analysis.on) {
    if (over) stopSearch();
    else startSearch(chess);
  }
  drawBar();
  analysis.onChange();
  page.save();
}

function clearLines() {
  for (const id of ["analysis-depth", "analysis-score", "analysis-nodes", "analysis-nps"]) $(id).textContent = "-";
  $("analysis-lines").textContent = "";
  analysis.lines = [];
  page.board.showArrows([]);
}

// One line of the engine's output: the line's row is replaced in place.
function onInfo(search, m) {
  const index = (m.multipv ?? 1) - 1;
  if (index < 0 || index >= analysis.multipv) return;
  const score = whiteView(m.score, search.turn);
  const san = numberedSan(search.fen, sanLine(search.fen, m.pv, analysis.tree.chess960));
  analysis.lines[index] = { depth: m.depth, score, pv: m.pv, san };
  if (index === 0) {
    search.node.analysed = score;
    $("analysis-depth").textContent = m.seldepth ? `${m.depth}/${m.seldepth}` : String(m.depth);
    $("analysis-score").textContent = formatScore(score);
    $("analysis-nodes").textContent = m.nodes?.toLocaleString("en") ?? "-";
    $("analysis-nps").textContent = m.nps?.toLocaleString("en") ?? "-";
    drawBar();
  }
  const list = $("analysis-lines");
  while (list.children.length <= index) {
    const li = document.createElement("li");
    const line = list.children.length;
    li.dataset.line = String(line + 1);
    li.title = "Play this line's first move";
    li.addEventListener("click", () => {
      const first = analysis.lines[line]?.pv[0];
      if (first) moved(first);
    });
    const s = document.createElement("span");
    s.className = "score";
    const pv = document.createElement("span");
    pv.className = "pv";
    li.append(s, pv);
    list.appendChild(li);
  }
  const li = list.children[index];
  li.dataset.depth = String(m.depth);
  li.querySelector(".score").textContent = formatScore(score);
  li.querySelector(".pv").textContent = san;
  page.board.showArrows(analysis.lines.map((l) => l?.pv[0]));
}

function startSearch(chess) {
  stopSearch();
  const search = { node: analysis.node, turn: chess.turn(), fen: chess.fen() };
  search.ticket = page.conn.request(
    { type: "search", ...rules(analysis.tree), fen: analysis.tree.startFen, moves: analysis.tree.movesTo(analysis.node), limit: { infinite: true } },
    {
      info: (m) => {
        if (analysis.search === search) onInfo(search, m);
      },
      bestmove: (m) => {
        if (analysis.search !== search) return;
        analysis.search = null;
        if (m.complete) say("analyse-message", "The analysis is complete: the engine has searched as deep as it goes.");
        else if (!m.stopped) say("analyse-message", "The engine has ended its analysis.");
      },
      error: (m) => {
        if (analysis.search === search) analysis.search = null;
        say("analyse-message", m.message, true);
      },
    });
  analysis.search = search;
}

export function stopSearch() {
  if (!analysis.search) return;
  analysis.search.ticket.cancel();
  analysis.search = null;
  page.conn.send({ type: "stop" });
}

export function toggleAnalysis() {
  analysis.on = !analysis.on;
  say("analyse-message", "");
  if (analysis.on) positionChanged();
  else stopSearch();
  renderAnalysisButtons();
}

export function stopAll() {
  analysis.on = false;
  stopSearch();
  renderAnalysisButtons();
}

export function setMultiPv(k) {
  analysis.multipv = k;
  page.conn.send({ type: "options", multipv: k });
  if (page.mode === "analyse" && analysis.on) positionChanged();
  page.save();
}

export function select(node) {
  if (!node || node === analysis.node) return;
  analysis.node = node;
  positionChanged();
}

// A move made on the board: the next move of the line if it is that move,
// else a new variation (the game's moves stay).
export function moved(move) {
  const node = analysis.tree.add(analysis.node, move);
  if (!node) return;
  analysis.node = node;
  positionChanged();
}

export function setTree(tree, result = "*", node = tree.root) {
  stopSearch();
  analysis.tree = tree;
  analysis.result = result;
  analysis.resultAt = tree.end();
  analysis.node = node;
  say("analyse-message", "");
  positionChanged();
}

export function setFen() {
  const checked = checkFen($("fen-input").value);
  if (checked.error) {
    say("analyse-message", checked.error, true);
    return;
  }
  setTree(new GameTree(checked.fen));
}

function describe(game) {
  const h = game.headers;
  const moves = Math.ceil(game.tree.mainline().length / 2);
  const players = h.White || h.Black ? ` (${h.White ?? "?"} - ${h.Black ?? "?"})` : "";
  return `Loaded a game of ${moves} move${moves === 1 ? "" : "s"}${players}.`;
}

export function loadPgn() {
  const read = readPgn($("pgn-input").value);
  if (read.error) {
    say("analyse-message", read.error, true);
    return;
  }
  analysis.games = read.games;
  const select = $("pgn-games");
  select.textContent = "";
  read.games.forEach((g, i) => {
    const o = document.createElement("option");
    o.value = String(i);
    o.textContent = `${i + 1}. ${g.title}`;
    select.appendChild(o);
  });
  $("pgn-games-label").hidden = read.games.length < 2;
  pickGame(0);
}

export function pickGame(i) {
  const game = analysis.games[i];
  if (!game) return;
  $("pgn-games").value = String(i);
  setTree(game.tree, game.result);
  const more = analysis.games.length > 1 ? ` The PGN has ${analysis.games.length} games: choose one under Game.` : "";
  say("analyse-message", describe(game) + more);
}

export function pgnOfAnalysis() {
  return writePgn(analysis.tree, {}, analysis.result);
}

export async function copyFen() {
  const fen = analysis.tree.chessAt(analysis.node).fen();
  const ok = await copyText(fen);
  say("analyse-message", ok ? `Copied the FEN: ${fen}` : "The clipboard cannot be used here.", !ok);
}

export async function copyPgn() {
  const ok = await copyText(pgnOfAnalysis());
  say("analyse-message", ok ? "Copied the PGN." : "The clipboard cannot be used here.", !ok);
}

export function downloadAnalysis() {
  download(pgnOfAnalysis(), "tobrenne-analysis.pgn");
}

export function promote() {
  if (analysis.tree.promote(analysis.node)) positionChanged();
}

export function deleteMove() {
  const node = analysis.node;
  if (!node.parent) return;
  analysis.node = analysis.tree.remove(node);
  positionChanged();
}

export function leave() {
  stopAll();
}

