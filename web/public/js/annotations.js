// The commands inside PGN comments that other boards write: "[%eval 0.35]"
// (White's view in pawns, "#-3" for a mate, an optional ",depth" after it)
// and "[%clk 1:02:03]" (the mover's clock after the move). They are read into
// the move and taken out of the comment's text; others are kept as text.
// The review's marks go out as the standard glyph NAGs.
export const MARK_NAGS = { "!": 1, "?": 2, "!!": 3, "??": 4, "!?": 5, "?!": 6 };

const COMMAND = /\[%(eval|clk)\s+([^\]]*)\]/g;

function readEval(text) {
  const m = /^\s*(#)?([+-]?\d+(?:\.\d+)?)(?:\s*,\s*\d+)?\s*$/.exec(text);
  if (!m) return null;
  if (m[1]) {
    const mate = Number(m[2]);
    return Number.isInteger(mate) && mate !== 0 ? { mate } : null;
  }
  const cp = Math.round(Number(m[2]) * 100);
  return Number.isFinite(cp) && Math.abs(cp) <= 100_000 ? { cp } : null;
}

// Seconds from "h:mm:ss", "mm:ss" or with tenths, or null.
function readClock(text) {
  const m = /^\s*(?:(\d+):)?(\d{1,2}):(\d{1,2}(?:\.\d+)?)\s*$/.exec(text);
  if (!m) return null;
  return Number(m[1] ?? 0) * 3600 + Number(m[2]) * 60 + Number(m[3]);
}

// Returns {text, eval, clock}: the comment without its commands, the
// evaluation ({cp} or {mate}, White's view) and the clock in seconds, each
// null when absent or unreadable.
export function readCommands(comment) {
  let given = null;
  let clock = null;
  const text = comment.replace(COMMAND, (_, name, value) => {
    if (name === "eval") given = readEval(value) ?? given;
    else clock = readClock(value) ?? clock;
    return " ";
  }).replace(/\s+/g, " ").trim();
  return { text, eval: given, clock };
}

export function evalCommand(score) {
  if (!score || (score.mate !== undefined && !score.mate)) return "";
  if (score.mate !== undefined) return `[%eval #${score.mate}]`;
  return `[%eval ${(score.cp / 100).toFixed(2)}]`;
}

// "h:mm:ss", as the command writes it.
export function clockCommand(seconds) {
  if (!Number.isFinite(seconds) || seconds < 0) return "";
  const s = Math.floor(seconds);
  const two = (n) => String(n).padStart(2, "0");
  return `[%clk ${Math.floor(s / 3600)}:${two(Math.floor(s / 60) % 60)}:${two(s % 60)}]`;
}

// A clock for the move list: "1:02:03", "4:05", or "0:09.5" under ten seconds.
export function formatClock(seconds) {
  const s = Math.floor(seconds);
  const two = (n) => String(n).padStart(2, "0");
  const h = Math.floor(s / 3600);
  const rest = `${two(Math.floor(s / 60) % 60)}:${two(s % 60)}`;
  if (h) return `${h}:${rest}`;
  if (seconds < 10) return `0:${seconds.toFixed(1).padStart(4, "0")}`;
  return rest.replace(/^0/, "");
}
