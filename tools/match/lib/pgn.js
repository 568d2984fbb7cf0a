// A finished game as PGN: the seven standard tags, the start position, how
// it ended, and every move in SAN with a comment of its score, depth and time.
import { Chess } from 'chess.js';

function scoreText(info) {
  if (!info || !info.score) return null;
  if (info.score.mate !== undefined) return `${info.score.mate > 0 ? '+' : '-'}M${Math.abs(info.score.mate)}`;
  const pawns = info.score.cp / 100;
  return `${pawns >= 0 ? '+' : ''}${pawns.toFixed(2)}`;
}

function tag(name, value) {
  return `[${name} "${String(value).replace(/\\/g, '\\\\').replace(/"/g, '\\"')}"]`;
}

// Tokens joined by blanks into lines of at most width characters (a token
// longer than that gets a line of its own).
function wrap(tokens, width = 80) {
  const lines = [];
  let line = '';
  for (const token of tokens) {
    if (line && line.length + 1 + token.length > width) {
      lines.push(line);
      line = token;
    } else {
      line = line ? `${line} ${token}` : token;
    }
  }
  if (line) lines.push(line);
  return lines.join('\n');
}

// game: { event, site, date, round, white, black, fen, moves: [{ uci, info,
// elapsed }], result, reason, termination, timeControl, opening }
export function gamePgn(game) {
  const chess = new Chess(game.fen);
  const tags = [
    tag('Event', game.event),
    tag('Site', game.site || '?'),
    tag('Date', game.date),
    tag('Round', game.round),
    tag('White', game.white),
    tag('Black', game.black),
    tag('Result', game.result),
    tag('SetUp', '1'),
    tag('FEN', game.fen),
    tag('Termination', game.termination),
    tag('PlyCount', game.moves.length),
  ];
  if (game.timeControl) tags.push(tag('TimeControl', game.timeControl));
  if (game.opening) tags.push(tag('Opening', game.opening));

  const tokens = [];
  let moveNumber = Number(game.fen.split(' ')[5]) || 1;
  game.moves.forEach((m, i) => {
    const white = chess.turn() === 'w';
    if (white) tokens.push(`${moveNumber}.`);
    else if (i === 0) tokens.push(`${moveNumber}...`);
    const played = chess.move({ from: m.uci.slice(0, 2), to: m.uci.slice(2, 4), promotion: m.uci[4] });
    tokens.push(played.san);
    const parts = [];
    const score = scoreText(m.info);
    if (score) parts.push(m.info.depth ? `${score}/${m.info.depth}` : score);
    parts.push(`${(m.elapsed / 1000).toFixed(2)}s`);
    if (i === game.moves.length - 1) parts.push(game.reason);
    tokens.push(`{${parts.join(' ')}}`);
    if (!white) moveNumber += 1;
  });
  if (game.moves.length === 0) tokens.push(`{${game.reason}}`);
  tokens.push(game.result);
  return `${tags.join('\n')}\n\n${wrap(tokens)}\n`;
}
