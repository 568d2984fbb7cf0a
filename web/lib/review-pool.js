// Searches a list of positions by a fixed node count on several engine
// processes at once, each position from a cleared hash ("Clear Hash", or
// "ucinewgame" where the engine has no such button), so that a position's
// score and best move are the same whichever process searched it and
// whatever it searched before: a game reviewed twice gets the same marks.
// The processes are started for the one run and ended after it.
import os from "node:os";
import { Engine } from "./engine.js";
import { parseInfo, parseBestmove } from "./uci.js";
import { playUci } from "#shared/position.js";

export const REVIEW_TIMEOUTS = { handshake: 10_000, search: 600_000 };

export function reviewWorkers() {
  return Math.max(1, Math.min(4, os.cpus().length));
}

// nodes: the count per position ({depth} instead for measurements).
// positions: [{ply, fen, moves, chess, chess960}] (chess: the position, to
// check the answers); onResult({ply, score, depth, best, pv}) with the score
// from the side to move's view; onEnd(error or null) once, after the last
// result, a failure or cancel() (then with null and no more results).
// syzygy: the tables' SyzygyPath, given to an engine that has the option,
// so the review knows what the page's engine knows.
export function runReview(enginePath, positions, nodes,
  { workers = reviewWorkers(), onResult, onEnd, timeouts = REVIEW_TIMEOUTS, syzygy = null }) {
  const waiting = positions.slice();
  const engines = [];
  let ended = false;
  let open = 0;

  const finish = (error) => {
    if (ended) return;
    ended = true;
    for (const e of engines) e.engine.end();
    onEnd(error);
  };

  function next(worker) {
    if (ended) return;
    const job = waiting.shift();
    if (!job) {
      worker.engine.end();
      if (--open === 0) finish(null);
      return;
    }
    worker.job = job;
    worker.last = null;
    const e = worker.engine;
    e.write(worker.clearHash ? "setoption name Clear Hash" : "ucinewgame");
    if (worker.chess960Option) e.write(`setoption name UCI_Chess960 value ${job.chess960 === true}`);
    e.write(job.moves.length ? `position fen ${job.fen} moves ${job.moves.join(" ")}` : `position fen ${job.fen}`);
    e.write(typeof nodes === "number" ? `go nodes ${nodes}` : `go depth ${nodes.depth}`);
    worker.arm(timeouts.search, "The engine did not finish a review search.");
  }

  function onLine(worker, line) {
    if (ended) return;
    if (worker.step === "uciok") {
      if (/^option name Clear Hash type button/.test(line)) worker.clearHash = true;
      if (/^option name UCI_Chess960 type check/.test(line)) worker.chess960Option = true;
      if (/^option name SyzygyPath type string/.test(line)) worker.syzygyOption = true;
      if (line === "uciok") {
        worker.step = "readyok";
        if (syzygy && worker.syzygyOption) worker.engine.write(`setoption name SyzygyPath value ${syzygy}`);
        worker.engine.write("isready");
      }
      return;
    }
    if (worker.step === "readyok") {
      if (line === "readyok") {
        worker.step = "search";
        next(worker);
      }
      return;
    }
    const info = parseInfo(line);
    if (info) {
      if ((info.multipv ?? 1) === 1 && !info.bound) worker.last = info;
      return;
    }
    const best = parseBestmove(line);
    if (best === undefined) return;
    clearTimeout(worker.timer);
    const job = worker.job;
    const legal = job.chess.moves().length > 0;
    if (best === null ? legal : !playUci(job.chess, best)) {
      finish(`The engine answered an illegal move (${String(best).slice(0, 10)}) in a review.`);
      return;
    }
    if (best !== null) job.chess.undo();
    if (!worker.last) {
      finish("The engine gave no score in a review search.");
      return;
    }
    const pv = [];
    for (const m of worker.last.pv) {
      if (!playUci(job.chess, m)) break;
      pv.push(m);
    }
    for (let i = 0; i < pv.length; i++) job.chess.undo();
    onResult({ ply: job.ply, score: worker.last.score, depth: worker.last.depth, best, pv });
    next(worker);
  }

  const count = Math.max(1, Math.min(workers, positions.length));
  if (!positions.length) {
    queueMicrotask(() => finish(null));
    return { cancel() {} };
  }
  for (let i = 0; i < count; i++) {
    const engine = new Engine(enginePath);
    const worker = { engine, step: "uciok", clearHash: false, chess960Option: false };
    worker.arm = (ms, reason) => {
      clearTimeout(worker.timer);
      worker.timer = setTimeout(() => engine.fail(reason), ms);
    };
    engines.push(worker);
    engine.on("line", (line) => onLine(worker, line));
    engine.on("exit", (result) => {
      clearTimeout(worker.timer);
      if (ended || result.expected) return;
      finish(result.error || "The engine ended during a review.");
    });
    open++;
    engine.start();
    engine.write("uci");
    worker.arm(timeouts.handshake, "The engine did not answer \"uci\".");
  }
  return {
    cancel() {
      for (const w of engines) clearTimeout(w.timer);
      finish(null);
    },
  };
}
