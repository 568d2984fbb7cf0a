// Reading the match runner's PGN: the tags, the moves in SAN and each move's
// comment, "{+0.14/15 0.48s}" (score from the mover's side in pawns, or
// "+M3"/"-M3" for a mate, then "/depth", then the time; the last move's
// comment ends with the reason the game ended).

// The games of a PGN text, in order: { tags, moves: [{ san, comment }] }.
export function readGames(text) {
  const games = [];
  let game = null;
  let movetext = [];
  const finish = () => {
    if (!game) return;
    game.moves = readMovetext(movetext.join('\n'));
    games.push(game);
    game = null;
    movetext = [];
  };
  for (const line of text.split(/\r?\n/)) {
    const tag = /^\[(\w+)\s+"((?:[^"\\]|\\.)*)"\]\s*$/.exec(line);
    if (tag) {
      if (game && movetext.length) finish();
      if (!game) game = { tags: {}, moves: [] };
      game.tags[tag[1]] = tag[2].replace(/\\(.)/g, '$1');
    } else if (game) {
      movetext.push(line);
    }
  }
  finish();
  return games;
}

// The moves of a game's movetext, each with the comment that follows it
// (null when none does).
export function readMovetext(text) {
  const moves = [];
  const token = /\{([^}]*)\}|(\d+\.(?:\.\.)?)|(1-0|0-1|1\/2-1\/2|\*)|([^\s{}]+)/g;
  let m;
  while ((m = token.exec(text)) !== null) {
    if (m[1] !== undefined) {
      if (moves.length && moves[moves.length - 1].comment === null) moves[moves.length - 1].comment = m[1];
    } else if (m[4] !== undefined) {
      moves.push({ san: m[4], comment: null });
    }
  }
  return moves;
}

// The score in a move's comment, from the mover's side: { cp } or { mate }
// (mate > 0: the mover mates), or null when the comment has none.
export function readScore(comment) {
  if (!comment) return null;
  const mate = /^([+-])M(\d+)\b/.exec(comment);
  if (mate) return { mate: (mate[1] === '-' ? -1 : 1) * Number(mate[2]) };
  const pawns = /^([+-]?\d+\.\d+)(?:\/\d+)?(?:\s|$)/.exec(comment);
  if (pawns) return { cp: Math.round(Number(pawns[1]) * 100) };
  return null;
}
