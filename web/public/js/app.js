// The page: a game against the engine (Play) and the study of a position or
// a game (Analyse), both on one board and one connection to the engine.
import { Board } from "./board.js";
import { Connection } from "./connection.js";
import { Clock, formatClock, parseTimeControl } from "./clock.js";
import { LEVELS, moveLimit } from "./levels.js";
import { Line, gameEnd, canMate, resultText, toPgn, fromPgn } from "./game.js";
import { START_FEN, checkFen, classifyScore, sanLine, whiteView } from "./position.js";
import { drawEvalBar, drawEvalChart, drawGraph, formatScore } from "./charts.js";

const $ = (id) => document.getElementById(id);
const COLOUR_NAME = { w: "White", b: "Black" };

const ui = {
  board: new Board($("board"), (move) => onBoardMove(move)),
  mode: "play",
  engineName: "Tobrenne",
  engineState: "starting",
  lastStopped: false,
  connected: true,
};

// A game against the engine.
const play = {
  line: new Line(START_FEN),
  view: 0,
  human: "w",
  level: 4,
  control: null,
  clock: null,
  result: null, // {text, winner, termination}
  started: false,
  engineId: null, // the engine's search for its move
  engineFen: null, // the position that search is for
};

// The study of a position or game.
const analysis = {
  line: new Line(START_FEN),
  view: 0,
  on: false,
  searchId: null,
  searchTurn: "w",
  searchFen: START_FEN,
  evalId: null,
  graph: { points: [], running: false, id: null, next: 0, depth: 8, last: null },
};

const conn = new Connection(`ws://${location.host}/ws`, {
  onMessage: (m) => onMessage(m),
  onClose: (e) => {
    ui.connected = false;
    const reason = e.reason || "the server has stopped or the page was refused";
    showBanner(`The connection to the server is closed (${reason}).`, "Reload page");
    setEngineState("stopped");
  },
});

// ---------------------------------------------------------------- helpers

function log(text, isError = false) {
  const li = document.createElement("li");
  li.textContent = text;
  if (isError) li.className = "error";
  const list = $("log");
  list.prepend(li);
  while (list.children.length > 5) list.lastChild.remove();
}

function showBanner(text, button = "Restart engine") {
  $("banner-text").textContent = text;
  $("restart-engine").textContent = button;
  $("banner").hidden = false;
}

function setEngineState(state) {
  ui.engineState = state;
  const shown = state === "idle" && ui.lastStopped ? "stopped" : state;
  const badge = $("engine-state");
  badge.textContent = shown;
  badge.className = `state state-${shown}`;
}

const current = () => (ui.mode === "play" ? play : analysis);

// ---------------------------------------------------------------- drawing

function render() {
  const game = current();
  const chess = game.line.chessAt(game.view);
  ui.board.show(chess);
  let input = null;
  if (ui.mode === "analyse") input = "both";
  else if (play.started && !play.result && game.view === game.line.length && chess.turn() === play.human) {
    input = play.human;
  }
  ui.board.setInput(input);
  renderMoves();
  renderPlayers();
  renderButtons();
}

function renderMoves() {
  const game = current();
  const box = $("move-list");
  box.textContent = "";
  game.line.sans.forEach((san, i) => {
    const { number, white } = game.line.numberOf(i);
    if (white || i === 0) {
      const num = document.createElement("span");
      num.className = "num";
      num.textContent = white ? `${number}.` : `${number}...`;
      box.appendChild(num);
    }
    const span = document.createElement("span");
    span.className = i + 1 === game.view ? "move current" : "move";
    span.textContent = san;
    span.dataset.ply = String(i + 1);
    span.dataset.uci = game.line.moves[i];
    span.addEventListener("click", () => setView(i + 1));
    box.appendChild(span);
    box.appendChild(document.createTextNode(" "));
  });
  if (ui.mode === "play" && play.result) {
    const r = document.createElement("b");
    r.textContent = resultText(play.result.winner);
    r.id = "move-list-result";
    box.appendChild(r);
  }
  // Keep the current move in sight by scrolling the list alone, never the page.
  const cur = box.querySelector(".current");
  if (cur) {
    const top = cur.offsetTop - box.offsetTop;
    if (top < box.scrollTop) box.scrollTop = top;
    else if (top + cur.offsetHeight > box.scrollTop + box.clientHeight) box.scrollTop = top + cur.offsetHeight - box.clientHeight;
  }
}

function renderPlayers() {
  const bottom = ui.board.orientation;
  const top = bottom === "w" ? "b" : "w";
  const name = (colour) => {
    if (ui.mode !== "play") return COLOUR_NAME[colour];
    return colour === play.human ? `You (${COLOUR_NAME[colour]})` : `${ui.engineName} level ${play.level} (${COLOUR_NAME[colour]})`;
  };
  $("name-top").textContent = name(top);
  $("name-bottom").textContent = name(bottom);
  $("player-top").dataset.colour = top;
  $("player-bottom").dataset.colour = bottom;
  renderClocks();
  $("evalbar").hidden = ui.mode === "play";
}

function renderClocks() {
  for (const where of ["top", "bottom"]) {
    const clockEl = $(`clock-${where}`);
    const colour = $(`player-${where}`).dataset.colour;
    if (ui.mode !== "play" || !play.clock) {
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

function renderButtons() {
  const inGame = play.started && !play.result;
  $("takeback").disabled = !play.started || play.line.length === 0 || ["resign", "flag"].includes(play.result?.kind);
  $("resign").disabled = !inGame;
  $("download-pgn").disabled = play.line.length === 0 && !play.started;
  $("to-analysis").disabled = play.line.length === 0;
  const game = current();
  $("nav-first").disabled = game.view === 0;
  $("nav-back").disabled = game.view === 0;
  $("nav-forward").disabled = game.view === game.line.length;
  $("nav-last").disabled = game.view === game.line.length;
  $("analyse").setAttribute("aria-pressed", String(analysis.on));
  $("analyse").textContent = analysis.on ? "Analysing" : "Analyse";
  $("graph-run").textContent = analysis.graph.running ? "Cancel" : "Evaluate every position";
  if (play.started) {
    const toMove = play.line.chess.turn();
    $("turn").textContent = play.result ? "" : toMove === play.human ? "Your move." : `${ui.engineName} is thinking...`;
  }
}

function setView(ply) {
  const game = current();
  const target = Math.max(0, Math.min(game.line.length, ply));
  if (target === game.view) return;
  game.view = target;
  if (ui.mode === "analyse") analysisPositionChanged();
  else render();
}

// ---------------------------------------------------------------- engine messages

function onMessage(m) {
  switch (m.type) {
    case "state":
      if (m.state === "thinking") ui.lastStopped = false;
      setEngineState(m.state);
      if (m.state === "crashed" || m.state === "failed") {
        showBanner(m.message || "The engine has stopped.");
        log(m.message || "The engine has stopped.", true);
        play.engineId = null;
        analysis.searchId = null;
        if (analysis.graph.running) cancelGraph();
      }
      if (m.state === "idle" && !$("banner").hidden && ui.connected && ui.restarting) {
        ui.restarting = false;
        $("banner").hidden = true;
        resumeAfterRestart();
      }
      break;
    case "engine":
      ui.engineName = m.name.replace(/\s+\d[\d.]*$/, "") || "Tobrenne";
      $("engine-name").textContent = m.name;
      renderPlayers();
      break;
    case "info":
      onInfo(m);
      break;
    case "bestmove":
      if (m.stopped) {
        ui.lastStopped = true;
        if (ui.engineState === "idle") setEngineState("idle");
      }
      onBestmove(m);
      break;
    case "eval":
      if (m.id !== analysis.evalId) return;
      analysis.evalId = null;
      if (m.error) $("eval-chart").textContent = m.error;
      else drawEvalChart($("eval-chart"), m.table);
      break;
    case "error":
      log(m.message, true);
      if (m.id !== undefined && m.id === analysis.graph.id) cancelGraph();
      if (m.id !== undefined && m.id === play.engineId) play.engineId = null;
      break;
    case "log":
      log(`engine: ${m.text}`);
      break;
    default:
  }
}

function onInfo(m) {
  if (m.id === analysis.graph.id) {
    analysis.graph.last = m.score;
    return;
  }
  if (m.id !== analysis.searchId) return;
  const score = whiteView(classifyScore(m.score), analysis.searchTurn);
  $("analysis-depth").textContent = String(m.depth);
  $("analysis-score").textContent = formatScore(score);
  $("analysis-nodes").textContent = m.nodes?.toLocaleString("en") ?? "-";
  $("analysis-nps").textContent = m.nps?.toLocaleString("en") ?? "-";
  drawEvalBar($("evalbar"), score, ui.board.orientation === "b");
  const li = document.createElement("li");
  li.value = m.depth;
  li.dataset.depth = String(m.depth);
  const s = document.createElement("span");
  s.className = "score";
  s.textContent = formatScore(score);
  li.appendChild(s);
  li.appendChild(document.createTextNode(numberedSan(analysis.searchFen, m.pv)));
  const list = $("analysis-lines");
  list.prepend(li);
  while (list.children.length > 40) list.lastChild.remove();
}

function numberedSan(fen, pv) {
  const sans = sanLine(fen, pv);
  const [, turn, , , , full] = fen.split(" ");
  let number = Number(full);
  let white = turn === "w";
  const parts = [];
  sans.forEach((san, i) => {
    if (white) parts.push(`${number}. ${san}`);
    else parts.push(i === 0 ? `${number}... ${san}` : san);
    if (!white) number++;
    white = !white;
  });
  return parts.join(" ");
}

function onBestmove(m) {
  if (m.id === play.engineId) {
    play.engineId = null;
    engineMoved(m.move);
  } else if (m.id === analysis.graph.id) {
    graphPointDone(m);
  } else if (m.id === analysis.searchId) {
    analysis.searchId = null;
    if (!m.stopped) log("The analysis has reached the engine's greatest depth.");
  }
}

function resumeAfterRestart() {
  if (ui.mode === "play") continueGame();
  else analysisPositionChanged();
}

// ---------------------------------------------------------------- play

function updateLevelNote() {
  const level = LEVELS[Number($("level").value) - 1];
  $("level-note").textContent = `Level ${level.level}: ${level.text}.`;
}

function newGame() {
  cancelEngineMove();
  const colour = $("colour").value;
  play.human = colour === "random" ? (Math.random() < 0.5 ? "w" : "b") : colour;
  play.level = Number($("level").value);
  play.control = parseTimeControl($("clock").value);
  play.clock = play.control ? new Clock(play.control) : null;
  let start = START_FEN;
  if ($("start-from").value === "analysis") {
    start = analysis.line.chessAt(analysis.view).fen();
    if (gameEnd(analysis.line.chessAt(analysis.view))) {
      log("The position shown in Analyse is already over; the game starts from the initial position.", true);
      start = START_FEN;
    }
  }
  play.line = new Line(start);
  play.view = 0;
  play.result = null;
  play.started = true;
  $("result").textContent = "";
  ui.board.setOrientation(play.human);
  conn.send({ type: "newgame" });
  continueGame();
}

// Starts the clock of the side to move and, on the engine's turn, asks it
// for its move.
function continueGame() {
  if (!play.started || play.result) {
    render();
    return;
  }
  const chess = play.line.chess;
  const end = gameEnd(chess);
  if (end) {
    finishGame({ ...end, termination: "normal" });
    return;
  }
  play.view = play.line.length;
  if (play.clock) play.clock.start(chess.turn());
  if (chess.turn() !== play.human) askEngine();
  render();
}

function askEngine() {
  if (play.engineId !== null || ui.mode !== "play") return;
  let clock = null;
  if (play.clock) {
    clock = {
      wtime: Math.max(0, Math.round(play.clock.remaining("w"))),
      btime: Math.max(0, Math.round(play.clock.remaining("b"))),
      winc: play.control.inc,
      binc: play.control.inc,
    };
  }
  play.engineFen = play.line.chess.fen();
  play.engineId = conn.send({
    type: "search", fen: play.line.startFen, moves: play.line.moves, limit: moveLimit(play.level, clock),
  });
}

function cancelEngineMove() {
  if (play.engineId !== null) {
    conn.send({ type: "stop" });
    play.engineId = null;
  }
}

function engineMoved(move) {
  if (!play.started || play.result || play.line.chess.fen() !== play.engineFen) return;
  if (!move || !play.line.push(move)) {
    log(`The engine's move ${move ?? "(none)"} cannot be played.`, true);
    return;
  }
  if (play.clock) play.clock.press();
  continueGame();
}

function humanMoved(move) {
  if (!play.line.push(move)) return;
  if (play.clock) play.clock.press();
  continueGame();
}

function finishGame(result) {
  play.result = result;
  if (play.clock) play.clock.pause();
  cancelEngineMove();
  const score = resultText(result.winner);
  const who = result.winner ? `${COLOUR_NAME[result.winner]} wins` : "";
  $("result").textContent = `${result.text}${who ? `: ${who}` : ""} (${score.replace("1/2-1/2", "½-½")})`;
  render();
}

function flagFall(colour) {
  const other = colour === "w" ? "b" : "w";
  const winner = canMate(play.line.chess, other) ? other : null;
  finishGame({
    kind: "flag", winner, termination: "time forfeit",
    text: `${COLOUR_NAME[colour]} lost on time` + (winner ? "" : ", but the other side cannot mate: draw"),
  });
}

function resign() {
  if (!play.started || play.result) return;
  const winner = play.human === "w" ? "b" : "w";
  finishGame({ kind: "resign", winner, termination: "normal", text: `${COLOUR_NAME[play.human]} resigns` });
}

// Takes back the last move of the person (and the engine's reply to it).
function takeBack() {
  if (!play.started || play.line.length === 0 || ["resign", "flag"].includes(play.result?.kind)) return;
  cancelEngineMove();
  play.line.pop();
  while (play.line.length && play.line.chess.turn() !== play.human) play.line.pop();
  play.result = null;
  $("result").textContent = "";
  if (play.clock) play.clock.pause();
  continueGame();
}

function pgnOfGame() {
  const engine = `${ui.engineName} level ${play.level}`;
  const control = play.control ? `${play.control.base / 1000}+${play.control.inc / 1000}` : "-";
  return toPgn(play.line, {
    white: play.human === "w" ? "You" : engine,
    black: play.human === "b" ? "You" : engine,
    result: play.result ? resultText(play.result.winner) : "*",
    timeControl: control,
    termination: play.result?.termination,
  });
}

function downloadPgn() {
  const blob = new Blob([pgnOfGame()], { type: "application/x-chess-pgn" });
  const a = document.createElement("a");
  a.href = URL.createObjectURL(blob);
  a.download = "tobrenne-game.pgn";
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(a.href), 10_000);
}

setInterval(() => {
  if (ui.mode !== "play" || !play.clock || play.result) return;
  renderClocks();
  const running = play.clock.running;
  if (running && play.clock.remaining(running) <= 0) flagFall(running);
}, 100);

// ---------------------------------------------------------------- analyse

function analysisPositionChanged() {
  render();
  const chess = analysis.line.chessAt(analysis.view);
  $("fen-input").value = chess.fen();
  clearAnalysisLines();
  const end = gameEnd(chess);
  if (end) {
    const score = end.kind === "checkmate" ? { mate: 0, winner: end.winner } : { cp: 0 };
    drawEvalBar($("evalbar"), score, ui.board.orientation === "b");
    $("analysis-score").textContent = `${end.text}`;
  }
  refreshEngineWork(chess, end);
  if (analysis.graph.points.length) redrawGraph();
}

// Asks for what the panel shows of the current position: the evaluation
// terms first (they take no time), then the analysis, which any later
// request would stop.
function refreshEngineWork(chess = analysis.line.chessAt(analysis.view), end = gameEnd(chess)) {
  if ($("eval-box").open && !analysis.graph.running) requestEval();
  if (analysis.on) {
    if (end) stopSearch();
    else startSearch(chess);
  }
}

function clearAnalysisLines() {
  for (const id of ["analysis-depth", "analysis-score", "analysis-nodes", "analysis-nps"]) $(id).textContent = "-";
  $("analysis-lines").textContent = "";
}

function startSearch(chess) {
  analysis.searchTurn = chess.turn();
  analysis.searchFen = chess.fen();
  analysis.searchId = conn.send({
    type: "search", fen: analysis.line.startFen, moves: analysis.line.moves.slice(0, analysis.view),
    limit: { infinite: true },
  });
}

function stopSearch() {
  if (analysis.searchId !== null) conn.send({ type: "stop" });
  analysis.searchId = null;
}

function toggleAnalysis() {
  analysis.on = !analysis.on;
  if (analysis.on) {
    if (analysis.graph.running) cancelGraph();
    analysisPositionChanged();
  } else {
    stopSearch();
  }
  renderButtons();
}

function requestEval() {
  analysis.evalId = conn.send({ type: "eval", fen: analysis.line.startFen, moves: analysis.line.moves.slice(0, analysis.view) });
}

function setAnalysisLine(line) {
  stopSearch();
  if (analysis.graph.running) cancelGraph();
  analysis.line = line;
  analysis.view = line.length;
  analysis.graph.points = [];
  $("graph").textContent = "";
  $("analyse-error").textContent = "";
  analysisPositionChanged();
}

function setFen() {
  const checked = checkFen($("fen-input").value);
  if (checked.error) {
    $("analyse-error").textContent = checked.error;
    return;
  }
  setAnalysisLine(new Line(checked.fen));
}

function loadPgn() {
  const read = fromPgn($("pgn-input").value);
  if (read.error) {
    $("analyse-error").textContent = read.error;
    return;
  }
  setAnalysisLine(read.line);
  analysis.view = 0;
  analysisPositionChanged();
  log(`Loaded a game of ${read.line.length} moves` +
    (read.headers.White ? ` (${read.headers.White} - ${read.headers.Black})` : "") + ".");
}

function analysedMove(move) {
  const line = analysis.line;
  const uci = move.from + move.to + (move.promotion || "");
  if (analysis.view < line.length && line.moves[analysis.view] === uci) {
    analysis.view++;
  } else {
    line.truncate(analysis.view);
    if (!line.push(move)) return;
    analysis.view = line.length;
    if (analysis.graph.points.length) {
      if (analysis.graph.running) cancelGraph();
      analysis.graph.points.length = Math.min(analysis.graph.points.length, line.length);
      analysis.graph.points.length = line.length + 1;
    }
  }
  analysisPositionChanged();
}

// The evaluation graph: a search to a fixed depth of every position, one
// after the other.
function runGraph() {
  const graph = analysis.graph;
  if (graph.running) {
    cancelGraph();
    return;
  }
  if (analysis.on) {
    analysis.on = false;
    stopSearch();
  }
  graph.running = true;
  graph.depth = Number($("graph-depth").value);
  graph.points = new Array(analysis.line.length + 1).fill(null);
  graph.next = 0;
  renderButtons();
  graphNext();
}

function graphNext() {
  const graph = analysis.graph;
  const line = analysis.line;
  while (graph.next <= line.length) {
    const chess = line.chessAt(graph.next);
    const end = gameEnd(chess);
    if (!end) {
      graph.turn = chess.turn();
      graph.last = null;
      graph.id = conn.send({ type: "search", fen: line.startFen, moves: line.moves.slice(0, graph.next), limit: { depth: graph.depth } });
      updateGraphProgress();
      return;
    }
    graph.points[graph.next] = end.kind === "checkmate" ? { mate: 0, winner: end.winner } : { cp: 0 };
    graph.next++;
  }
  graph.running = false;
  graph.id = null;
  updateGraphProgress();
  redrawGraph();
  renderButtons();
  if ($("eval-box").open) requestEval();
}

function graphPointDone(m) {
  const graph = analysis.graph;
  graph.id = null;
  if (m.stopped || !graph.last) {
    graphNext(); // asked again
    return;
  }
  graph.points[graph.next] = whiteView(classifyScore(graph.last), graph.turn);
  graph.next++;
  redrawGraph();
  graphNext();
}

function cancelGraph() {
  const graph = analysis.graph;
  if (graph.id !== null) conn.send({ type: "stop" });
  graph.id = null;
  graph.running = false;
  updateGraphProgress();
  renderButtons();
}

function updateGraphProgress() {
  const graph = analysis.graph;
  const bar = $("graph-progress");
  bar.max = Math.max(1, analysis.line.length + 1);
  bar.value = graph.running ? graph.next : 0;
}

function redrawGraph() {
  drawGraph($("graph"), analysis.graph.points, analysis.view, (ply) => setView(ply));
}

// ---------------------------------------------------------------- modes and controls

function onBoardMove(move) {
  if (ui.mode === "play") humanMoved(move);
  else analysedMove(move);
}

function setMode(mode) {
  if (mode === ui.mode) return;
  if (mode === "analyse") {
    // The game waits while the board is used for analysis.
    if (play.clock) play.clock.pause();
    cancelEngineMove();
  } else {
    stopSearch();
    if (analysis.graph.running) cancelGraph();
    analysis.on = false;
  }
  ui.mode = mode;
  $("tab-play").classList.toggle("active", mode === "play");
  $("tab-analyse").classList.toggle("active", mode === "analyse");
  $("tab-play").setAttribute("aria-selected", String(mode === "play"));
  $("tab-analyse").setAttribute("aria-selected", String(mode === "analyse"));
  $("play-panel").hidden = mode !== "play";
  $("analyse-panel").hidden = mode !== "analyse";
  $("charts-panel").hidden = mode !== "analyse";
  if (mode === "play") {
    ui.board.setOrientation(play.started ? play.human : ui.board.orientation);
    continueGame();
  } else {
    analysisPositionChanged();
  }
}

function setup() {
  for (const level of LEVELS) {
    const o = document.createElement("option");
    o.value = String(level.level);
    o.textContent = `${level.level}`;
    $("level").appendChild(o);
  }
  $("level").value = "4";
  updateLevelNote();
  const cores = navigator.hardwareConcurrency || 4;
  for (const n of [1, 2, 4, 8].filter((x) => x <= cores)) {
    const o = document.createElement("option");
    o.textContent = String(n);
    $("threads").appendChild(o);
  }
  $("level").addEventListener("change", updateLevelNote);
  $("tab-play").addEventListener("click", () => setMode("play"));
  $("tab-analyse").addEventListener("click", () => setMode("analyse"));
  $("new-game").addEventListener("click", newGame);
  $("takeback").addEventListener("click", takeBack);
  $("resign").addEventListener("click", resign);
  $("download-pgn").addEventListener("click", downloadPgn);
  $("to-analysis").addEventListener("click", () => {
    const line = new Line(play.line.startFen);
    for (const m of play.line.moves) line.push(m);
    setMode("analyse");
    setAnalysisLine(line);
  });
  $("flip").addEventListener("click", () => {
    ui.board.flip();
    renderPlayers();
    drawEvalBar($("evalbar"), null, ui.board.orientation === "b");
  });
  $("nav-first").addEventListener("click", () => setView(0));
  $("nav-back").addEventListener("click", () => setView(current().view - 1));
  $("nav-forward").addEventListener("click", () => setView(current().view + 1));
  $("nav-last").addEventListener("click", () => setView(current().line.length));
  $("fen-set").addEventListener("click", setFen);
  $("fen-input").addEventListener("keydown", (e) => {
    if (e.key === "Enter") setFen();
  });
  $("pgn-load").addEventListener("click", loadPgn);
  $("analyse").addEventListener("click", toggleAnalysis);
  $("stop").addEventListener("click", () => {
    if (analysis.on) toggleAnalysis();
    else stopSearch();
    if (analysis.graph.running) cancelGraph();
  });
  $("graph-run").addEventListener("click", runGraph);
  $("eval-box").addEventListener("toggle", () => {
    if ($("eval-box").open && ui.mode === "analyse") refreshEngineWork();
  });
  // New options stop a running analysis; it goes on with them.
  const sendOptions = () => {
    conn.send({ type: "options", hash: Number($("hash").value), threads: Number($("threads").value) });
    if (ui.mode === "analyse" && analysis.on) refreshEngineWork();
  };
  $("hash").addEventListener("change", sendOptions);
  $("threads").addEventListener("change", sendOptions);
  $("restart-engine").addEventListener("click", () => {
    if (!ui.connected) {
      location.reload();
      return;
    }
    ui.restarting = true;
    $("banner-text").textContent = "Restarting the engine...";
    conn.send({ type: "restart" });
  });
  document.addEventListener("keydown", (e) => {
    if (e.target.closest?.("input, textarea, select") || e.altKey || e.ctrlKey || e.metaKey) return;
    const game = current();
    const step = { ArrowLeft: game.view - 1, ArrowRight: game.view + 1, Home: 0, End: game.line.length }[e.key];
    if (step === undefined) return;
    e.preventDefault();
    setView(step);
  });
  render();
}

setup();
