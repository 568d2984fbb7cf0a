// chessops's own PGN reader, as a second opinion on the PGN the page writes:
// the main line's moves in SAN, the tags, and the position at its end.
import { parsePgn, startingPosition } from "chessops/pgn";
import { parseSan, makeSanAndPlay } from "chessops/san";

export function readWithChessops(pgn) {
  const [game] = parsePgn(pgn);
  const position = startingPosition(game.headers).unwrap();
  const sans = [];
  for (const node of game.moves.mainline()) {
    const move = parseSan(position, node.san);
    if (!move) throw new Error(`chessops cannot play ${node.san}`);
    sans.push(makeSanAndPlay(position, move));
  }
  return { sans, headers: Object.fromEntries(game.headers), position };
}
