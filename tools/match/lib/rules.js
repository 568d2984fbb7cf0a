// How a game ends, decided by the rules on the position chess.js keeps,
// never by what the engines say.

const COLOUR_NAMES = { w: 'White', b: 'Black' };
const other = (colour) => (colour === 'w' ? 'b' : 'w');

// An end: the result tag, the reason written in the PGN and the summary,
// and the PGN Termination tag.
function win(colour, reason, termination = 'normal') {
  return { result: colour === 'w' ? '1-0' : '0-1', reason, termination };
}
function draw(reason, termination = 'normal') {
  return { result: '1/2-1/2', reason, termination };
}

// The end the position itself makes, or null while the game goes on: mate,
// stalemate, insufficient material, threefold repetition, the fifty-move
// rule, and (maxPlies > 0) the ply limit. plies is the number of moves made
// since the start position; the caller counts them, since chess.js counts
// them by replaying the game, which takes milliseconds in a long one and
// holds up every other game the runner plays at the time (charging their
// engines' clocks).
export function positionEnd(chess, maxPlies = 0, plies = chess.history().length) {
  const mover = chess.turn();
  if (chess.isCheckmate()) return win(other(mover), `${COLOUR_NAMES[other(mover)]} mates`);
  if (chess.isStalemate()) return draw('stalemate');
  if (chess.isInsufficientMaterial()) return draw('insufficient material');
  if (chess.isThreefoldRepetition()) return draw('threefold repetition');
  if (chess.isDrawByFiftyMoves()) return draw('fifty-move rule');
  if (maxPlies > 0 && plies >= maxPlies) return draw(`${maxPlies}-ply limit`, 'adjudication');
  return null;
}

// Whether colour has material that could mate in some line of play: a bare
// king never can, and a king with one knight or bishop only against a bare
// king (the opponent's own pieces could otherwise block its king in).
export function canMate(chess, colour) {
  const own = [];
  const theirs = [];
  for (const row of chess.board())
    for (const square of row) {
      if (!square || square.type === 'k') continue;
      (square.color === colour ? own : theirs).push(square.type);
    }
  if (own.length === 0) return false;
  if (own.length === 1 && (own[0] === 'n' || own[0] === 'b') && theirs.length === 0) return false;
  return true;
}

// The end when colour's flag falls: a loss, or a draw when the other side
// cannot mate.
export function flagFall(chess, colour) {
  const name = COLOUR_NAMES[colour];
  if (!canMate(chess, other(colour))) return draw(`${name} loses on time but ${COLOUR_NAMES[other(colour)]} cannot mate`, 'time forfeit');
  return win(other(colour), `${name} loses on time`, 'time forfeit');
}

// The end when colour's engine gives no legal move in time: why is "plays an
// illegal move e2e5", "crashes (...)", "returns no move", "resigns", "exceeds
// the move time ...", "hangs ...".
export function forfeit(colour, why) {
  const termination = /resigns/.test(why)
    ? 'normal'
    : /illegal|no move/.test(why)
      ? 'rules infraction'
      : /move time/.test(why)
        ? 'time forfeit'
        : 'abandoned';
  return win(other(colour), `${COLOUR_NAMES[colour]} ${why}`, termination);
}

// A move as an engine wrote it, checked against the position: long algebraic
// (e2e4, e7e8q, castling as the king's move e1g1); for xboard engines also
// SAN (Nf3, O-O). Returns the chess.js move made, or null when the text is
// not a legal move there (and the position is left as it was).
export function playEngineMove(chess, text, { allowSan = false } = {}) {
  const m = /^([a-h][1-8])([a-h][1-8])([qrbn]?)$/.exec(text);
  if (m) {
    const wanted = m[3] || undefined;
    // Only the moves from its square: all of them would take the runner a
    // good part of a millisecond, which the other games' clocks pay for.
    const legal = chess.moves({ square: m[1], verbose: true }).find((mv) => mv.to === m[2] && mv.promotion === wanted);
    return legal ? chess.move(legal) : null;
  }
  if (!allowSan) return null;
  try {
    return chess.move(text.replace(/0-0-0/, 'O-O-O').replace(/0-0/, 'O-O'), { strict: false });
  } catch {
    return null;
  }
}
