#!/usr/bin/env node
// A stand-in engine for the session tests: `fake-engine.js MODE LOG`. It
// speaks enough UCI for the server, writes every line it receives to LOG,
// and writes "VIOLATION ..." there when a client breaks the protocol (a
// position or go during a search). MODE picks a way to misbehave:
//   normal        isready during a search is held until bestmove (as a
//                 single-threaded command loop does)
//   ready-now     isready is answered at once, also during a search
//   no-uciok      never answers "uci"
//   illegal       answers every search with an illegal move
//   crash-on-go   exits with status 3 on "go"
//   hang-on-stop  ignores "stop"
//   long-line     prints an endless line on "go"
//   bad-eval      prints an evaluation table it cannot be read from
//   self-ending   ends "go infinite" on its own after three depths
//   mate          scores its first line "mate 3" (and the second "mate -2")
//   deep          runs "go infinite" to depth 63 at once and waits there for
//                 "stop", as an engine that has found everything does
//   elo           also offers UCI_LimitStrength and UCI_Elo (1000 to 2500)
//   wdl           also offers UCI_ShowWDL; once it is set true every score is
//                 followed by "wdl 600 300 100"
// It announces MultiPV; with MultiPV k > 1 each depth has k lines, the i-th
// line starting with the i-th legal move, all printed together.
import fs from "node:fs";
import { Game } from "#shared/rules.js";
import { START_FEN } from "#shared/position.js";

const [mode = "normal", logFile = "/dev/null"] = process.argv.slice(2);
const log = (text) => fs.appendFileSync(logFile, text + "\n");
const out = (text) => process.stdout.write(text + "\n");

let chess = new Game(START_FEN);
let search = null; // {timer, heldReady}
let multiPv = 1;
let showWdl = false;

function legalMove(i = 0) {
  const moves = chess.moves({ verbose: true });
  return moves.length ? moves[Math.min(i, moves.length - 1)].lan : "0000";
}

function scoreOf(line, depth) {
  if (mode === "mate" && line === 1) return "mate 3";
  if (mode === "mate" && line === 2) return "mate -2";
  return `cp ${10 * depth - 15 * (line - 1)}`;
}

function printDepth(depth) {
  const lines = Math.min(multiPv, chess.moves().length || 1);
  for (let i = 1; i <= lines; i++) {
    const tag = multiPv > 1 ? ` seldepth ${depth + 2} multipv ${i}` : "";
    const wdl = showWdl ? " wdl 600 300 100" : "";
    out(`info depth ${depth}${tag} score ${scoreOf(i, depth)}${wdl} time ${depth} nodes ${100 * depth} nps 100000 hashfull 0 pv ${legalMove(i - 1)} `);
  }
}

function finish() {
  if (!search) return;
  clearInterval(search.timer);
  out(`bestmove ${mode === "illegal" ? "a1a1" : legalMove()}`);
  const held = search.heldReady;
  search = null;
  for (let i = 0; i < held; i++) out("readyok");
}

function go(words) {
  if (mode === "crash-on-go") process.exit(3);
  if (mode === "long-line") {
    setInterval(() => process.stdout.write("x".repeat(65536)), 1);
    return;
  }
  let depth = 0;
  const depthAt = words.indexOf("depth");
  const limit = words.includes("infinite") ? (mode === "self-ending" ? 3 : Infinity) : depthAt > 0 ? Number(words[depthAt + 1]) : 3;
  search = { heldReady: 0 };
  if (mode === "deep" && limit === Infinity) {
    for (depth = 1; depth <= 63; depth++) printDepth(depth);
    search.timer = null;
    return;
  }
  search.timer = setInterval(() => {
    depth++;
    printDepth(depth);
    if (depth >= limit) finish();
  }, 20);
}

const EVAL = [
  " Term                    |     White     |     Black     |     Total",
  "                         |     MG     EG |     MG     EG |     MG     EG",
  "-------------------------+---------------+---------------+---------------",
  " Material and placement  |   3635   3651 |   3635   3651 |      0      0",
  " Tempo                   |     20     10 |      0      0 |     20     10",
  "-------------------------+---------------+---------------+---------------",
  " Total                   |   3655   3661 |   3635   3651 |     20     10",
  "Phase: 0 (0 = all pieces, 24 = kings and pawns only)",
  "Blend factor: 0 (weight of the endgame column, out of 256)",
  "Blended (white's view): 20",
  "Final evaluation: 20",
];

let rest = "";
process.stdin.setEncoding("utf8");
process.stdin.on("data", (chunk) => {
  const lines = (rest + chunk).split("\n");
  rest = lines.pop();
  for (const line of lines) handle(line);
});
process.stdin.on("end", () => process.exit(0));

function handle(line) {
  log(line);
  const words = line.trim().split(/\s+/);
  switch (words[0]) {
    case "uci":
      if (mode === "no-uciok") return;
      out("id name Fake 1.0");
      out("option name MultiPV type spin default 1 min 1 max 256");
      if (mode === "elo") {
        out("option name UCI_LimitStrength type check default false");
        out("option name UCI_Elo type spin default 1500 min 1000 max 2500");
      }
      if (mode === "wdl") out("option name UCI_ShowWDL type check default false");
      out("uciok");
      return;
    case "setoption": {
      const m = /^setoption name MultiPV value (\d+)$/.exec(line.trim());
      if (m) multiPv = Number(m[1]);
      if (line.trim() === "setoption name UCI_ShowWDL value true") showWdl = true;
      return;
    }
    case "isready":
      if (search && mode !== "ready-now") search.heldReady++;
      else out("readyok");
      return;
    case "position": {
      if (search) log("VIOLATION position during a search");
      const m = /^position fen (.*?)(?: moves (.*))?$/.exec(line);
      chess = new Game(m[1]);
      for (const mv of (m[2] || "").split(" ").filter(Boolean)) {
        chess.move({ from: mv.slice(0, 2), to: mv.slice(2, 4), promotion: mv[4] });
      }
      return;
    }
    case "go":
      if (search) log("VIOLATION go during a search");
      go(words);
      return;
    case "stop":
      if (mode === "hang-on-stop") return;
      setTimeout(finish, 30); // "bestmove" comes a little after "stop"
      return;
    case "eval":
      if (mode === "bad-eval") {
        out("something else entirely");
        out("Final evaluation: 20");
      } else {
        for (const l of EVAL) out(l);
      }
      return;
    case "quit":
      process.exit(0);
      return;
    default:
  }
}
