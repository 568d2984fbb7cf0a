// Time controls as the command line writes them: "BASE", "BASE+INC" or
// "MOVES/BASE+INC", BASE in seconds or minutes:seconds, INC in seconds.

function seconds(text, what) {
  const parts = text.split(':');
  if (parts.length > 2 || parts.some((p) => !/^\d+(\.\d+)?$/.test(p))) {
    throw new Error(`bad ${what} "${text}" in the time control`);
  }
  return parts.length === 2 ? Number(parts[0]) * 60 + Number(parts[1]) : Number(parts[0]);
}

// "40/120+0.5" -> { moves: 40, base: 120000, increment: 500 } (milliseconds;
// moves 0 when the whole game is one period).
export function parseTimeControl(text) {
  const match = /^(?:(\d+)\/)?([^+/]+)(?:\+([^+/]+))?$/.exec(String(text).trim());
  if (!match) throw new Error(`bad time control "${text}": use BASE, BASE+INC or MOVES/BASE+INC`);
  const moves = match[1] === undefined ? 0 : Number(match[1]);
  const base = Math.round(seconds(match[2], 'base') * 1000);
  const increment = match[3] === undefined ? 0 : Math.round(seconds(match[3], 'increment') * 1000);
  if (base <= 0) throw new Error(`bad time control "${text}": the base time must be above 0`);
  if (match[1] !== undefined && moves <= 0) throw new Error(`bad time control "${text}": moves per period must be above 0`);
  return { moves, base, increment };
}

// The PGN TimeControl tag, in seconds: "120+0.5", or "40/120" for periods.
export function timeControlTag(tc) {
  const s = (ms) => String(ms / 1000);
  if (tc.moves) return `${tc.moves}/${s(tc.base)}${tc.increment ? `+${s(tc.increment)}` : ''}`;
  return tc.increment ? `${s(tc.base)}+${s(tc.increment)}` : s(tc.base);
}

// The clock of one side through a game: time left, and the moves left in the
// current period (when the control has periods).
export function startClock(tc) {
  return { left: tc.base, movesLeft: tc.moves };
}

// Charges a move's time and adds what the control gives back. Returns whether
// the flag fell (time left below -margin) before anything was added.
export function chargeMove(clock, tc, elapsed, margin) {
  clock.left -= elapsed;
  if (clock.left < -margin) return true;
  clock.left += tc.increment;
  if (tc.moves) {
    clock.movesLeft -= 1;
    if (clock.movesLeft === 0) {
      clock.left += tc.base;
      clock.movesLeft = tc.moves;
    }
  }
  return false;
}

// The least time a side had left after a move (before its increment), over
// the whole game and over its moves before move number `before`: null until
// it has moved.
export function startLowClock() {
  return { least: null, leastBefore: null };
}

export function noteClock(low, left, moveNumber, before) {
  if (low.least === null || left < low.least) low.least = left;
  if (moveNumber < before && (low.leastBefore === null || left < low.leastBefore)) low.leastBefore = left;
}

// Two sides' (or games') lows as one: the lesser of each, with the game
// where it happened (low.game, carried over from the lows given).
export function lowerClock(a, b) {
  const pick = (key, gameKey) => {
    if (b[key] === null) return [a[key], a[gameKey]];
    if (a[key] === null || b[key] < a[key]) return [b[key], b[gameKey]];
    return [a[key], a[gameKey]];
  };
  const [least, game] = pick('least', 'game');
  const [leastBefore, gameBefore] = pick('leastBefore', 'gameBefore');
  return { least, game, leastBefore, gameBefore };
}
