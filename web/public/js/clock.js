// Chess clocks: base time and increment, counted in milliseconds of the
// page's monotonic clock.
export function parseTimeControl(text) {
  const m = /^(\d+)\+(\d+)$/.exec(text);
  return m ? { base: Number(m[1]) * 60_000, inc: Number(m[2]) * 1000 } : null;
}

export function formatClock(ms) {
  const t = Math.max(0, ms);
  if (t < 10_000) return `${Math.floor(t / 1000)}.${Math.floor((t % 1000) / 100)}`;
  const s = Math.ceil(t / 1000);
  const h = Math.floor(s / 3600);
  const m = Math.floor((s % 3600) / 60);
  const sec = String(s % 60).padStart(2, "0");
  return h ? `${h}:${String(m).padStart(2, "0")}:${sec}` : `${m}:${sec}`;
}

export class Clock {
  constructor(control, now = () => performance.now()) {
    this.control = control;
    this.now = now;
    this.left = { w: control.base, b: control.base };
    this.running = null; // colour whose time runs
    this.since = 0;
  }

  start(colour) {
    this.pause();
    this.running = colour;
    this.since = this.now();
  }

  pause() {
    if (this.running) this.left[this.running] -= this.now() - this.since;
    this.running = null;
  }

  // Ends the running side's move: its time stops and it gets the increment.
  press() {
    const colour = this.running;
    if (!colour) return;
    this.pause();
    this.left[colour] += this.control.inc;
  }

  remaining(colour) {
    return this.running === colour ? this.left[colour] - (this.now() - this.since) : this.left[colour];
  }
}
