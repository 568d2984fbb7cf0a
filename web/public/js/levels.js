// Playing strengths. A level is an Elo that the engine plays at through its
// UCI_LimitStrength and UCI_Elo, or full strength; the Elo levels are steps
// across the engine's own UCI_Elo range, as its "uci" answer gives it (the top
// of that range is its full strength). Steps are 200 Elo, or wider so that
// there are at most six.
export const FULL = "full";
const STEP = 200;
const MOST_STEPS = 6;

// Where the Elo values come from, for the note beside the level.
export const ELO_SOURCE = "on the scale of Stockfish 15.1's own UCI_Elo: the engine was calibrated in matches at " +
  "10+0.1 against Stockfish 15.1 limited to the same Elo";

// The levels for an engine whose UCI_Elo runs from range[0] to range[1]
// (null: an engine without a strength limit, which has full strength only).
// Each level is {value, elo} (elo null at full strength).
export function levelsFor(range) {
  const levels = [];
  if (range) {
    const [low, high] = range;
    const step = Math.max(STEP, Math.ceil((high - low) / MOST_STEPS / 100) * 100);
    for (let elo = low; elo < high; elo += step) levels.push({ value: String(elo), elo });
  }
  levels.push({ value: FULL, elo: null });
  return levels;
}

// The level a select value or a stored level stands for, in these levels,
// or null.
export function findLevel(levels, value) {
  return levels.find((l) => l.value === String(value)) ?? null;
}

export function levelName(level) {
  return level.elo === null ? "full strength" : `Elo ${level.elo}`;
}

// What the engine is asked for one move: the search limit (the clock, or two
// seconds a move without one) and the Elo, if any, for the request.
export function moveRequest(level, clock) {
  const limit = clock ? { ...clock } : { movetime: 2000 };
  return level.elo === null ? { limit } : { limit, elo: level.elo };
}
