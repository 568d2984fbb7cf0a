// One page's conversation with its own engine process. The engine does one
// thing at a time, so requests wait in a queue; a new search replaces a
// search still waiting (an evaluation likewise), and any new request stops a
// running search.
// After "stop" nothing else is sent until the search's "bestmove" has
// arrived, and "isready" is sent only while no search runs, so the session
// works whether or not the engine answers "isready" during a search.
import { Engine } from "./engine.js";
import { parseInfo, parseBestmove, parseEval, parseOption, EVAL_END } from "./uci.js";
import { parseRequest, RequestError, LIMITS } from "./requests.js";
import { playUci } from "#shared/position.js";
import { runReview } from "./review-pool.js";

export const TIMEOUTS = {
  handshake: 10_000, // "uci" to "uciok", "isready" to "readyok" at start
  ready: 30_000, // "isready" after new game or options
  stop: 10_000, // "stop" to "bestmove"
  eval: 10_000, // "eval" to "Final evaluation"
  finiteSearch: 600_000, // a bounded search that has not ended is stopped
  clockSlack: 10_000, // beyond the side's clock before a clocked search is stopped
};

const MAX_QUEUE = 16;
const MAX_EVAL_LINES = 200;
export const MAX_RESTARTS_PER_MINUTE = 5;
// An infinite search that reaches this depth has nothing more to find: the
// session ends it, so that the page does not show a thinking engine that
// has stopped working.
const GREATEST_DEPTH = LIMITS.depth[1];

function isRestart(text) {
  try {
    return JSON.parse(text)?.type === "restart";
  } catch {
    return false;
  }
}

// The engine shows a table win as 15871 - h centipawns (h plies away) and a
// table loss likewise below 0; a position within the tables that it scores
// 0, or 1 and -1 (a win or loss the fifty-move rule turns into a draw), is a
// table draw.
const TB_WIN_BAND = 15743;

// Whether the root position is within the loaded tables: no castling right
// and at most as many pieces as the largest table.
function inTables(chess, pieces) {
  const fen = chess.fen().split(" ");
  return fen[2] === "-" && fen[0].replace(/[^a-zA-Z]/g, "").length <= pieces;
}

// "win", "loss" or "draw" (from the side to move's view) for a score the
// tables gave, or null.
function tableResult(score, rootInTables) {
  if (!score || score.cp === undefined) return null;
  if (score.cp >= TB_WIN_BAND) return "win";
  if (score.cp <= -TB_WIN_BAND) return "loss";
  return rootInTables && Math.abs(score.cp) <= 1 ? "draw" : null;
}

export class Session {
  // send(object) delivers a message to the page.
  constructor(enginePath, send, { timeouts = TIMEOUTS, syzygy = null } = {}) {
    this.enginePath = enginePath;
    this.syzygy = syzygy; // the engine's SyzygyPath, or null
    this.send = send;
    this.timeouts = timeouts;
    this.queue = [];
    this.current = null; // the job the engine is working on
    this.engine = null;
    this.state = "stopped";
    this.restarts = [];
    this.early = []; // requests that came during the handshake
    this.closed = false;
    this.startEngine();
  }

  setState(state, message) {
    this.state = state;
    this.send(message ? { type: "state", state, message } : { type: "state", state });
  }

  startEngine() {
    const engine = new Engine(this.enginePath);
    this.engine = engine;
    this.current = { kind: "handshake", step: "uciok" };
    this.name = null;
    this.options = [];
    this.elo = null; // [min, max] of UCI_Elo, with UCI_LimitStrength
    this.chess960 = false; // whether the engine has UCI_Chess960
    this.tablePieces = 0; // the pieces of the largest endgame table the engine loaded
    engine.on("line", (line) => this.onLine(line));
    engine.on("exit", (result) => this.onExit(engine, result));
    this.setState("starting");
    engine.start();
    if (engine.alive) {
      engine.write("uci");
      this.arm(this.timeouts.handshake, "The engine did not answer \"uci\".");
    }
  }

  arm(ms, reason) {
    clearTimeout(this.timer);
    this.timer = setTimeout(() => this.engine.fail(reason), ms);
  }

  disarm() {
    clearTimeout(this.timer);
  }

  onExit(engine, result) {
    if (engine !== this.engine) return;
    this.disarm();
    const job = this.current;
    this.current = null;
    for (const waiting of this.queue) this.send({ type: "superseded", id: waiting.id });
    this.queue = [];
    if (job && job.id !== undefined && (job.kind === "search" || job.kind === "eval")) {
      this.send({ type: "error", id: job.id, message: "The engine ended before it answered." });
    }
    if (this.closed || result.expected) return;
    let message;
    if (result.error) message = result.error;
    else if (result.signal) message = `The engine crashed (signal ${result.signal}).`;
    else message = `The engine exited unexpectedly (exit status ${result.code}).`;
    this.setState(result.error && !engine.child ? "failed" : "crashed", message);
    this.receiveEarly(); // answered now that there is no engine
  }

  onLine(line) {
    const job = this.current;
    if (!job) return;
    if (line.startsWith("info string ")) {
      const tables = /^info string SyzygyPath: .*the largest for (\d) pieces/.exec(line);
      if (tables) this.tablePieces = Number(tables[1]);
      this.send({ type: "log", text: line.slice(12, 512) });
      return;
    }
    switch (job.kind) {
      case "handshake":
        if (job.step === "uciok") {
          const m = /^id name (.*)$/.exec(line);
          if (m) this.name = m[1].slice(0, 100);
          const o = parseOption(line);
          if (o && this.options.length < 100) {
            this.options.push(o.name.slice(0, 50));
            if (o.name.toLowerCase() === "uci_elo" && o.min !== undefined) job.eloOption = o;
          }
          if (line === "uciok") {
            const limits = this.options.some((n) => n.toLowerCase() === "uci_limitstrength");
            this.elo = limits && job.eloOption ? [job.eloOption.min, job.eloOption.max] : null;
            this.chess960 = this.options.some((n) => n.toLowerCase() === "uci_chess960");
            if (this.syzygy && this.options.some((n) => n.toLowerCase() === "syzygypath")) {
              this.engine.write(`setoption name SyzygyPath value ${this.syzygy}`);
            }
            // The chances of a win, a draw and a loss beside the scores,
            // when the engine can give them.
            if (this.options.some((n) => n.toLowerCase() === "uci_showwdl")) {
              this.engine.write("setoption name UCI_ShowWDL value true");
            }
            job.step = "readyok";
            this.engine.write("isready");
            this.arm(this.timeouts.handshake, "The engine did not answer \"isready\".");
          }
        } else if (line === "readyok") {
          this.disarm();
          this.current = null;
          this.send({ type: "engine", name: this.name || "engine", options: this.options, elo: this.elo, chess960: this.chess960 });
          this.setState("idle");
          this.receiveEarly();
          this.pump();
        }
        return;
      case "newgame":
      case "options":
        if (line === "readyok") this.finishJob({ type: "done", id: job.id, kind: job.kind });
        return;
      case "eval":
        job.output.push(line);
        if (EVAL_END.test(line.trim())) {
          let message;
          try {
            message = { type: "eval", id: job.id, table: parseEval(job.output) };
          } catch (e) {
            message = { type: "eval", id: job.id, error: `The engine's evaluation could not be read: ${e.message}.` };
          }
          this.finishJob(message);
        } else if (job.output.length > MAX_EVAL_LINES) {
          this.engine.fail("The engine's evaluation did not end.");
        }
        return;
      case "search":
        this.onSearchLine(job, line);
        return;
      default:
    }
  }

  onSearchLine(job, line) {
    const info = parseInfo(line);
    if (info) {
      if (job.stopped) return; // the page has moved on
      // Only the legal beginning of a principal variation is passed on.
      const chess = job.chess;
      const pv = [];
      for (const m of info.pv) {
        if (!playUci(chess, m)) break;
        pv.push(m);
      }
      for (let i = 0; i < pv.length; i++) chess.undo();
      info.pv = pv;
      job.inTables ??= this.tablePieces > 0 && inTables(chess, this.tablePieces);
      const tb = tableResult(info.score, job.inTables);
      if (tb) info.score.tb = tb;
      this.send({ type: "info", id: job.id, ...info });
      if (job.infinite && info.depth >= GREATEST_DEPTH && !job.complete) {
        job.complete = true;
        this.engine.write("stop");
        this.arm(this.timeouts.stop, "The engine did not answer \"stop\".");
      }
      return;
    }
    const best = parseBestmove(line);
    if (best === undefined) return;
    const legal = job.chess.moves({ verbose: true, withSan: false });
    let move = null;
    if (best !== null) {
      if (!playUci(job.chess, best)) {
        this.engine.fail(`The engine answered an illegal move (${best.slice(0, 10)}).`);
        return;
      }
      move = best;
    } else if (legal.length) {
      this.engine.fail("The engine answered no move in a position with legal moves.");
      return;
    }
    this.finishJob({ type: "bestmove", id: job.id, move, stopped: !!job.stopped, complete: !!job.complete && !job.stopped });
  }

  finishJob(message) {
    this.disarm();
    this.current = null;
    this.send(message);
    if (this.state !== "idle") this.setState("idle");
    this.pump();
  }

  // Requests are checked against what the engine offers, so those that come
  // while it has not said so yet wait for the end of the handshake (or of
  // the engine).
  receiveEarly() {
    const early = this.early;
    this.early = [];
    // All of them are queued before the first is sent, so a later search
    // replaces an earlier one as it would have in the queue.
    this.holding = true;
    for (const text of early) this.receive(text);
    this.holding = false;
  }

  // Handles one message from the page.
  receive(text) {
    if (this.current?.kind === "handshake" && this.engine?.alive && !isRestart(text)) {
      if (this.early.length >= MAX_QUEUE) this.send({ type: "error", message: "Too many requests are waiting." });
      else this.early.push(text);
      return;
    }
    let job;
    try {
      job = parseRequest(text, { elo: this.elo, chess960: this.chess960 });
    } catch (e) {
      if (!(e instanceof RequestError)) throw e;
      let id;
      try {
        id = JSON.parse(text)?.id;
      } catch {
        // no id to report
      }
      this.send({ type: "error", id: Number.isSafeInteger(id) ? id : undefined, message: e.message });
      return;
    }
    if (job.kind === "restart") {
      this.restart();
      return;
    }
    if (!this.engine?.alive) {
      this.send({ type: "error", id: job.id, message: "The engine is not running; restart it." });
      return;
    }
    if (job.kind === "review" || job.kind === "cancel-review") {
      this.startReview(job);
      return;
    }
    if (job.kind === "stop") {
      this.dropWaiting((j) => j.kind === "search" || j.kind === "eval");
      this.stopSearch();
      return;
    }
    if (job.kind === "search" || job.kind === "eval") this.dropWaiting((j) => j.kind === job.kind);
    if (this.queue.length >= MAX_QUEUE) {
      this.send({ type: "error", id: job.id, message: "Too many requests are waiting." });
      return;
    }
    this.queue.push(job);
    this.stopSearch();
    this.pump();
  }

  dropWaiting(test) {
    this.queue = this.queue.filter((j) => {
      if (!test(j)) return true;
      this.send({ type: "superseded", id: j.id });
      return false;
    });
  }

  stopSearch() {
    const job = this.current;
    if (job?.kind !== "search" || job.stopped) return;
    if (job.complete) {
      job.stopped = true; // "stop" is on its way already
      return;
    }
    job.stopped = true;
    this.engine.write("stop");
    this.setState("stopping");
    this.arm(this.timeouts.stop, "The engine did not answer \"stop\".");
  }

  pump() {
    if (this.holding || this.current || !this.engine?.alive || this.engine.ending) return;
    const job = this.queue.shift();
    if (!job) return;
    this.current = job;
    for (const line of job.lines) this.engine.write(line);
    if (job.kind === "search") {
      this.setState("thinking");
      if (!job.infinite) this.watch(job);
    } else if (job.kind === "eval") {
      job.output = [];
      this.arm(this.timeouts.eval, "The engine's evaluation did not end.");
    } else {
      this.setState("busy");
      this.arm(this.timeouts.ready, "The engine did not answer \"isready\".");
    }
  }

  // A bounded search that runs far past its limit is stopped (and the engine
  // killed if it then ignores "stop").
  watch(job) {
    const go = job.lines.find((l) => l.startsWith("go ")).split(" ");
    const value = (key) => {
      const i = go.indexOf(key);
      return i > 0 ? Number(go[i + 1]) : undefined;
    };
    const side = job.chess.turn() === "w" ? value("wtime") : value("btime");
    const limits = [value("movetime"), side].filter((x) => x !== undefined);
    const ms = limits.length ? Math.min(...limits) + this.timeouts.clockSlack : this.timeouts.finiteSearch;
    clearTimeout(this.timer);
    this.timer = setTimeout(() => this.stopSearch(), ms);
  }

  // A review runs on engine processes of its own, beside this page's engine;
  // a new review (or a cancel) ends the one still running.
  startReview(job) {
    const old = this.review;
    this.review = null;
    if (old) {
      old.run.cancel();
      this.send({ type: "superseded", id: old.id });
    }
    if (job.kind !== "review") return;
    const entry = { id: job.id };
    this.review = entry;
    entry.run = runReview(this.enginePath, job.positions, job.nodes, {
      syzygy: this.syzygy,
      onResult: (r) => {
        // A table's verdict is named as in the analysis.
        const at = job.positions.find((p) => p.ply === r.ply);
        const tb = tableResult(r.score, this.tablePieces > 0 && inTables(at.chess, this.tablePieces));
        if (tb) r.score.tb = tb;
        this.send({ type: "review", id: job.id, ...r });
      },
      onEnd: (error) => {
        if (this.review !== entry) return;
        this.review = null;
        this.send(error ? { type: "error", id: job.id, message: error } : { type: "review-done", id: job.id, nodes: job.nodes });
      },
    });
  }

  restart() {
    const now = Date.now();
    this.restarts = this.restarts.filter((t) => now - t < 60_000);
    if (this.restarts.length >= MAX_RESTARTS_PER_MINUTE) {
      this.send({ type: "error", message: "Too many restarts; wait a minute." });
      return;
    }
    this.restarts.push(now);
    const old = this.engine;
    this.engine = null;
    this.disarm();
    if (old?.alive) {
      old.end();
    }
    this.queue = [];
    this.current = null;
    this.startEngine();
  }

  close() {
    this.closed = true;
    this.review?.run.cancel();
    this.review = null;
    this.disarm();
    this.engine?.end();
  }
}
