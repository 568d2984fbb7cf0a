// A game as a tree of moves: every node is a position reached by one move
// from its parent; a node's first child continues its line, the others are
// variations. The main line is the chain of first children from the root.
import { newChess, playUci, uciOf } from "#shared/position.js";

let nextId = 1;

// What a request about a position of `tree` adds to say its rules.
export const rules = (tree) => (tree.chess960 ? { chess960: true } : {});

function makeNode(parent, uci, san, fen) {
  return {
    id: nextId++, parent, children: [], uci, san, fen,
    ply: parent ? parent.ply + 1 : 0, comment: "", nags: [],
  };
}

export class GameTree {
  // chess960: the game is played by the rules of Chess960 (castling written
  // as the king taking its own rook).
  constructor(startFen, headers = {}, { chess960 = false } = {}) {
    this.startFen = startFen;
    this.chess960 = chess960;
    this.headers = { ...headers };
    this.root = makeNode(null, null, null, startFen);
  }

  // Plays a move ({from, to, promotion} or long algebraic) after `node`:
  // returns the existing child for that move or a new last child, or null
  // when the move is not legal there.
  add(node, move) {
    const uci = typeof move === "string" ? move : uciOf(move);
    const known = node.children.find((c) => c.uci === uci);
    if (known) return known;
    const chess = newChess(node.fen, this.chess960);
    const made = playUci(chess, uci);
    if (!made) return null;
    const child = makeNode(node, uci, made.san, chess.fen());
    node.children.push(child);
    return child;
  }

  // The nodes from the first move to `node`.
  path(node) {
    const out = [];
    for (let n = node; n && n.parent; n = n.parent) out.push(n);
    return out.reverse();
  }

  movesTo(node) {
    return this.path(node).map((n) => n.uci);
  }

  // A game (shared/rules.js) at `node` with the moves that lead there, so that
  // repetitions count.
  chessAt(node) {
    const chess = newChess(this.startFen, this.chess960);
    for (const n of this.path(node)) playUci(chess, n.uci);
    return chess;
  }

  mainline() {
    const out = [];
    for (let n = this.root.children[0]; n; n = n.children[0]) out.push(n);
    return out;
  }

  // The last node of the main line (the root for an empty game).
  end() {
    let n = this.root;
    while (n.children[0]) n = n.children[0];
    return n;
  }

  // The last node of the line through `node` (following first children).
  lineEnd(node) {
    let n = node;
    while (n.children[0]) n = n.children[0];
    return n;
  }

  isMainline(node) {
    for (let n = node; n.parent; n = n.parent) if (n.parent.children[0] !== n) return false;
    return true;
  }

  // Lifts the variation that holds `node` one level: it takes the place of
  // the line it branched from, which becomes its first variation.
  promote(node) {
    let n = node;
    while (n.parent && n.parent.children[0] === n) n = n.parent;
    if (!n.parent) return false;
    const siblings = n.parent.children;
    siblings.splice(siblings.indexOf(n), 1);
    siblings.unshift(n);
    return true;
  }

  // Removes `node` and everything after it; returns its parent.
  remove(node) {
    if (!node.parent) return node;
    const siblings = node.parent.children;
    siblings.splice(siblings.indexOf(node), 1);
    return node.parent;
  }

  // Whether `node` is still part of this tree.
  contains(node) {
    let n = node;
    while (n.parent) {
      if (!n.parent.children.includes(n)) return false;
      n = n.parent;
    }
    return n === this.root;
  }

  // The first node, main line first, for which test(node) holds, or null.
  find(test) {
    const walk = (node) => {
      if (test(node)) return node;
      for (const c of node.children) {
        const hit = walk(c);
        if (hit) return hit;
      }
      return null;
    };
    return walk(this.root);
  }

  // Finds a node by its path of child indexes (see indexPath).
  nodeAt(indexes) {
    let n = this.root;
    for (const i of indexes) {
      if (!n.children[i]) break;
      n = n.children[i];
    }
    return n;
  }

  indexPath(node) {
    return this.path(node).map((n) => n.parent.children.indexOf(n));
  }

  // The move number of the move that leads to `node`, and whether White made it.
  numberOf(node) {
    const [, turn, , , , full] = this.startFen.split(" ");
    const plies = node.ply - 1 + (turn === "b" ? 1 : 0);
    return { number: Number(full) + Math.floor(plies / 2), white: plies % 2 === 0 };
  }
}
