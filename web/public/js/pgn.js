// PGN both ways, with variations and comments: a file of one or more games
// is cut into games, a game is read into a GameTree, a tree is written back.
import { START_FEN, checkFen, newChess, uciOf } from "#shared/position.js";
import { GameTree } from "./tree.js";
import { readCommands, evalCommand, clockCommand, MARK_NAGS } from "./annotations.js";

const RESULTS = new Set(["1-0", "0-1", "1/2-1/2", "*"]);
const SUFFIX_NAGS = MARK_NAGS;
const NAG_TEXT = Object.fromEntries(Object.entries(SUFFIX_NAGS).map(([k, v]) => [v, k]));

// Cuts a PGN file into the text of each game: a game starts with a tag line
// that follows move text (or the start of the file).
export function splitGames(text) {
  const games = [];
  let current = [];
  let inMoves = false;
  for (const line of String(text).replace(/\r\n?/g, "\n").split("\n")) {
    const isTag = /^\s*\[\w+\s+".*"\s*\]\s*$/.test(line);
    if (isTag && inMoves) {
      games.push(current.join("\n"));
      current = [];
      inMoves = false;
    }
    if (!isTag && line.trim() && !line.trim().startsWith("%")) inMoves = true;
    current.push(line);
  }
  if (current.some((l) => l.trim())) games.push(current.join("\n"));
  return games.filter((g) => g.trim());
}

function readTags(text) {
  const headers = {};
  const tag = /^\s*\[(\w+)\s+"((?:[^"\\]|\\.)*)"\s*\]\s*$/;
  const rest = [];
  for (const line of text.split("\n")) {
    const m = tag.exec(line);
    if (m) headers[m[1]] = m[2].replace(/\\(.)/g, "$1");
    else rest.push(line);
  }
  return { headers, movetext: rest.join("\n") };
}

function tokens(movetext) {
  const out = [];
  const re = /\{([^}]*)\}|;([^\n]*)|(\()|(\))|\$(\d+)|(\d+\.(?:\.\.)?)|(\.\.\.)|([^\s{}();$]+)/g;
  let m;
  while ((m = re.exec(movetext))) {
    if (m[1] !== undefined || m[2] !== undefined) out.push({ comment: (m[1] ?? m[2]).replace(/\s+/g, " ").trim() });
    else if (m[3]) out.push({ open: true });
    else if (m[4]) out.push({ close: true });
    else if (m[5]) out.push({ nag: Number(m[5]) });
    else if (m[6] || m[7]) continue; // move numbers
    else out.push({ word: m[8] });
  }
  return out;
}

// Reads one game. Returns {tree, headers, result} or {error}.
export function readGame(text) {
  const { headers, movetext } = readTags(String(text).replace(/\r\n?/g, "\n"));
  let startFen = START_FEN;
  let dropped = [];
  const chess960 = /^(chess ?960|fischerandom)$/i.test(headers.Variant ?? "");
  if (headers.FEN) {
    const checked = checkFen(headers.FEN, chess960);
    if (checked.error) return { error: `The PGN's start position cannot be used: ${checked.error}` };
    startFen = checked.fen;
    dropped = checked.dropped;
  }
  const tree = new GameTree(startFen, headers, { chess960 });
  // The stack holds, per open variation, the node its next move follows and
  // the last move read in it (a new variation branches before that move).
  let at = tree.root;
  let last = null;
  const stack = [];
  let result = headers.Result && RESULTS.has(headers.Result) ? headers.Result : "*";
  for (const t of tokens(movetext)) {
    if (t.comment !== undefined) {
      const target = last ?? at;
      const { text, eval: given, clock } = readCommands(t.comment);
      if (given) target.given = given;
      if (clock !== null) target.clock = clock;
      if (!text) continue;
      target.comment = target.comment ? `${target.comment} ${text}` : text;
    } else if (t.open) {
      if (!last) return { error: "The PGN has a variation before any move." };
      stack.push({ at, last });
      at = last.parent;
      last = null;
    } else if (t.close) {
      if (!stack.length) return { error: "The PGN closes a variation it never opened." };
      ({ at, last } = stack.pop());
    } else if (t.nag !== undefined) {
      if (last && !last.nags.includes(t.nag)) last.nags.push(t.nag);
    } else if (RESULTS.has(t.word)) {
      if (!stack.length) result = t.word;
    } else {
      const m = /^(.*?)([!?]{1,2})?$/.exec(t.word);
      const san = m[1].replace(/[+#]$/, "").replace(/^0-0-0$/, "O-O-O").replace(/^0-0$/, "O-O");
      const chess = newChess(at.fen, tree.chess960);
      let made;
      try {
        made = chess.move(san, { strict: false });
      } catch {
        made = null;
      }
      if (!made) {
        const { number, white } = tree.numberOf({ ply: at.ply + 1 });
        return { error: `The PGN's move ${number}${white ? "." : "..."} ${t.word} cannot be played.` };
      }
      const node = tree.add(at, uciOf(made));
      if (m[2] && SUFFIX_NAGS[m[2]] && !node.nags.includes(SUFFIX_NAGS[m[2]])) node.nags.push(SUFFIX_NAGS[m[2]]);
      at = node;
      last = node;
    }
  }
  if (stack.length) return { error: "The PGN leaves a variation open." };
  return { tree, headers, result, dropped };
}

// The result a game's text ends with, else its Result tag, else "*".
function resultOf(headers, movetext) {
  const last = movetext.trimEnd().split(/\s+/).at(-1);
  if (RESULTS.has(last)) return last;
  return RESULTS.has(headers.Result) ? headers.Result : "*";
}

// Lists the games of a file by their tags alone, without reading their
// moves, so that a file of thousands of games is listed at once:
// {games: [{text, headers, title}]} or {error}. Each game is read when it is
// wanted (readListed).
export function listGames(text) {
  const texts = splitGames(text);
  if (!texts.length) return { error: "The PGN has no game in it." };
  return {
    games: texts.map((t, i) => {
      const { headers, movetext } = readTags(t);
      const players = headers.White || headers.Black ? `${headers.White ?? "?"} - ${headers.Black ?? "?"}` : `Game ${i + 1}`;
      const where = [headers.Event, headers.Date].filter((x) => x && !/^\?/.test(x)).join(", ");
      return { text: t, headers, title: `${players}${where ? ` (${where})` : ""} ${resultOf(headers, movetext)}` };
    }),
  };
}

// A listed game read: {tree, headers, result} or {error}, read once.
export function readListed(entry) {
  entry.read ??= readGame(entry.text);
  return entry.read;
}

// Reads a whole file of games: {games: [{tree, headers, result, title}]} or
// {error} with the first game that cannot be read.
export function readPgn(text) {
  const listed = listGames(text);
  if (listed.error) return listed;
  const games = [];
  for (const [i, entry] of listed.games.entries()) {
    const game = readListed(entry);
    if (game.error) return { error: listed.games.length > 1 ? `Game ${i + 1}: ${game.error}` : game.error };
    games.push({ ...game, title: entry.title });
  }
  return { games };
}

const KEEP = "\u0001";

function escapeComment(text) {
  return text.replace(/[{}\u0001]/g, "");
}

// A node's comment as written: its clock and evaluation commands (the
// review's score when `review`, else the one it was given), then its text.
function commentOf(node, review) {
  const score = review && node.eval ? node.eval : node.given;
  // A command is never cut across two lines (KEEP stands for its blank).
  const commands = [evalCommand(score), node.clock !== undefined ? clockCommand(node.clock) : ""].filter(Boolean)
    .map((c) => c.replace(" ", KEEP));
  return [...commands, node.comment ? escapeComment(node.comment) : ""].filter(Boolean).join(" ");
}

// Writes a tree as PGN: the tags (Seven Tag Roster first, then the rest),
// the moves with variations in brackets, comments and annotation glyphs.
// With `review`, the review's marks go out as NAGs and its scores as
// "[%eval]" commands.
export function writePgn(tree, tags = {}, result = "*", { review = false } = {}) {
  const headers = { Event: "?", Site: "?", Date: "????.??.??", Round: "?", White: "?", Black: "?", ...tree.headers, ...tags };
  headers.Result = result;
  if (tree.chess960) headers.Variant = "Chess960";
  if (tree.startFen !== START_FEN) {
    headers.SetUp = "1";
    headers.FEN = tree.startFen;
  } else {
    delete headers.SetUp;
    delete headers.FEN;
  }
  const order = ["Event", "Site", "Date", "Round", "White", "Black", "Result"];
  const names = [...order, ...Object.keys(headers).filter((k) => !order.includes(k))];
  const tagText = names.filter((k) => headers[k] !== undefined)
    .map((k) => `[${k} "${String(headers[k]).replace(/\\/g, "\\\\").replace(/"/g, '\\"')}"]`).join("\n");
  const words = [];
  let open = "";
  const push = (w) => {
    words.push(open + w);
    open = "";
  };
  const rootComment = commentOf(tree.root, review);
  if (rootComment) push(`{${rootComment}}`);
  const moveText = (node, forceNumber) => {
    const { number, white } = tree.numberOf(node);
    // The review's mark, as a NAG, stands in place of a glyph the move had.
    const mark = review && node.mark ? MARK_NAGS[node.mark] : null;
    const glyphs = mark ? ` $${mark}` : node.nags.map((n) => NAG_TEXT[n] ?? "").join("");
    const other = node.nags.filter((n) => !NAG_TEXT[n]).map((n) => ` $${n}`).join("");
    const prefix = white ? `${number}. ` : forceNumber ? `${number}... ` : "";
    push(prefix + node.san + glyphs + other);
    const comment = commentOf(node, review);
    if (comment) push(`{${comment}}`);
  };
  // Writes the line that starts with `node`, with the variations of each move.
  const line = (node, forceNumber) => {
    let n = node;
    let force = forceNumber;
    while (n) {
      moveText(n, force);
      force = !!commentOf(n, review);
      const siblings = n.parent.children;
      if (siblings[0] === n && siblings.length > 1) {
        for (const v of siblings.slice(1)) {
          open += "(";
          line(v, true);
          words[words.length - 1] += ")";
        }
        force = true;
      }
      n = n.children[0];
    }
  };
  if (tree.root.children[0]) line(tree.root.children[0], true);
  push(result);
  // Lines of at most 80 characters.
  const lines = [];
  let current = "";
  for (const w of words.join(" ").split(" ")) {
    if (current && current.length + 1 + w.length > 80) {
      lines.push(current);
      current = w;
    } else {
      current = current ? `${current} ${w}` : w;
    }
  }
  if (current) lines.push(current);
  return `${tagText}\n\n${lines.join("\n").replaceAll(KEEP, " ")}\n`;
}
