// The study of a position or a game: the tree of moves and variations, the
// engine's lines (1 to 5, with arrows), FEN and PGN in and out.
import { $, COLOUR_NAME, page, say, download, copyText, numberedSan } from "./page.js";
import { GameTree, rules } from "./tree.js";
import { listGames, readListed, writePgn } from "./pgn.js";
import { START_FEN, checkFen, droppedText, sanLine, whiteView } from "#shared/position.js";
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
  return node.analysed ?? node.eval ?? node.given ?? null;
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
  $("fen-chess960").checked = analysis.tree.chess960;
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
  for (const id of ["analysis-depth", "analysis-score", "analysis-wdl", "analysis-nodes", "analysis-nps"]) $(id).textContent = "-";
  $("analysis-lines").textContent = "";
  analysis.lines = [];
  page.board.showArrows([]);
}

// White's chances of a win, a draw and a loss from the engine's "wdl" (per
// mille, for the side to move), as "W 42.1% D 37.3% L 20.6%"; "-" without.
function formatChances(wdl, turn) {
  if (!wdl) return "-";
  const [win, loss] = turn === "w" ? [wdl.win, wdl.loss] : [wdl.loss, wdl.win];
  return `W ${win / 10}% D ${wdl.draw / 10}% L ${loss / 10}%`;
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
    $("analysis-wdl").textContent = formatChances(m.wdl, search.turn);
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
  page.save();
}

export function stopAll() {
  analysis.on = false;
  stopSearch();
  renderAnalysisButtons();
  page.save();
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

// The FEN typed, by the rules of standard chess or, with the Chess960 box
// ticked, of Chess960 (castling rights as KQkq, rook files or X-FEN); the
// castling rights it loses are said.
export function setFen() {
  const chess960 = $("fen-chess960").checked;
  const checked = checkFen($("fen-input").value, chess960);
  if (checked.error) {
    say("analyse-message", checked.error, true);
    return;
  }
  setTree(new GameTree(checked.fen, {}, { chess960 }));
  say("analyse-message", droppedText(checked.dropped, chess960));
}

function describe(game) {
  const h = game.headers;
  const moves = Math.ceil(game.tree.mainline().length / 2);
  const players = h.White || h.Black ? ` (${h.White ?? "?"} - ${h.Black ?? "?"})` : "";
  const dropped = droppedText(game.dropped, game.tree.chess960);
  return `Loaded a game of ${moves} move${moves === 1 ? "" : "s"}${players}.${dropped ? ` ${dropped}` : ""}`;
}

// A file of games is listed by its tags at once; each game is read when it
// is chosen (the first one that can be read is shown), and one that cannot
// be read is marked in the list and says why, while the others stay.
export function loadPgn(text = $("pgn-input").value) {
  const listed = listGames(text);
  if (listed.error) {
    say("analyse-message", listed.error, true);
    return;
  }
  analysis.games = listed.games;
  const select = $("pgn-games");
  select.replaceChildren(...listed.games.map((g, i) => {
    const o = document.createElement("option");
    o.value = String(i);
    o.textContent = `${i + 1}. ${g.title}`;
    return o;
  }));
  $("pgn-games-label").hidden = listed.games.length < 2;
  const bad = [];
  for (let i = 0; i < listed.games.length; i++) {
    if (pickGame(i, bad)) return;
    bad.push(i);
  }
  const only = listed.games.length === 1;
  say("analyse-message", only ? readListed(listed.games[0]).error
    : `None of the ${listed.games.length} games of the PGN can be read. Game 1: ${readListed(listed.games[0]).error}`, true);
}

// A PGN file opened from the disk: read as text, then as a paste. Files
// from older databases are often in Latin-1 rather than UTF-8: text that is
// not UTF-8 is read as Windows-1252.
export function openPgnFile() {
  const file = $("pgn-file").files[0];
  if (!file) return;
  file.arrayBuffer().then((bytes) => {
    $("pgn-file").value = "";
    let text;
    try {
      text = new TextDecoder("utf-8", { fatal: true }).decode(bytes);
    } catch {
      text = new TextDecoder("windows-1252").decode(bytes);
    }
    loadPgn(text);
  }, () => say("analyse-message", `The file ${file.name} cannot be read.`, true));
}

function markUnreadable(i) {
  const option = $("pgn-games").options[i];
  if (!option || option.classList.contains("unreadable")) return;
  option.classList.add("unreadable");
  option.textContent = `${i + 1}. \u2717 ${analysis.games[i].title} (cannot be read)`;
  option.title = readListed(analysis.games[i]).error;
}

// Shows game i of the file; `skipped` are the games before it found
// unreadable on the way. Returns whether the game could be read.
export function pickGame(i, skipped = []) {
  const entry = analysis.games[i];
  if (!entry) return false;
  const game = readListed(entry);
  const count = analysis.games.length;
  if (game.error) {
    if (count === 1) return false;
    markUnreadable(i);
    // the game shown stays, and so does its place in the list
    const shown = analysis.games.findIndex((g) => g.read?.tree === analysis.tree);
    if (shown < 0) return false; // still looking for the first game that reads
    $("pgn-games").value = String(shown);
    say("analyse-message", `Game ${i + 1} cannot be read: ${game.error} The other games can be chosen under Game.`, true);
    return false;
  }
  $("pgn-games").value = String(i);
  setTree(game.tree, game.result);
  const more = count > 1 ? ` The PGN has ${count} games: choose one under Game.` : "";
  const unread = skipped.map((j) => `Game ${j + 1} cannot be read: ${readListed(analysis.games[j]).error}`).join(" ");
  say("analyse-message", describe(game) + more + (unread ? ` ${unread}` : ""), skipped.length > 0);
  return true;
}

export function pgnOfAnalysis() {
  return writePgn(analysis.tree, {}, analysis.result, { review: true });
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

