// The page: a game against the engine (Play, play.js) and the study of a
// position or a game (Analyse, analysis.js, with the review in review.js),
// both on one board and one connection to the engine. This file wires the
// controls, draws what both tabs share and keeps the page's state.
import { $, page, say, log, download } from "./page.js";
import { Board } from "./board.js";
import { Connection } from "./connection.js";
import { FULL, findLevel, levelName, levelsFor } from "./levels.js";
import { START_FEN, checkFen, droppedText } from "#shared/position.js";
import { POSITIONS, startFen as chess960Fen } from "./chess960.js";
import { GameTree } from "./tree.js";
import { gameEnd } from "./game.js";
import { renderMoves } from "./moves.js";
import * as playPart from "./play.js";
import * as analysisPart from "./analysis.js";
import * as reviewPart from "./review.js";
import { loadOpenings, openingOf, openingText, openingsAvailable, openingLines } from "./openings.js";
import * as status from "./status.js";
import { requestTerms } from "./terms.js";
import { loadState, saveState, treeToData, treeFromData, positionInAddress, putFenInAddress } from "./storage.js";

const { play } = playPart;
const { analysis } = analysisPart;

page.board = new Board($("board"), (move) => {
  if (page.mode === "play") playPart.humanMoved(move);
  else analysisPart.moved(move);
});
page.conn = new Connection(`ws://${location.host}/ws`);

const part = () => (page.mode === "play" ? playPart : analysisPart);
const shown = () => (page.mode === "play" ? play : analysis);

// ---------------------------------------------------------------- drawing

page.render = () => {
  const game = shown();
  page.board.show(game.tree.chessAt(game.node));
  page.board.setInput(part().inputColour());
  if (page.mode === "play") page.board.showArrows([]);
  // The review's mark of the shown move, and the better move.
  const node = game.node;
  const marked = page.mode === "analyse" && node.mark;
  page.board.showMark(marked ? node.uci.slice(2, 4) : null, marked ? node.mark : null, marked ? node.betterUci : null);
  renderMoves($("move-list"), game.tree, game.node, { onPick: selectNode, result: part().resultOfGame() });
  $("opening").textContent = openingText(openingOf(game.node));
  renderPlayers();
  renderButtons();
};

function renderPlayers() {
  const bottom = page.board.orientation;
  const top = bottom === "w" ? "b" : "w";
  $("name-top").textContent = part().playerName(top);
  $("name-bottom").textContent = part().playerName(bottom);
  $("player-top").dataset.colour = top;
  $("player-bottom").dataset.colour = bottom;
  playPart.renderClocks();
  // In a game the bar's place stays empty, so the board does not move.
  $("evalbar").classList.toggle("unused", page.mode === "play");
  analysisPart.drawBar();
}

function renderButtons() {
  playPart.renderPlayButtons();
  analysisPart.renderAnalysisButtons();
  reviewPart.renderReviewButtons();
  const game = shown();
  const atStart = !game.node.parent;
  const atEnd = !game.node.children.length;
  $("nav-first").disabled = atStart;
  $("nav-back").disabled = atStart;
  $("nav-forward").disabled = atEnd;
  $("nav-last").disabled = atEnd;
  $("tree-buttons").hidden = page.mode !== "analyse";
  status.renderEngineControls();
}

function selectNode(node) {
  if (!node) return;
  if (page.mode === "analyse") {
    analysisPart.select(node);
  } else if (node !== play.node) {
    play.node = node; // in a game, earlier positions are only shown
    page.render();
  }
}

// Steps along the line of the shown position.
function step(where) {
  const game = shown();
  const n = game.node;
  const target = {
    first: game.tree.root,
    back: n.parent,
    forward: n.children[0],
    last: game.tree.lineEnd(n),
  }[where];
  if (target && target !== n) selectNode(target);
}

// ---------------------------------------------------------------- state kept over a reload

let saveTimer = null;
function saveNow() {
  clearTimeout(saveTimer);
  saveTimer = null;
  saveState({
    mode: page.mode,
    settings: Object.fromEntries(["colour", "level", "clock", "start-from", "hash", "threads", "multipv", "review-nodes"]
      .map((id) => [id, id === "level" ? wantedLevel : $(id).value])),
    orientation: page.board.orientation,
    play: playPart.savedGame(),
    analysis: { ...treeToData(analysis.tree, analysis.result), at: analysis.tree.indexPath(analysis.node), on: analysis.on },
  });
}
// The address follows at once; the storage, as changes come in bursts, a
// moment later, and at once when the page is left.
page.save = () => {
  putFenInAddress(page.mode === "analyse" ? analysis.node.fen : null, analysis.tree.chess960);
  if (!saveTimer) saveTimer = setTimeout(saveNow, 50);
};
window.addEventListener("pagehide", () => {
  if (saveTimer) saveNow();
});

// The level select offers the engine's levels; a level the engine does not
// offer (yet: before its "uci" answer) is kept as wanted until it does.
let wantedLevel = "1600";
function fillLevels() {
  const select = $("level");
  select.replaceChildren(...page.levels.map((level) => {
    const o = document.createElement("option");
    o.value = level.value;
    o.textContent = levelName(level).replace(/^./, (c) => c.toUpperCase());
    return o;
  }));
  const elos = page.levels.filter((l) => l.elo !== null);
  // Failing the wanted Elo, the nearest one offered.
  const nearest = elos.length && /^\d+$/.test(wantedLevel)
    ? elos.reduce((a, b) => (Math.abs(b.elo - wantedLevel) < Math.abs(a.elo - wantedLevel) ? b : a)) : null;
  select.value = (findLevel(page.levels, wantedLevel) ?? nearest ?? findLevel(page.levels, FULL)).value;
  playPart.updateLevelNote();
}

let addressNote = null; // what the page says of the position in its address

function restore() {
  const state = loadState();
  if (state) {
    // An Elo or full strength (the node levels of older pages, 1 to 7, are dropped).
    if (/^(\d{4}|full)$/.test(state.settings?.level)) wantedLevel = state.settings.level;
    for (const [id, value] of Object.entries(state.settings ?? {})) {
      const el = $(id);
      if (el && [...el.options].some((o) => o.value === String(value))) el.value = String(value);
    }
    analysis.multipv = Number($("multipv").value);
    const saved = state.analysis && treeFromData(state.analysis);
    if (saved) {
      analysis.tree = saved.tree;
      analysis.result = saved.result;
      analysis.resultAt = saved.tree.end();
      analysis.node = Array.isArray(state.analysis.at) ? saved.tree.nodeAt(state.analysis.at) : saved.tree.root;
      // an analysis running at the reload goes on (it starts with the Analyse tab)
      analysis.on = state.analysis.on === true;
    }
    if (state.play) {
      const game = treeFromData({ pgn: state.play.pgn });
      if (game) playPart.restoreGame(state.play, game.tree);
    }
  }
  // A FEN in the address is shown: in the stored analysis when it has that
  // position (read by the analysis's rules), else on its own (by the rules
  // the address names). One that cannot be read says why, as Set FEN would.
  const address = positionInAddress();
  let mode = state?.mode === "analyse" ? "analyse" : "play";
  if (address) {
    const inTree = checkFen(address.text, analysis.tree.chess960).fen;
    const found = inTree && (analysis.node.fen === inTree ? analysis.node : analysis.tree.find((n) => n.fen === inTree));
    if (found) {
      analysis.node = found;
    } else if (address.fen) {
      analysis.tree = new GameTree(address.fen, {}, { chess960: address.chess960 });
      analysis.node = analysis.tree.root;
      analysis.result = "*";
      addressNote = { text: droppedText(address.dropped, address.chess960), error: false };
    } else {
      addressNote = { text: `The position in the address cannot be shown. ${address.error}`, error: true, fen: address.text };
    }
    mode = "analyse";
  }
  const side = mode === "play" && play.started ? play.human : state?.orientation;
  page.board.setOrientation(side === "b" ? "b" : "w");
  return mode;
}

// ---------------------------------------------------------------- engine messages

page.conn.on("state", (m) => status.onStateMessage(m, {
  onFailure: () => {
    playPart.pause();
    analysis.search = null;
    reviewPart.cancelReview();
    page.render();
  },
  onRestarted: () => {
    if (page.mode === "play") playPart.continueGame();
    else analysisPart.positionChanged();
  },
}));
page.conn.on("engine", (m) => {
  page.engineName = m.name.replace(/\s+\d[\d.]*$/, "") || "Tobrenne";
  page.engineOptions = Array.isArray(m.options) ? m.options : [];
  page.levels = levelsFor(Array.isArray(m.elo) && m.elo.length === 2 && m.elo.every(Number.isSafeInteger) ? m.elo : null);
  fillLevels();
  $("engine-name").textContent = m.name;
  // A new engine (at the start, after a restart) gets the options the page shows.
  const options = { type: "options", hash: Number($("hash").value), threads: Number($("threads").value) };
  if (page.engineOptions.some((o) => o.toLowerCase() === "multipv")) options.multipv = analysis.multipv;
  page.conn.send(options);
  // The options stop a search sent before them (an analysis resumed by a
  // reload): it starts again with them.
  if (page.mode === "analyse" && analysis.on) analysisPart.positionChanged();
  renderPlayers();
  renderButtons();
});
page.conn.on("log", (m) => log(`engine: ${m.text}`));
page.conn.on("error", (m) => log(m.message, true));
page.conn.on("close", (e) => status.disconnected(e, () => {
  playPart.pause();
  reviewPart.cancelReview();
  analysisPart.stopAll();
  page.render();
}));
// ---------------------------------------------------------------- modes and controls

function setMode(mode) {
  if (mode === page.mode) return;
  if (mode === "analyse") {
    playPart.pause(); // the game waits while the board is used for analysis
    $("game-paused").textContent = playPart.pausedNote();
    $("game-paused").hidden = !$("game-paused").textContent;
  } else {
    reviewPart.cancelReview();
    analysisPart.leave();
  }
  page.mode = mode;
  $("tab-play").classList.toggle("active", mode === "play");
  $("tab-analyse").classList.toggle("active", mode === "analyse");
  $("tab-play").setAttribute("aria-selected", String(mode === "play"));
  $("tab-analyse").setAttribute("aria-selected", String(mode === "analyse"));
  $("play-panel").hidden = mode !== "play";
  $("analyse-panel").hidden = mode !== "analyse";
  $("charts-panel").hidden = mode !== "analyse";
  if (mode === "play") {
    if (play.started) page.board.setOrientation(play.human);
    playPart.continueGame();
  } else {
    analysisPart.positionChanged();
  }
  page.save();
}

function setup() {
  const cores = navigator.hardwareConcurrency || 4;
  for (const n of [1, 2, 4, 8].filter((x) => x <= cores)) {
    const o = document.createElement("option");
    o.textContent = String(n);
    $("threads").appendChild(o);
  }
  const mode = restore();
  fillLevels();
  $("level").addEventListener("change", () => {
    wantedLevel = $("level").value;
    playPart.updateLevelNote();
  });
  for (const id of ["colour", "level", "clock", "start-from", "review-nodes"]) $(id).addEventListener("change", page.save);
  $("tab-play").addEventListener("click", () => setMode("play"));
  $("tab-analyse").addEventListener("click", () => setMode("analyse"));
  const showChess960 = () => {
    for (const el of document.querySelectorAll(".chess960-only")) el.hidden = $("start-from").value !== "chess960";
  };
  showChess960();
  $("start-from").addEventListener("change", showChess960);
  // A new game during a game asks first; the game goes on meanwhile.
  $("new-game").addEventListener("click", () => {
    if (!playPart.gameInProgress()) {
      newGame();
      return;
    }
    $("new-game-confirm").hidden = false;
    $("new-game-no").focus();
  });
  $("new-game-yes").addEventListener("click", () => newGame());
  $("new-game-no").addEventListener("click", () => {
    $("new-game-confirm").hidden = true;
  });
  function newGame() {
    $("new-game-confirm").hidden = true;
    let start = START_FEN;
    if ($("start-from").value === "chess960") {
      const text = $("chess960-number").value.trim();
      const n = text === "" ? Math.floor(Math.random() * POSITIONS) : Number(text);
      if (!/^\d*$/.test(text) || n >= POSITIONS) {
        say("play-message", "A Chess960 position is numbered 0 to 959 (leave the number empty for a random one).", true);
        return;
      }
      playPart.newGame(chess960Fen(n), { chess960: true });
      say("play-message", `Chess960 position ${n}. Castle by moving the king onto its rook.`);
      page.save();
      return;
    }
    let chess960 = false;
    if ($("start-from").value === "analysis") {
      const chess = analysis.tree.chessAt(analysis.node);
      if (gameEnd(chess)) say("play-message", "The position shown in Analyse is already over; the game starts from the initial position.", true);
      else [start, chess960] = [chess.fen(), analysis.tree.chess960]; // a Chess960 analysis goes on by its rules
    }
    playPart.newGame(start, { chess960 });
    page.save();
  }
  $("takeback").addEventListener("click", playPart.takeBack);
  $("resign").addEventListener("click", playPart.askResign);
  $("resign-yes").addEventListener("click", playPart.resign);
  $("resign-no").addEventListener("click", () => {
    $("resign-confirm").hidden = true;
  });
  $("download-pgn").addEventListener("click", () => download(playPart.pgnOfGame(), "tobrenne-game.pgn"));
  $("to-analysis").addEventListener("click", () => {
    const game = treeFromData({ pgn: playPart.pgnOfGame() });
    setMode("analyse");
    analysisPart.setTree(game.tree, game.result, game.tree.end());
  });
  $("flip").addEventListener("click", () => {
    page.board.flip();
    renderPlayers();
    page.save();
  });
  $("nav-first").addEventListener("click", () => step("first"));
  $("nav-back").addEventListener("click", () => step("back"));
  $("nav-forward").addEventListener("click", () => step("forward"));
  $("nav-last").addEventListener("click", () => step("last"));
  $("fen-set").addEventListener("click", analysisPart.setFen);
  $("fen-input").addEventListener("keydown", (e) => {
    if (e.key === "Enter") analysisPart.setFen();
  });
  $("pgn-load").addEventListener("click", () => analysisPart.loadPgn());
  $("pgn-file").addEventListener("change", analysisPart.openPgnFile);
  $("pgn-games").addEventListener("change", () => analysisPart.pickGame(Number($("pgn-games").value)));
  $("copy-fen").addEventListener("click", analysisPart.copyFen);
  $("copy-pgn").addEventListener("click", analysisPart.copyPgn);
  $("download-analysis").addEventListener("click", analysisPart.downloadAnalysis);
  $("promote").addEventListener("click", analysisPart.promote);
  $("delete-move").addEventListener("click", analysisPart.deleteMove);
  $("analyse").addEventListener("click", () => {
    reviewPart.cancelReview();
    analysisPart.toggleAnalysis();
  });
  $("stop").addEventListener("click", () => {
    analysisPart.stopAll();
    reviewPart.cancelReview();
  });
  $("graph-run").addEventListener("click", reviewPart.runReview);
  $("eval-box").addEventListener("toggle", () => {
    if (!$("eval-box").open || page.mode !== "analyse" || reviewPart.reviewRunning()) return;
    // Any request stops a running search: an analysis starts again after the terms.
    if (analysis.on) analysisPart.positionChanged();
    else requestTerms(analysis.tree, analysis.node);
  });
  $("multipv").addEventListener("change", () => analysisPart.setMultiPv(Number($("multipv").value)));
  // New options stop a running analysis; it goes on with them.
  const sendOptions = () => {
    page.conn.send({ type: "options", hash: Number($("hash").value), threads: Number($("threads").value) });
    if (page.mode === "analyse" && analysis.on) analysisPart.positionChanged();
    page.save();
  };
  $("hash").addEventListener("change", sendOptions);
  $("threads").addEventListener("change", sendOptions);
  $("restart-engine").addEventListener("click", status.restartClicked);
  document.addEventListener("keydown", (e) => {
    // keys typed into a field are the field's (a ticked box or a file choice keeps none)
    const typing = e.target.closest?.("input:not([type=checkbox]):not([type=file]), textarea, select");
    if (typing || e.altKey || e.ctrlKey || e.metaKey) return;
    const where = { ArrowLeft: "back", ArrowRight: "forward", Home: "first", End: "last" }[e.key];
    if (!where) return;
    e.preventDefault();
    step(where);
  });
  setInterval(playPart.tick, 100);
  loadOpenings().then(() => {
    $("about-openings").textContent = openingsAvailable()
      ? `Opening names from Scid's ECO file (${openingLines().toLocaleString("en")} named lines).`
      : "No opening names: they come with Debian's scid-data package, which is not installed.";
    page.render();
    if (reviewPart.reviewShown()) reviewPart.markMoves();
  });
  reviewPart.restoreReview();
  if (mode === "analyse") {
    page.mode = "play";
    setMode("analyse");
  } else {
    playPart.continueGame();
  }
  if (addressNote?.text) {
    say("analyse-message", addressNote.text, addressNote.error);
    if (addressNote.fen) $("fen-input").value = addressNote.fen;
  }
}

setup();
