#!/usr/bin/env node
// How long a file of many games takes to list by its tags (as the board
// lists a PGN file) and to read whole (every move of every game):
//   node web/bench/pgn-list.js [--games N] [--pgn FILE]
// Without --pgn the file is N copies (default 1,000) of the Opera game.
import fs from "node:fs";
// (An older board's pgn.js, which had no listGames, is timed reading alone.)
import * as pgn from "../public/js/pgn.js";

const args = process.argv.slice(2);
const option = (name) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : undefined;
};
const OPERA = '[Event "Paris"]\n[White "Morphy"]\n[Black "Duke Karl / Count Isouard"]\n[Result "1-0"]\n\n'
  + "1. e4 e5 2. Nf3 d6 3. d4 Bg4 4. dxe5 Bxf3 5. Qxf3 dxe5 6. Bc4 Nf6 7. Qb3 Qe7 8. Nc3 c6 9. Bg5 b5 "
  + "10. Nxb5 cxb5 11. Bxb5+ Nbd7 12. O-O-O Rd8 13. Rxd7 Rxd7 14. Rd1 Qe6 15. Bxd7+ Nxd7 16. Qb8+ Nxb8 17. Rd8# 1-0\n";
const count = Number(option("--games") ?? 1000);
const text = option("--pgn") ? fs.readFileSync(option("--pgn"), "utf8")
  : Array.from({ length: count }, (_, i) => OPERA.replace('"Paris"', `"Round ${i + 1}"`)).join("\n");

const time = (f) => {
  const start = performance.now();
  const out = f();
  return { out, ms: performance.now() - start };
};
if (pgn.listGames) {
  const listed = time(() => pgn.listGames(text));
  console.log(`listed ${listed.out.games?.length ?? 0} games in ${listed.ms.toFixed(0)} ms`);
}
const read = time(() => pgn.readPgn(text));
console.log(read.out.error ? `reading stopped: ${read.out.error}` : `read ${read.out.games.length} games in ${read.ms.toFixed(0)} ms`);
