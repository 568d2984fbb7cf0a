#!/usr/bin/env node
// Reviews the games of a PGN file as the board does (a pass by a fixed node
// count, candidates confirmed deeper) and writes, per game, the scores and
// marks as JSON, for choosing the review's node counts (docs/web.md):
//   node web/bench/review.js --pgn FILE --nodes N --confirm M [--workers K] [--engine PATH] > out.json
// (--depth D instead of --nodes, without --confirm: another engine's marks by depth;
// --reuse EARLIER.json takes the pass from an earlier run of the same file and searches the candidates only).
// Without --confirm the marks are the pass's own. With --compare A.json B.json it prints how far the marks of two runs agree.
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { readPgn } from "../public/js/pgn.js";
import { reviewGame } from "./review-game.js";

const here = path.dirname(fileURLToPath(import.meta.url));

function options(argv) {
  const o = { engine: path.resolve(here, "..", "..", "build", "tobrenne"), workers: 3 };
  for (let i = 0; i < argv.length; i++) {
    const key = argv[i].replace(/^--/, "");
    if (key === "compare") o.compare = [argv[++i], argv[++i]];
    else o[key] = argv[++i];
  }
  return o;
}

function compare(a, b) {
  const A = JSON.parse(fs.readFileSync(a, "utf8"));
  const B = JSON.parse(fs.readFileSync(b, "utf8"));
  let moves = 0;
  let same = 0;
  let markedA = 0;
  let markedB = 0;
  let both = 0;
  let exact = 0;
  const rows = [];
  A.forEach((g, i) => {
    const h = B[i];
    const diff = [];
    for (let ply = 1; ply <= g.plies; ply++) {
      const x = g.marks[ply] ?? null;
      const y = h.marks[ply] ?? null;
      moves++;
      if (x) markedA++;
      if (y) markedB++;
      if (x && y) both++;
      if (x === y) {
        same++;
        if (x) exact++;
      } else diff.push(`${ply}:${x ?? "-"}/${y ?? "-"}`);
    }
    rows.push(`${g.title}: ${diff.length ? diff.join(" ") : "same"}`);
  });
  console.log(rows.join("\n"));
  console.log(`moves ${moves}, same mark ${same} (${((100 * same) / moves).toFixed(1)}%); marked in A ${markedA}, in B ${markedB}, ` +
    `marked in both ${both}, same mark ${exact}`);
}

const o = options(process.argv.slice(2));
if (o.compare) {
  compare(...o.compare);
} else {
  const read = readPgn(fs.readFileSync(o.pgn, "utf8"));
  if (read.error) throw new Error(read.error);
  const out = [];
  const reuse = o.reuse ? JSON.parse(fs.readFileSync(o.reuse, "utf8")) : null;
  for (const [i, g] of read.games.entries()) {
    const limit = o.depth ? { depth: Number(o.depth) } : Number(o.nodes);
    const r = await reviewGame(g.tree, { engine: o.engine, nodes: limit, confirm: Number(o.confirm), workers: Number(o.workers), reuse: reuse?.[i] });
    out.push({ title: g.title, ...r });
    console.error(`${g.title}: ${r.plies} plies, ${r.seconds.toFixed(1)} s, marks ${JSON.stringify(r.marks)}`);
  }
  console.log(JSON.stringify(out));
}
