// One engine process: started, spoken to line by line, and ended. Every
// process started here is recorded in `running` until it has exited, so the
// server can end them all when it stops, and tests can see that none is left.
import { spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import { EventEmitter } from "node:events";
import { LineSplitter } from "./uci.js";

export const running = new Set();

// On Linux, `setpriv --pdeathsig KILL` makes the kernel kill the engine when
// the server dies without a chance to clean up (SIGKILL, a crash). Without
// it, an engine in an infinite search would go on after its input closed.
let deathSignalWrapper;
function wrapper() {
  if (deathSignalWrapper === undefined) {
    deathSignalWrapper = null;
    if (process.platform === "linux") {
      const probe = spawnSync("setpriv", ["--pdeathsig", "KILL", "--", "true"], { stdio: "ignore" });
      if (probe.status === 0) deathSignalWrapper = "setpriv";
    }
  }
  return deathSignalWrapper;
}

// Why a path cannot be started, in words, or null if it looks runnable.
export function checkEnginePath(path) {
  try {
    const st = fs.statSync(path);
    if (!st.isFile()) return `The engine path ${path} is not a file.`;
    fs.accessSync(path, fs.constants.X_OK);
    return null;
  } catch (e) {
    if (e.code === "ENOENT") return `The engine binary ${path} is missing: build it first (see the README).`;
    if (e.code === "EACCES") return `The engine binary ${path} is not executable.`;
    return `The engine binary ${path} cannot be used: ${e.message}`;
  }
}

// Events: "line" (text), "exit" ({code, signal, error}). `alive` is true
// from start() until the process has exited.
export class Engine extends EventEmitter {
  constructor(path, { maxLineLength = 65536 } = {}) {
    super();
    this.path = path;
    this.splitter = new LineSplitter(maxLineLength);
    this.child = null;
    this.alive = false;
    this.ending = false;
  }

  start() {
    const problem = checkEnginePath(this.path);
    if (problem) {
      queueMicrotask(() => this.emit("exit", { code: null, signal: null, error: problem }));
      return;
    }
    const wrap = wrapper();
    const [cmd, args] = wrap ? [wrap, ["--pdeathsig", "KILL", "--", this.path]] : [this.path, []];
    const child = spawn(cmd, args, { stdio: ["pipe", "pipe", "ignore"] });
    this.child = child;
    this.alive = true;
    running.add(child);
    child.stdout.setEncoding("utf8");
    child.stdout.on("data", (chunk) => {
      let lines;
      try {
        lines = this.splitter.push(chunk);
      } catch (e) {
        this.fail(e.message);
        return;
      }
      for (const line of lines) {
        if (!this.alive) return;
        this.emit("line", line);
      }
    });
    // A write to an engine that has just died fails with EPIPE; the exit
    // event reports the death.
    child.stdin.on("error", () => {});
    child.on("error", (e) => this.finish({ code: null, signal: null, error: `The engine could not be started: ${e.message}` }));
    child.on("exit", (code, signal) => this.finish({ code, signal }));
  }

  get pid() {
    return this.child?.pid;
  }

  write(line) {
    if (!this.alive || this.ending) return;
    this.child.stdin.write(line + "\n");
  }

  // Ends the engine for a reason of our own: "stop" and "quit", then a kill if
  // it has not gone within graceMs.
  end(graceMs = 500) {
    if (!this.alive || this.ending) return;
    this.ending = true;
    this.child.stdin.write("stop\nquit\n");
    this.child.stdin.end();
    this.killTimer = setTimeout(() => this.kill(), graceMs);
    this.killTimer.unref?.();
  }

  kill() {
    if (this.alive) this.child.kill("SIGKILL");
  }

  // The engine misbehaved: it is killed and the exit reports why.
  fail(reason) {
    this.failure = reason;
    this.ending = true;
    this.kill();
  }

  finish(result) {
    if (!this.alive && this.child) return;
    this.alive = false;
    clearTimeout(this.killTimer);
    if (this.child) running.delete(this.child);
    if (this.failure) result.error = this.failure;
    result.expected = this.ending && !this.failure;
    this.emit("exit", result);
  }
}

// Kills every engine process still running; used when the server stops.
export function killAll() {
  for (const child of running) {
    try {
      child.kill("SIGKILL");
    } catch {
      // already gone
    }
  }
}
