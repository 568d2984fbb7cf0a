// Chess960 rules as the page and the server play them (shared/rules.js over
// chessops; the start positions in public/js/chess960.js): the numbering of
// the start positions, move counts of known positions, castling as king takes
// rook, and games in PGN.
import { test } from "node:test";
import assert from "node:assert/strict";
import { startFen, POSITIONS } from "../public/js/chess960.js";
import { Game } from "#shared/rules.js";
import { checkFen, setUp } from "#shared/position.js";
import { readGame, writePgn } from "../public/js/pgn.js";
import { GameTree } from "../public/js/tree.js";

test("start positions by number: 518 is the standard one, and all 960 are distinct and well formed", () => {
  assert.equal(startFen(518), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  assert.equal(startFen(0).split("/")[0], "bbqnnrkr");
  assert.equal(startFen(959).split("/")[0], "rkrnnqbb");
  const ranks = new Set();
  for (let n = 0; n < POSITIONS; n++) {
    const rank = startFen(n).split("/")[0];
    ranks.add(rank);
    const bishops = [...rank].flatMap((p, i) => (p === "b" ? [i % 2] : []));
    assert.deepEqual(bishops.sort(), [0, 1], rank);
    assert.match(rank, /^[^r]*r[^k]*k[^r]*r[^r]*$/, rank);
  }
  assert.equal(ranks.size, POSITIONS);
  // where king and rook stand side by side with their castling squares, they may castle at once
  assert.ok(new Game(startFen(3), { chess960: true }).moves().includes("O-O"), startFen(3));
  for (const bad of [-1, 960, 1.5, "5"]) assert.throws(() => startFen(bad), /0 to 959/);
});

test("move counts of known Chess960 positions, castling rights as rook files", () => {
  const perft = (chess, depth) => {
    if (depth === 0) return 1;
    let n = 0;
    for (const m of chess.moves({ verbose: true })) {
      chess.move(m);
      n += perft(chess, depth - 1);
      chess.undo();
    }
    return n;
  };
  const cases = [
    ["bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9", [21, 528, 12189]],
    ["2nnrbkr/p1qppppp/8/1ppb4/6PP/3PP3/PPP2P2/BQNNRBKR w HEhe - 1 9", [21, 807, 18002]],
  ];
  for (const [fen, counts] of cases) {
    const chess = new Game(fen, { chess960: true });
    assert.deepEqual(counts.map((_, i) => perft(chess, i + 1)), counts, fen);
    assert.equal(chess.fen(), fen.replace(/ \w+ - /, " KQkq - "), "X-FEN: the outermost rooks are KQkq");
  }
});

test("castling is the king taking its own rook; the FEN the server passes on is checked", () => {
  const chess = new Game("rnbbqknr/pppppppp/8/8/8/8/PPPPPPPP/RNBBQK1R w KQkq - 0 1", { chess960: true });
  assert.ok(chess.moves({ square: "f1", verbose: true }).some((m) => m.to === "h1" && m.san === "O-O"));
  // the king's step to g1 is a king move, not castling
  assert.equal(chess.move({ from: "f1", to: "g1" }).san, "Kg1");
  assert.equal(chess.get("h1")?.type, "r");
  chess.undo();
  assert.throws(() => chess.move({ from: "f1", to: "e1" }), /Illegal move/);
  assert.deepEqual(chess.moves({ square: "z9" }), []);
  const castled = chess.move({ from: "f1", to: "h1" });
  assert.equal(castled.san, "O-O");
  assert.equal(chess.fen(), "rnbbqknr/pppppppp/8/8/8/8/PPPPPPPP/RNBBQRK1 b kq - 1 1");
  // a right whose rook has gone is dropped; broken positions say why
  assert.equal(checkFen("4k3/8/8/8/8/8/8/1R2K3 w KBQ - 0 1", true).fen, "4k3/8/8/8/8/8/8/1R2K3 w Q - 0 1");
  assert.match(checkFen("4k3/8/8/8/8/8/8/8 w - - 0 1", true).error, /exactly one king/);
  assert.match(checkFen("4k3/8/8/8/8/8/8/4K2R w Z - 0 1", true).error, /castling rights/);
  assert.match(checkFen("k6R/8/8/8/8/8/8/K7 w - - 0 1", true).error, /not to move is in check/);
  // in a standard game the same king move is no castling
  assert.match(setUp("rnbbqknr/pppppppp/8/8/8/8/PPPPPPPP/RNBBQK1R w KQkq - 0 1", ["f1h1"]).error, /not legal/);
});

test("a Chess960 game goes to PGN with its variant and start, and comes back the same", () => {
  const tree = new GameTree(startFen(517), {}, { chess960: true });
  let node = tree.root;
  for (const m of ["g1f3", "g8f6", "f1h1", "f8h8"]) node = tree.add(node, m);
  assert.deepEqual(tree.mainline().map((n) => n.san), ["Nf3", "Nf6", "O-O", "O-O"]);
  const pgn = writePgn(tree, {}, "*");
  assert.match(pgn, /\[Variant "Chess960"\]/);
  assert.match(pgn, /\[FEN "rnbbqknr\/pppppppp\/8\/8\/8\/8\/PPPPPPPP\/RNBBQKNR w KQkq - 0 1"\]/);
  const back = readGame(pgn);
  assert.equal(back.tree.chess960, true);
  assert.deepEqual(back.tree.mainline().map((n) => n.uci), ["g1f3", "g8f6", "f1h1", "f8h8"]);
  assert.equal(back.tree.end().fen, node.fen);
});
