// One game between two engines from a start position: real clocks, every
// move checked, the end decided by the rules.
import { Chess } from 'chess.js';

import { flagFall, forfeit, playEngineMove, positionEnd } from './rules.js';
import { chargeMove, noteClock, startClock, startLowClock } from './timecontrol.js';

// settings: { tc, movetime, depth, nodes (each per engine: [e1, e2] or one
// for both via limitsFor), margin, moveTimeout, maxPlies, clockBefore }
// The record has each side's least clock left (lowClock, see noteClock),
// with clocks only.
// players: { w: engine, b: engine } with their limits { w: {...}, b: {...} }.
export async function playGame({ fen, players, limits, settings }) {
  const chess = new Chess(fen);
  const moves = [];
  const tc = settings.tc;
  const clocks = { w: tc ? startClock(tc) : null, b: tc ? startClock(tc) : null };
  const lowClock = { w: startLowClock(), b: startLowClock() };
  const end = (verdict) => ({ ...verdict, moves, fen, lowClock: tc ? lowClock : null });

  for (;;) {
    const over = positionEnd(chess, settings.maxPlies, moves.length);
    if (over) return end(over);

    const colour = chess.turn();
    const engine = players[colour];
    const own = limits[colour];
    let timeout;
    if (tc) timeout = clocks[colour].left + settings.margin + 1;
    else if (own.movetime) timeout = own.movetime + settings.margin + 1;
    else timeout = settings.moveTimeout;

    const go = {
      tc,
      clocks: tc ? { w: clocks.w.left, b: clocks.b.left } : null,
      movesToGo: tc && tc.moves ? clocks[colour].movesLeft : 0,
      movetime: own.movetime,
      depth: own.depth,
      nodes: own.nodes,
    };
    let answer;
    try {
      answer = await engine.think({ fen, moves: moves.map((m) => m.uci), go, timeout, colour });
    } catch (error) {
      engine.kill(); // restarted for the next game
      if (error.kind === 'timeout') {
        if (tc) {
          // No answer in the time left and the margin: at least that far below 0.
          noteClock(lowClock[colour], -settings.margin - 1, chess.moveNumber(), settings.clockBefore ?? 100);
          return end(flagFall(chess, colour));
        }
        if (own.movetime) return end(forfeit(colour, `exceeds the move time (${own.movetime} ms)`));
        return end(forfeit(colour, `hangs (no move within ${settings.moveTimeout} ms)`));
      }
      return end(forfeit(colour, `crashes (${error.message})`));
    }

    if (tc) {
      noteClock(lowClock[colour], clocks[colour].left - answer.elapsed, chess.moveNumber(), settings.clockBefore ?? 100);
      if (chargeMove(clocks[colour], tc, answer.elapsed, settings.margin)) return end(flagFall(chess, colour));
    }
    if (!tc && own.movetime && answer.elapsed > own.movetime + settings.margin)
      return end(forfeit(colour, `exceeds the move time (${Math.round(answer.elapsed)} ms for ${own.movetime})`));
    if (answer.resigns) return end(forfeit(colour, 'resigns'));
    if (!answer.move) return end(forfeit(colour, answer.refusal ? `returns no move (${answer.refusal})` : 'returns no move'));

    const played = playEngineMove(chess, answer.move, { allowSan: Boolean(answer.san) });
    if (!played) return end(forfeit(colour, `plays an illegal move ${answer.move}`));
    const uci = played.from + played.to + (played.promotion || '');
    moves.push({ uci, san: played.san, info: answer.info, elapsed: answer.elapsed });
  }
}
