// What survives a reload: the game, the analysis tree with its scores and
// the shown position, the settings and the tab, in the browser's storage;
// and the analysed position as a FEN in the address, to bookmark or share.
import { readGame, writePgn } from "./pgn.js";
import { checkFen } from "#shared/position.js";

const KEY = "tobrenne-board";
const VERSION = 1;

export function loadState() {
  try {
    const state = JSON.parse(localStorage.getItem(KEY));
    return state && state.version === VERSION ? state : null;
  } catch {
    return null;
  }
}

export function saveState(state) {
  try {
    localStorage.setItem(KEY, JSON.stringify({ version: VERSION, ...state }));
    return true;
  } catch {
    return false; // storage full or refused: the page works on without it
  }
}

// A tree as data: its PGN (moves, variations, comments) and the review's
// scores by the path of each scored node.
export function treeToData(tree, result = "*") {
  const scores = [];
  const walk = (node) => {
    if (node.eval) {
      scores.push({ at: tree.indexPath(node), eval: node.eval, best: node.best ?? null, depth: node.evalDepth ?? 0,
        nodes: Number.isFinite(node.evalNodes) ? node.evalNodes : null, deep: node.deep && Number.isFinite(node.deep.nodes) ? node.deep : null });
    }
    node.children.forEach(walk);
  };
  walk(tree.root);
  return { pgn: writePgn(tree, {}, result), scores };
}

export function treeFromData(data) {
  if (!data || typeof data.pgn !== "string") return null;
  const game = readGame(data.pgn);
  if (game.error) return null;
  for (const s of Array.isArray(data.scores) ? data.scores : []) {
    if (!Array.isArray(s.at)) continue;
    const node = game.tree.nodeAt(s.at);
    if (node.ply !== s.at.length || !s.eval) continue;
    node.eval = s.eval;
    node.best = typeof s.best === "string" ? s.best : null;
    node.evalDepth = Number(s.depth) || 0;
    if (Number.isSafeInteger(s.nodes)) node.evalNodes = s.nodes;
    const d = s.deep;
    if (d && d.eval && Number.isSafeInteger(d.nodes)) {
      node.deep = { eval: d.eval, best: typeof d.best === "string" ? d.best : null, depth: Number(d.depth) || 0, nodes: d.nodes };
    }
  }
  return game;
}

// The position in the address (?fen=...&variant=chess960), or null:
// {text, chess960} with what checkFen makes of it ({fen, dropped} or {error}).
export function positionInAddress() {
  const params = new URLSearchParams(location.search);
  const text = params.get("fen");
  if (!text) return null;
  const chess960 = params.get("variant") === "chess960";
  return { text, chess960, ...checkFen(text, chess960) };
}

export function putFenInAddress(fen, chess960 = false) {
  const url = new URL(location.href);
  if (fen) url.searchParams.set("fen", fen);
  else url.searchParams.delete("fen");
  if (fen && chess960) url.searchParams.set("variant", "chess960");
  else url.searchParams.delete("variant");
  if (url.href !== location.href) history.replaceState(null, "", url);
}
