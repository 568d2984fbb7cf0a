// A game against the engine: the settings, the clock, asking the engine for
// its moves, and the ends of a game.
import { $, COLOUR_NAME, page, say } from "./page.js";
import { Clock, formatClock, parseTimeControl } from "./clock.js";
import { ELO_SOURCE, FULL, findLevel, levelName, moveRequest } from "./levels.js";
import { gameEnd, canMate, resultText } from "./game.js";
import { GameTree, rules } from "./tree.js";
import { writePgn } from "./pgn.js";
import { START_FEN } from "#shared/position.js";

export const play = {
  tree: new GameTree(START_FEN),
  node: null, // the shown position; the game goes on at tree.end()
  human: "w",
  level: { value: FULL, elo: null }, // the engine's level in this game (levels.js)
  control: null,
  clock: null,
  result: null, // {kind, text, winner, termination}
  started: false,
  search: null, // the engine's search for its move: {ticket, fen}
};
play.node = play.tree.root;

const end = () => play.tree.end();

export function inputColour() {
  if (!play.started || play.result || play.node !== end() || !page.connected) return null;
  return play.tree.chessAt(play.node).turn() === play.human ? play.human : null;
}

export function playerName(colour) {
  if (!play.started) return COLOUR_NAME[colour];
  return colour === play.human ? `You (${COLOUR_NAME[colour]})`
    : `${engineTitle()} (${COLOUR_NAME[colour]})`;
}

export function resultOfGame() {
  return play.result ? resultText(play.result.winner) : null;
}

export function renderClocks() {
  for (const where of ["top", "bottom"]) {
    const clockEl = $(`clock-${where}`);
    const colour = $(`player-${where}`).dataset.colour;
    if (page.mode !== "play" || !play.clock) {
      clockEl.textContent = "";
      continue;
    }
    const left = play.clock.remaining(colour);
    clockEl.textContent = formatClock(left);
    clockEl.classList.toggle("running", play.clock.running === colour);
    clockEl.classList.toggle("low", left < 10_000);
    clockEl.dataset.ms = String(Math.round(left));
  }
}

// Whether a game is going on and has moves that a new game would throw away.
export function gameInProgress() {
  return play.started && !play.result && end().ply > 0;
}

// Take back has something to take back: a move of the person's in a game
// that goes on.
function canTakeBack() {
  if (!play.started || play.result) return false;
  return play.tree.mainline().some((n) => (play.tree.numberOf(n).white ? "w" : "b") === play.human);
}

export function renderPlayButtons() {
  const inGame = play.started && !play.result;
  const length = end().ply;
  $("takeback").disabled = !canTakeBack() || !page.connected;
  $("takeback").title = play.result ? "The game has ended: there is nothing to take back."
    : canTakeBack() ? "Take back your last move and the engine's reply" : "You have no move to take back yet.";
  $("resign").disabled = !inGame;
  $("download-pgn").disabled = length === 0 && !play.started;
  $("to-analysis").disabled = length === 0;
  if (!inGame) $("resign-confirm").hidden = true;
  if (!gameInProgress()) $("new-game-confirm").hidden = true;
  if (!play.started) return;
  const toMove = play.tree.chessAt(end()).turn();
  let text = "";
  if (!play.result) {
    if (toMove === play.human) text = "Your move.";
    else if (!page.connected) text = "The engine cannot be reached: the game waits.";
    else text = `${page.engineName} is thinking...`;
  }
  $("turn").textContent = text;
}

// The engine as a player: its name and level.
const engineTitle = () => `${page.engineName} ${levelName(play.level)}`;

export function updateLevelNote() {
  const level = findLevel(page.levels, $("level").value);
  if (!level) return;
  $("level-note").textContent = level.elo === null
    ? "Full strength: the engine searches as long as the clock allows (two seconds a move without a clock)."
    : `Elo ${level.elo}, ${ELO_SOURCE}.`;
}

// startFen: the position the game starts from; chess960: whether the game is
// played by the rules of Chess960.
export function newGame(startFen, { chess960 = false } = {}) {
  cancelEngineMove();
  $("new-game-confirm").hidden = true;
  const colour = $("colour").value;
  play.human = colour === "random" ? (Math.random() < 0.5 ? "w" : "b") : colour;
  play.level = findLevel(page.levels, $("level").value) ?? { value: FULL, elo: null };
  play.control = parseTimeControl($("clock").value);
  play.clock = play.control ? new Clock(play.control) : null;
  play.tree = new GameTree(startFen, {}, { chess960 });
  play.node = play.tree.root;
  play.result = null;
  play.started = true;
  $("result").textContent = "";
  say("play-message", "");
  page.board.setOrientation(play.human);
  page.conn.send({ type: "newgame" });
  continueGame();
}

// Starts the clock of the side to move and, on the engine's turn, asks it
// for its move.
export function continueGame() {
  page.save(); // every move, take-back and end of the game is kept for a reload
  if (!play.started || play.result) {
    page.render();
    return;
  }
  const chess = play.tree.chessAt(end());
  const over = gameEnd(chess);
  if (over) {
    finishGame({ ...over, termination: "normal" });
    return;
  }
  play.node = end();
  if (page.connected) {
    if (play.clock) play.clock.start(chess.turn());
    if (chess.turn() !== play.human) askEngine(chess);
  }
  page.render();
}

function askEngine(chess) {
  if (play.search || page.mode !== "play" || !page.connected) return;
  let clock = null;
  if (play.clock) {
    clock = {
      wtime: Math.max(0, Math.round(play.clock.remaining("w"))),
      btime: Math.max(0, Math.round(play.clock.remaining("b"))),
      winc: play.control.inc,
      binc: play.control.inc,
    };
  }
  const search = { fen: chess.fen() };
  search.ticket = page.conn.request(
    { type: "search", ...rules(play.tree), fen: play.tree.startFen, moves: play.tree.movesTo(end()), ...moveRequest(play.level, clock) },
    {
      bestmove: (m) => {
        if (play.search !== search) return;
        play.search = null;
        engineMoved(m.move, search.fen);
      },
      error: (m) => {
        if (play.search !== search) return;
        play.search = null;
        if (play.clock) play.clock.pause();
        say("play-message", m.message, true);
        page.render();
      },
      superseded: () => {
        if (play.search === search) play.search = null;
      },
    });
  play.search = search;
}

export function cancelEngineMove() {
  if (!play.search) return;
  play.search.ticket.cancel();
  play.search = null;
  page.conn.send({ type: "stop" });
}

function engineMoved(move, fen) {
  if (!play.started || play.result || play.tree.chessAt(end()).fen() !== fen) return;
  const node = move && play.tree.add(end(), move);
  if (!node) {
    say("play-message", `The engine's move ${move ?? "(none)"} cannot be played.`, true);
    return;
  }
  if (play.clock) play.clock.press();
  continueGame();
}

export function humanMoved(move) {
  const node = play.tree.add(end(), move);
  if (!node) return;
  if (play.clock) play.clock.press();
  continueGame();
}

function showResult() {
  const result = play.result;
  if (!result) {
    $("result").textContent = "";
    return;
  }
  const score = resultText(result.winner);
  const who = result.winner ? `${COLOUR_NAME[result.winner]} wins` : "";
  $("result").textContent = `${result.text}${who ? `: ${who}` : ""} (${score.replace("1/2-1/2", "½-½")})`;
}

function finishGame(result) {
  play.result = result;
  page.save();
  if (play.clock) play.clock.pause();
  cancelEngineMove();
  showResult();
  play.node = end();
  page.render();
}

function flagFall(colour) {
  const other = colour === "w" ? "b" : "w";
  const chess = play.tree.chessAt(end());
  const winner = canMate(chess, other) ? other : null;
  finishGame({
    kind: "flag", winner, termination: "time forfeit",
    text: `${COLOUR_NAME[colour]} lost on time` + (winner ? "" : ", but the other side cannot mate: draw"),
  });
}

// Resigning asks first; the game goes on meanwhile.
export function askResign() {
  if (!play.started || play.result) return;
  $("resign-confirm").hidden = false;
  $("resign-no").focus();
}

export function resign() {
  $("resign-confirm").hidden = true;
  if (!play.started || play.result) return;
  const winner = play.human === "w" ? "b" : "w";
  finishGame({ kind: "resign", winner, termination: "normal", text: `${COLOUR_NAME[play.human]} resigns` });
}

// Takes back the last move of the person (and the engine's reply to it).
export function takeBack() {
  if (!canTakeBack()) return;
  cancelEngineMove();
  let n = play.tree.remove(end());
  while (n.ply && play.tree.chessAt(n).turn() !== play.human) n = play.tree.remove(n);
  play.result = null;
  $("result").textContent = "";
  if (play.clock) play.clock.pause();
  continueGame();
}

export function pgnOfGame() {
  const engine = engineTitle();
  const control = play.control ? `${play.control.base / 1000}+${play.control.inc / 1000}` : "-";
  const date = new Date();
  const pad = (n) => String(n).padStart(2, "0");
  const tags = {
    Event: "Tobrenne web board", Site: "local", Round: "-",
    Date: `${date.getFullYear()}.${pad(date.getMonth() + 1)}.${pad(date.getDate())}`,
    White: play.human === "w" ? "You" : engine,
    Black: play.human === "b" ? "You" : engine,
    TimeControl: control,
  };
  if (play.level.elo !== null) tags[play.human === "w" ? "BlackElo" : "WhiteElo"] = String(play.level.elo);
  if (play.result?.termination) tags.Termination = play.result.termination;
  return writePgn(play.tree, tags, play.result ? resultText(play.result.winner) : "*");
}

// Leaving the Play tab, or losing the engine: the game waits. Returns
// whether there was a game going on to wait.
export function pause() {
  if (play.clock) play.clock.pause();
  cancelEngineMove();
  return play.started && !play.result;
}

// What Analyse says of a game that waits for it.
export function pausedNote() {
  if (!play.started || play.result) return "";
  const toMove = play.tree.chessAt(end()).turn();
  const next = toMove === play.human ? "your move" : `${page.engineName}'s move`;
  return `Your game against ${page.engineName} is paused while you analyse, its clocks stopped; back in Play it goes on with ${next}.`;
}

export function tick() {
  if (page.mode !== "play" || !play.clock || play.result) return;
  renderClocks();
  const running = play.clock.running;
  if (running && play.clock.remaining(running) <= 0) flagFall(running);
}

// For storage: the game as plain data, and back.
export function savedGame() {
  if (!play.started) return null;
  return {
    pgn: writePgn(play.tree, {}, "*"),
    human: play.human, level: play.level.value, control: play.control,
    left: play.clock ? { w: play.clock.remaining("w"), b: play.clock.remaining("b") } : null,
    result: play.result,
  };
}

export function restoreGame(saved, tree) {
  play.tree = tree;
  play.node = tree.end();
  play.human = saved.human === "b" ? "b" : "w";
  // An Elo or full strength; the levels of older pages (1 to 7) become full strength.
  const elo = /^\d{4}$/.test(String(saved.level)) ? Number(saved.level) : null;
  play.level = elo === null ? { value: FULL, elo: null } : { value: String(elo), elo };
  play.control = saved.control && Number.isFinite(saved.control.base) ? saved.control : null;
  play.clock = play.control ? new Clock(play.control) : null;
  if (play.clock && saved.left) {
    for (const c of ["w", "b"]) if (Number.isFinite(saved.left[c])) play.clock.left[c] = saved.left[c];
  }
  play.result = saved.result && typeof saved.result.text === "string" ? saved.result : null;
  play.started = true;
  showResult();
}
