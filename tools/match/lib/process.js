// An engine's process: started in a process group of its own, its standard
// output read as lines, one waiter at a time for the line it needs.
import { spawn } from 'node:child_process';
import { performance } from 'node:perf_hooks';

import { splitCommand } from './cmdline.js';

export class EngineError extends Error {
  constructor(kind, message) {
    super(message);
    this.kind = kind; // 'timeout' or 'exit'
  }
}

// Every process started and not yet ended, so that an interrupted match can
// kill them all.
const running = new Set();

export function killAllEngines() {
  for (const p of running) p.kill();
}

export class EngineProcess {
  constructor(command, { label = 'engine', debug = false } = {}) {
    this.argv = splitCommand(command);
    this.label = label;
    this.debug = debug;
    this.exited = false;
    this.waiter = null;
    this.onLine = null; // sees every line, before any waiter
    this.buffer = '';
  }

  start() {
    const child = spawn(this.argv[0], this.argv.slice(1), { stdio: ['pipe', 'pipe', 'pipe'], detached: true });
    this.child = child;
    running.add(this);
    child.stdout.setEncoding('utf8');
    child.stdout.on('data', (data) => this.receive(data));
    child.stderr.on('data', (data) => {
      if (this.debug) process.stderr.write(`${this.label} stderr: ${data}`);
    });
    child.stdin.on('error', () => {}); // a dead engine's pipe; its exit is reported below
    const ended = (why) => {
      if (this.exited) return;
      this.exited = true;
      this.exitReason = why;
      running.delete(this);
      try {
        process.kill(-child.pid, 'SIGKILL'); // whatever it started itself
      } catch {
        // the group is gone already
      }
      this.fail(new EngineError('exit', `${this.label} ${why}`));
    };
    child.on('error', (error) => ended(`cannot be started (${error.message})`));
    child.on('exit', (code, signal) => ended(signal ? `ended by signal ${signal}` : `exited with status ${code}`));
  }

  receive(data) {
    const now = performance.now();
    this.buffer += data;
    let end;
    while ((end = this.buffer.indexOf('\n')) >= 0) {
      const line = this.buffer.slice(0, end).replace(/\r$/, '');
      this.buffer = this.buffer.slice(end + 1);
      if (this.debug) process.stderr.write(`${this.label} > ${line}\n`);
      if (this.onLine) this.onLine(line);
      if (this.waiter && this.waiter.test(line)) {
        const { resolve, timer } = this.waiter;
        clearTimeout(timer);
        this.waiter = null;
        resolve({ line, time: now });
      }
    }
    // A line never ends: keep memory bounded.
    if (this.buffer.length > 1 << 20) this.buffer = this.buffer.slice(-(1 << 16));
  }

  send(line) {
    if (this.exited) return;
    if (this.debug) process.stderr.write(`${this.label} < ${line}\n`);
    this.child.stdin.write(`${line}\n`);
  }

  // The first line that passes test, with the time it was read
  // (performance.now()); rejects with an EngineError on timeout (ms) or exit.
  waitFor(test, timeout, what) {
    if (this.exited) return Promise.reject(new EngineError('exit', `${this.label} ${this.exitReason}`));
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.waiter = null;
        reject(new EngineError('timeout', `${this.label}: no ${what} within ${Math.round(timeout)} ms`));
      }, Math.max(0, timeout));
      this.waiter = { test, resolve, reject, timer };
    });
  }

  fail(error) {
    if (!this.waiter) return;
    const { reject, timer } = this.waiter;
    clearTimeout(timer);
    this.waiter = null;
    reject(error);
  }

  // Ends the process group at once; from now on the process counts as
  // exited (its exit event may come later), so it is started afresh.
  kill() {
    if (this.child && !this.exited) {
      try {
        process.kill(-this.child.pid, 'SIGKILL');
      } catch {
        try {
          this.child.kill('SIGKILL');
        } catch {
          // already gone
        }
      }
      this.exited = true;
      this.exitReason = 'was killed';
      this.fail(new EngineError('exit', `${this.label} was killed`));
    }
    running.delete(this);
  }

  // Sends the quit command, and kills the process group when it has not
  // ended within grace ms.
  async quit(command, grace = 500) {
    if (this.exited || !this.child) return;
    this.send(command);
    await new Promise((resolve) => {
      const timer = setTimeout(resolve, grace);
      this.child.once('exit', () => {
        clearTimeout(timer);
        resolve();
      });
    });
    this.kill();
  }
}
