// From a page's request to UCI lines: what is accepted, how it is written,
// and what is refused.
import { test } from "node:test";
import assert from "node:assert/strict";
import { parseRequest, LIMITS } from "../lib/requests.js";
import { checkFen, whiteView, sanLine, setUp } from "#shared/position.js";

const START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
const req = (r) => parseRequest(JSON.stringify(r));

test("accepted requests become exactly these lines", () => {
  const cases = [
    [{ type: "search", fen: START, moves: ["e2e4", "e7e5"], limit: { depth: 5 } },
      [`position fen ${START} moves e2e4 e7e5`, "go depth 5"]],
    [{ type: "search", fen: START, moves: [], limit: { infinite: true } }, [`position fen ${START}`, "go infinite"]],
    [{ type: "search", fen: START, limit: { nodes: 1000, wtime: 300000, btime: 290000, winc: 3000, binc: 3000 } },
      [`position fen ${START}`, "go nodes 1000 wtime 300000 btime 290000 winc 3000 binc 3000"]],
    [{ type: "search", fen: START, limit: { movetime: 2000 } }, [`position fen ${START}`, "go movetime 2000"]],
    [{ type: "eval", fen: "  4k3/8/8/8/8/8/4P3/4K3   w  -  - ", moves: ["e2e4"] },
      ["position fen 4k3/8/8/8/8/8/4P3/4K3 w - - 0 1 moves e2e4", "eval"]],
    // castling rights without their rook are dropped; promotion keeps its piece
    [{ type: "eval", fen: "4k2r/1P6/8/8/8/8/8/R3K3 w KQkq - 0 1", moves: ["b7b8n"] },
      ["position fen 4k2r/1P6/8/8/8/8/8/R3K3 w Qk - 0 1 moves b7b8n", "eval"]],
    // an en-passant square without a capture is dropped
    [{ type: "eval", fen: "rnbqkbnr/ppp1pppp/8/3p4/8/8/PPPPPPPP/RNBQKBNR w KQkq d6 0 2" },
      ["position fen rnbqkbnr/ppp1pppp/8/3p4/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 2", "eval"]],
    [{ type: "newgame" }, ["ucinewgame", "isready"]],
    [{ type: "options", hash: 64, threads: 2 }, ["setoption name Hash value 64", "setoption name Threads value 2", "isready"]],
    [{ type: "options", hash: 1 }, ["setoption name Hash value 1", "isready"]],
    [{ type: "options", multipv: 3 }, ["setoption name MultiPV value 3", "isready"]],
    [{ type: "stop" }, []],
  ];
  for (const [request, lines] of cases) assert.deepEqual(req(request).lines, lines, JSON.stringify(request));
});

test("refused requests say why", () => {
  const cases = [
    [{ type: "go" }, /Unknown request type/],
    [{ type: "search", fen: START, limit: {} }, /needs a depth/],
    [{ type: "search", fen: START }, /needs a limit/],
    [{ type: "search", fen: START, limit: { depth: 0 } }, /depth must be a whole number from 1 to 63/],
    [{ type: "search", fen: START, limit: { depth: 64 } }, /depth/],
    [{ type: "search", fen: START, limit: { depth: 2.5 } }, /depth/],
    [{ type: "search", fen: START, limit: { depth: "5" } }, /depth/],
    [{ type: "search", fen: START, limit: { nodes: -1 } }, /nodes/],
    [{ type: "search", fen: START, limit: { movetime: 1e12 } }, /movetime/],
    [{ type: "search", fen: START, limit: { wtime: 1000 } }, /both wtime and btime/],
    [{ type: "search", fen: START, limit: { infinite: true, depth: 3 } }, /no other limit/],
    [{ type: "search", fen: START, limit: { infinite: "yes" } }, /infinite must be true/],
    [{ type: "search", fen: START, limit: { searchmoves: "e2e4" } }, /Unknown search limit/],
    [{ type: "search", fen: START, moves: ["e2e5"], limit: { depth: 1 } }, /Move 1 \(e2e5\) is not legal/],
    [{ type: "search", fen: START, moves: ["e2e4", "e2e4"], limit: { depth: 1 } }, /Move 2/],
    [{ type: "search", fen: START, moves: ["e2e4 quit"], limit: { depth: 1 } }, /Move 1/],
    [{ type: "search", fen: START, moves: "e2e4", limit: { depth: 1 } }, /must be a list/],
    [{ type: "search", fen: START, moves: new Array(1001).fill("e2e4"), limit: { depth: 1 } }, /At most 1000/],
    [{ type: "eval", fen: `${START}\nquit` }, /Invalid FEN/],
    [{ type: "eval", fen: "8/8/8/8/8/8/8/8 w - - 0 1" }, /board is empty/],
    [{ type: "eval", fen: "8/8/8/8/8/8/8/K7 w - - 0 1" }, /exactly one king/],
    [{ type: "eval", fen: "k6R/8/8/8/8/8/8/K7 w - - 0 1" }, /not to move is in check/],
    [{ type: "eval", fen: "P7/8/8/8/8/8/8/K6k w - - 0 1" }, /pawn stands on the first or last rank/],
    [{ type: "eval", fen: 42 }, /FEN text/],
    [{ type: "eval", fen: "x".repeat(500) }, /too long/],
    // e7e8 without a piece is not the same move as e7e8q
    [{ type: "eval", fen: "8/4P2k/8/8/8/8/8/K7 w - - 0 1", moves: ["e7e8"] }, /not legal/],
    [{ type: "options" }, /hash, threads or multipv/],
    [{ type: "options", multipv: 6 }, /multipv must be a whole number from 1 to 5/],
    [{ type: "options", multipv: 0 }, /multipv/],
    [{ type: "options", hash: LIMITS.hash[1] + 1 }, /hash/],
    [{ type: "options", threads: 0 }, /threads/],
    [{ type: "stop", id: 1.5 }, /id/],
  ];
  for (const [request, message] of cases) assert.throws(() => req(request), message, JSON.stringify(request).slice(0, 80));
  assert.throws(() => parseRequest("{"), /not JSON/);
  assert.throws(() => parseRequest("null"), /must be an object/);
});

test("a search's strength: an Elo within the engine's range, else full strength", () => {
  const engine = { elo: [1400, 2200] };
  const search = { type: "search", fen: START, limit: { movetime: 2000 } };
  const lines = (r, e = engine) => parseRequest(JSON.stringify(r), e).lines;
  assert.deepEqual(lines({ ...search, elo: 1600 }), ["setoption name UCI_LimitStrength value true",
    "setoption name UCI_Elo value 1600", `position fen ${START}`, "go movetime 2000"]);
  // full strength is said again, as the same engine analyses and plays
  assert.deepEqual(lines(search), ["setoption name UCI_LimitStrength value false", `position fen ${START}`, "go movetime 2000"]);
  assert.deepEqual(lines({ ...search, elo: null }, {}), [`position fen ${START}`, "go movetime 2000"]);
  for (const elo of [1399, 2201, 1600.5, "1600", true, [1600]]) {
    assert.throws(() => lines({ ...search, elo }), /elo must be a whole number from 1400 to 2200/, JSON.stringify(elo));
  }
  assert.throws(() => lines({ ...search, elo: 1600 }, {}), /no UCI_Elo/);
});

test("a Chess960 position: the engine is told the rules, castling goes as king takes rook", () => {
  const n517 = "rnbbqknr/pppppppp/8/8/8/8/PPPPPPPP/RNBBQKNR w KQkq - 0 1";
  const engine = { chess960: true };
  const lines = (r, e = engine) => parseRequest(JSON.stringify(r), e).lines;
  assert.deepEqual(lines({ type: "search", chess960: true, fen: n517, moves: ["g1f3", "g8f6", "f1h1"], limit: { depth: 2 } }),
    ["setoption name UCI_Chess960 value true", `position fen ${n517} moves g1f3 g8f6 f1h1`, "go depth 2"]);
  // Shredder-FEN rights are written back as X-FEN
  assert.deepEqual(lines({ type: "eval", chess960: true, fen: "bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9" }),
    ["setoption name UCI_Chess960 value true", "position fen bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w KQkq - 2 9", "eval"]);
  // a standard game on the same engine says so, and castles the standard way
  const standard = "r3k3/8/8/8/8/8/8/4K2R w Kq - 0 1";
  assert.deepEqual(lines({ type: "eval", fen: standard, moves: ["e1g1"] }),
    ["setoption name UCI_Chess960 value false", `position fen ${standard} moves e1g1`, "eval"]);
  const refused = [
    [{ type: "eval", chess960: true, fen: standard, moves: ["e1g1"] }, engine, /Move 1 \(e1g1\) is not legal/],
    [{ type: "eval", fen: standard, moves: ["e1h1"] }, engine, /Move 1 \(e1h1\) is not legal/],
    [{ type: "eval", chess960: "yes", fen: standard }, engine, /chess960 must be true or false/],
    [{ type: "eval", chess960: true, fen: standard }, {}, /no UCI_Chess960/],
    [{ type: "eval", chess960: true, fen: "4k3/8/8/8/8/8/8/8 w - - 0 1" }, engine, /exactly one king/],
  ];
  for (const [request, e, message] of refused) assert.throws(() => lines(request, e), message, JSON.stringify(request));
});

test("FEN text as a person types it", () => {
  assert.equal(checkFen(" 4k3/8/8/8/8/8/8/4K3 b - -").fen, "4k3/8/8/8/8/8/8/4K3 b - - 0 1");
  assert.equal(checkFen("4k3/8/8/8/8/8/8/4K3 b - - 7").fen, "4k3/8/8/8/8/8/8/4K3 b - - 7 1");
  assert.equal(checkFen(START).fen, START);
  // a move number of 0, as puzzle collections write it, is move 1
  assert.equal(checkFen("4k3/8/8/8/8/8/8/4K3 b - - 1 0").fen, "4k3/8/8/8/8/8/8/4K3 b - - 1 1");
  assert.match(checkFen("4k3/8/8 w - - 0 1").error, /board cannot be read/);
  assert.match(checkFen("4k3/8/8/8/8/8/8/4K3 w - - 0 1 9").error, /six fields/);
});

test("castling rights: any notation in, KQkq out; what does not fit standard chess is dropped and named", () => {
  const cases = [
    // fen, chess960, the FEN written, the letters dropped
    ["r3k2r/8/8/8/8/8/8/R3K2R w HAha - 0 1", false, "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", []],
    ["r3k2r/8/8/8/8/8/8/R3K1R1 w KQkq - 0 1", false, "r3k2r/8/8/8/8/8/8/R3K1R1 w Qkq - 0 1", ["K"]],
    ["4k3/8/8/8/8/8/8/1R2K3 w KBQ - 0 1", true, "4k3/8/8/8/8/8/8/1R2K3 w Q - 0 1", ["K"]], // B and Q: the one rook
    // a Chess960 start read by the standard rules keeps no castling at all; by Chess960's it keeps all four
    ["bbqnnrkr/pppppppp/8/8/8/8/PPPPPPPP/BBQNNRKR w HFhf - 0 1", false,
      "bbqnnrkr/pppppppp/8/8/8/8/PPPPPPPP/BBQNNRKR w - - 0 1", ["H", "F", "h", "f"]],
    ["bbqnnrkr/pppppppp/8/8/8/8/PPPPPPPP/BBQNNRKR w HFhf - 0 1", true,
      "bbqnnrkr/pppppppp/8/8/8/8/PPPPPPPP/BBQNNRKR w KQkq - 0 1", []],
  ];
  for (const [fen, chess960, written, dropped] of cases) {
    assert.deepEqual(checkFen(fen, chess960), { fen: written, dropped }, fen);
  }
  // a standard castling is the king's two-square step, in and out
  const set = setUp("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", ["e1g1", "e8c8"]);
  assert.deepEqual(set.chess.history({ verbose: true }).map((m) => [m.lan, m.san]), [["e1g1", "O-O"], ["e8c8", "O-O-O"]]);
  assert.equal(set.chess.fen(), "2kr3r/8/8/8/8/8/8/R4RK1 w - - 2 2");
  assert.match(setUp("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", ["e1h1"]).error, /not legal/);
});

test("scores: centipawns and mates as the engine sends them, turned to White's view", () => {
  const cases = [
    [{ cp: 35 }, "w", { cp: 35 }],
    [{ cp: 35 }, "b", { cp: -35 }],
    [{ cp: 15999 }, "w", { cp: 15999 }], // a centipawn score is never read as a mate
    [{ mate: 3 }, "b", { mate: -3 }],
    [{ mate: -2 }, "b", { mate: 2 }],
    [{ mate: -1 }, "w", { mate: -1 }],
    [{ mate: 0 }, "b", { mate: 0, winner: "w" }],
    // The endgame tables' verdict turns with the score.
    [{ cp: 15870, tb: "win" }, "w", { cp: 15870, tb: "win" }],
    [{ cp: 15870, tb: "win" }, "b", { cp: -15870, tb: "loss" }],
    [{ cp: -15870, tb: "loss" }, "b", { cp: 15870, tb: "win" }],
    [{ cp: 1, tb: "draw" }, "b", { cp: -1, tb: "draw" }],
  ];
  for (const [raw, turn, want] of cases) assert.deepEqual(whiteView(raw, turn), want, JSON.stringify(raw));
});

test("a principal variation in SAN stops at its first move that is not legal", () => {
  assert.deepEqual(sanLine(START, ["e2e4", "e7e5", "g1f3", "a1a5", "b8c6"]), ["e4", "e5", "Nf3"]);
  assert.deepEqual(sanLine("4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", ["e1c1"]), ["O-O-O"]);
});

test("the analysis writes the endgame tables' verdict in words", async () => {
  const { formatScore } = await import("../public/js/charts.js");
  assert.equal(formatScore({ cp: 15870, tb: "win" }), "TB win");
  assert.equal(formatScore({ cp: -15870, tb: "loss" }), "TB loss");
  assert.equal(formatScore({ cp: 0, tb: "draw" }), "draw (TB)");
  assert.equal(formatScore({ cp: 35 }), "+0.35");
  assert.equal(formatScore({ mate: 3, tb: "win" }), "M3");
});

test("a review asks for positions of a game by ply, each with its own board to check the answers", () => {
  const job = req({ type: "review", fen: START, moves: ["e2e4", "e7e5", "g1f3"], nodes: 100000 });
  assert.equal(job.kind, "review");
  assert.equal(job.nodes, 100000);
  assert.deepEqual(job.positions.map((p) => [p.ply, p.moves.join(" "), p.chess.fen().split(" ")[0]]), [
    [0, "", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR"],
    [1, "e2e4", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR"],
    [2, "e2e4 e7e5", "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR"],
    [3, "e2e4 e7e5 g1f3", "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R"],
  ]);
  const some = req({ type: "review", fen: START, moves: ["e2e4", "e7e5"], nodes: 5000, plies: [2, 0] });
  assert.deepEqual(some.positions.map((p) => p.ply), [2, 0]);
  const refused = [
    [{ type: "review", fen: START, moves: ["e2e4"], nodes: 999 }, / nodes must be a whole number from 1000 to 100000000\.$/],
    [{ type: "review", fen: START, moves: ["e2e4"] }, / nodes must be/],
    [{ type: "review", fen: START, moves: ["e2e4"], nodes: 5000, plies: [0, 2] }, /plies must be distinct whole numbers from 0 to 1/],
    [{ type: "review", fen: START, moves: ["e2e4"], nodes: 5000, plies: [1, 1] }, /plies must be distinct/],
    [{ type: "review", fen: START, moves: ["e2e4"], nodes: 5000, plies: "all" }, /plies must be a list/],
    [{ type: "review", fen: START, moves: ["e2e5"], nodes: 5000 }, /Move 1 \(e2e5\) is not legal/],
  ];
  for (const [request, why] of refused) assert.throws(() => req(request), why, JSON.stringify(request));
});
