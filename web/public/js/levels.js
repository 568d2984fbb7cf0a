// Playing strengths: each level limits the engine's search by depth or by
// nodes, beside the game's clock. The README gives each level's measured
// strength against the ladder engines (played at 5+0.05).
export const LEVELS = [
  { level: 1, limit: { depth: 1 }, text: "depth 1" },
  { level: 2, limit: { nodes: 1000 }, text: "1,000 nodes a move" },
  { level: 3, limit: { nodes: 5000 }, text: "5,000 nodes a move" },
  { level: 4, limit: { nodes: 20000 }, text: "20,000 nodes a move" },
  { level: 5, limit: { nodes: 100000 }, text: "100,000 nodes a move" },
  { level: 6, limit: { nodes: 500000 }, text: "500,000 nodes a move" },
  { level: 7, limit: {}, text: "full strength on the clock (2 s a move without one)" },
];

// The limit of one engine move: the level's limit plus the clock, or, at
// full strength without a clock, two seconds.
export function moveLimit(level, clock) {
  const limit = { ...LEVELS[level - 1].limit };
  if (clock) Object.assign(limit, clock);
  else if (!limit.depth && !limit.nodes) limit.movetime = 2000;
  return limit;
}
