// Turns a request from the page into the UCI lines for the engine. Nothing
// the page sends is copied into a line: positions are checked and rewritten
// by shared/rules.js (chessops, for standard chess and Chess960), moves must
// be legal, numbers must be integers within bounds (an Elo within the
// engine's own range), and every keyword comes from this file. Anything else is refused with a
// sentence the page can show.
import os from "node:os";
import { setUp, uciOf, newChess, playUci } from "#shared/position.js";

export const LIMITS = {
  id: [0, 2 ** 31 - 1],
  depth: [1, 63],
  nodes: [1, 1_000_000_000],
  movetime: [1, 3_600_000],
  wtime: [0, 86_400_000],
  btime: [0, 86_400_000],
  winc: [0, 3_600_000],
  binc: [0, 3_600_000],
  movestogo: [1, 500],
  hash: [1, 1024],
  threads: [1, Math.max(1, Math.min(64, os.cpus().length))],
  multipv: [1, 5],
  reviewNodes: [1000, 100_000_000],
};

export class RequestError extends Error {}

function integer(value, name, shown = name) {
  const [low, high] = LIMITS[name];
  if (!Number.isSafeInteger(value) || value < low || value > high) {
    throw new RequestError(`${shown} must be a whole number from ${low} to ${high}.`);
  }
  return value;
}

// The rules of a position: standard chess, or Chess960 when the request
// says so. The engine is told with every position, as one engine may play a
// Chess960 game and analyse a standard one.
function rulesLines(request, engine) {
  if (request.chess960 !== undefined && typeof request.chess960 !== "boolean") {
    throw new RequestError("chess960 must be true or false when given.");
  }
  if (request.chess960 && !engine.chess960) throw new RequestError("The engine has no UCI_Chess960: it plays standard chess only.");
  return engine.chess960 ? [`setoption name UCI_Chess960 value ${request.chess960 === true}`] : [];
}

function position(request, engine) {
  const rules = rulesLines(request, engine);
  const set = setUp(request.fen, request.moves ?? [], request.chess960 === true);
  if (set.error) throw new RequestError(set.error);
  // The engine gets the normalised FEN and the moves as the rules wrote them:
  // castling as the king's two-square step in a standard game, as the king
  // taking its own rook in a Chess960 game (as the engine reads it with
  // UCI_Chess960).
  const moves = set.chess.history({ verbose: true }).map(uciOf);
  const line = moves.length ? `position fen ${set.fen} moves ${moves.join(" ")}` : `position fen ${set.fen}`;
  return { chess: set.chess, lines: [...rules, line] };
}

const CLOCK_KEYS = ["wtime", "btime", "winc", "binc", "movestogo"];

function goLine(limit) {
  if (limit === null || typeof limit !== "object" || Array.isArray(limit)) {
    throw new RequestError("A search needs a limit.");
  }
  const known = new Set(["infinite", "depth", "nodes", "movetime", ...CLOCK_KEYS]);
  for (const key of Object.keys(limit)) {
    if (!known.has(key)) throw new RequestError(`Unknown search limit "${String(key).slice(0, 20)}".`);
  }
  if (limit.infinite !== undefined && limit.infinite !== true) {
    throw new RequestError("infinite must be true when given.");
  }
  const words = ["go"];
  let bounded = false;
  for (const key of ["depth", "nodes", "movetime"]) {
    if (limit[key] !== undefined) {
      words.push(key, String(integer(limit[key], key)));
      bounded = true;
    }
  }
  const clock = CLOCK_KEYS.filter((k) => limit[k] !== undefined);
  if (clock.length) {
    if (limit.wtime === undefined || limit.btime === undefined) {
      throw new RequestError("A clock needs both wtime and btime.");
    }
    for (const key of clock) words.push(key, String(integer(limit[key], key)));
    bounded = true;
  }
  if (limit.infinite) {
    if (bounded) throw new RequestError("An infinite search takes no other limit.");
    words.push("infinite");
  } else if (!bounded) {
    throw new RequestError("A search needs a depth, nodes, movetime, clock or infinite limit.");
  }
  return { line: words.join(" "), infinite: !!limit.infinite };
}

// The strength of a search: an Elo within the engine's UCI_Elo range, or
// full strength when the request names none. The engine is told with every
// search, as the same engine plays the game and analyses.
function strengthLines(request, engine) {
  const range = engine.elo;
  if (request.elo === undefined || request.elo === null) {
    return range ? ["setoption name UCI_LimitStrength value false"] : [];
  }
  if (!range) throw new RequestError("The engine has no UCI_Elo: it plays at full strength only.");
  const [low, high] = range;
  if (!Number.isSafeInteger(request.elo) || request.elo < low || request.elo > high) {
    throw new RequestError(`elo must be a whole number from ${low} to ${high}.`);
  }
  return ["setoption name UCI_LimitStrength value true", `setoption name UCI_Elo value ${request.elo}`];
}

// A review: the positions of a game (after 0, 1, ... moves, or the plies
// listed) to be searched by a fixed node count each.
function reviewPositions(request, engine) {
  rulesLines(request, engine);
  const chess960 = request.chess960 === true;
  const set = setUp(request.fen, request.moves ?? [], chess960);
  if (set.error) throw new RequestError(set.error);
  const nodes = integer(request.nodes, "reviewNodes", "nodes");
  const moves = set.chess.history({ verbose: true }).map(uciOf);
  let plies = request.plies ?? moves.map((_, i) => i + 1).concat(0).sort((a, b) => a - b);
  if (!Array.isArray(plies) || plies.length > moves.length + 1) {
    throw new RequestError("plies must be a list of positions of the game.");
  }
  const seen = new Set();
  for (const ply of plies) {
    if (!Number.isSafeInteger(ply) || ply < 0 || ply > moves.length || seen.has(ply)) {
      throw new RequestError(`plies must be distinct whole numbers from 0 to ${moves.length}.`);
    }
    seen.add(ply);
  }
  // The game played once; each position wanted is taken from it on the way
  // (its own game from its FEN, enough to check the engine's answers).
  const at = new Map();
  const game = newChess(set.fen, chess960);
  for (let ply = 0; ply <= moves.length; ply++) {
    if (seen.has(ply)) at.set(ply, newChess(game.fen(), chess960));
    if (ply < moves.length) playUci(game, moves[ply]);
  }
  const positions = plies.map((ply) => ({ ply, fen: set.fen, moves: moves.slice(0, ply), chess: at.get(ply), chess960 }));
  return { nodes, positions, lines: [] };
}

// Returns a job: {kind, id, lines, ...}. kind is one of "search", "eval",
// "newgame", "options", "stop", "restart". engine tells what the running
// engine offers: {elo: [min, max]} when it has UCI_LimitStrength and UCI_Elo,
// {chess960: true} when it has UCI_Chess960.
export function parseRequest(text, engine = {}) {
  let request;
  try {
    request = JSON.parse(text);
  } catch {
    throw new RequestError("The request is not JSON.");
  }
  if (request === null || typeof request !== "object" || Array.isArray(request)) {
    throw new RequestError("The request must be an object.");
  }
  const id = request.id === undefined ? 0 : integer(request.id, "id");
  switch (request.type) {
    case "search": {
      const pos = position(request, engine);
      const go = goLine(request.limit);
      const strength = strengthLines(request, engine);
      return { kind: "search", id, chess: pos.chess, infinite: go.infinite, lines: [...strength, ...pos.lines, go.line] };
    }
    case "eval": {
      const pos = position(request, engine);
      return { kind: "eval", id, chess: pos.chess, lines: [...pos.lines, "eval"] };
    }
    case "review":
      return { kind: "review", id, ...reviewPositions(request, engine) };
    case "cancel-review":
      return { kind: "cancel-review", id, lines: [] };
    case "newgame":
      return { kind: "newgame", id, lines: ["ucinewgame", "isready"] };
    case "options": {
      const lines = [];
      if (request.hash !== undefined) lines.push(`setoption name Hash value ${integer(request.hash, "hash")}`);
      if (request.threads !== undefined) {
        lines.push(`setoption name Threads value ${integer(request.threads, "threads")}`);
      }
      if (request.multipv !== undefined) {
        lines.push(`setoption name MultiPV value ${integer(request.multipv, "multipv")}`);
      }
      if (!lines.length) throw new RequestError("Options need hash, threads or multipv.");
      lines.push("isready");
      return { kind: "options", id, lines };
    }
    case "stop":
      return { kind: "stop", id, lines: [] };
    case "restart":
      return { kind: "restart", id, lines: [] };
    default:
      throw new RequestError(`Unknown request type "${String(request.type).slice(0, 20)}".`);
  }
}
