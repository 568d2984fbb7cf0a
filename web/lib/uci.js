// Reading the engine's output: cutting the byte stream into lines and
// parsing the lines the board uses ("info", "bestmove" and the "eval" table).

// Splits a stream of text chunks into lines (LF or CR LF). A line longer
// than maxLength is an error: the engine never prints one.
export class LineSplitter {
  constructor(maxLength = 65536) {
    this.maxLength = maxLength;
    this.rest = "";
  }

  // Returns the complete lines of this chunk, or throws when a line is too long.
  push(chunk) {
    const text = this.rest + chunk;
    const parts = text.split("\n");
    this.rest = parts.pop();
    if (this.rest.length > this.maxLength) throw new Error("engine printed a line that is too long");
    return parts.map((l) => (l.endsWith("\r") ? l.slice(0, -1) : l));
  }
}

const INT = /^-?\d+$/;

// "option name N type T [default D] [min A] [max B] ..." (the name may hold
// blanks). Returns {name, type} and, for a spin with sound bounds, min and
// max; null for another line.
export function parseOption(line) {
  const m = /^option name (.+?) type (\S+)(.*)$/.exec(line);
  if (!m) return null;
  const option = { name: m[1], type: m[2] };
  if (option.type !== "spin") return option;
  const bound = (key) => {
    const b = new RegExp(`\\s${key}\\s+(-?\\d+)(\\s|$)`).exec(m[3]);
    return b ? Number(b[1]) : NaN;
  };
  const min = bound("min");
  const max = bound("max");
  if (Number.isSafeInteger(min) && Number.isSafeInteger(max) && min <= max) Object.assign(option, { min, max });
  return option;
}

// "info depth D seldepth S score cp X|mate Y [wdl W D L] [lowerbound|upperbound]
// time T nodes N nps P hashfull H pv m1 m2 ..." in any order (wdl: the side
// to move's chances in per mille, read when they sum to 1000). Returns null
// for info lines without a depth and a score (for example "info string ...").
export function parseInfo(line) {
  const t = line.split(/\s+/).filter(Boolean);
  if (t[0] !== "info") return null;
  const info = {};
  for (let i = 1; i < t.length; i++) {
    const key = t[i];
    if (key === "pv") {
      info.pv = t.slice(i + 1);
      break;
    }
    if (key === "string") return null;
    if (key === "score") {
      const kind = t[i + 1];
      const value = t[i + 2];
      if ((kind === "cp" || kind === "mate") && INT.test(value ?? "")) {
        info.score = { [kind]: Number(value) };
        i += 2;
        if (t[i + 1] === "lowerbound" || t[i + 1] === "upperbound") info.bound = t[++i];
      }
      continue;
    }
    if (key === "lowerbound" || key === "upperbound") {
      // after the score, or after its chances
      if (info.score) info.bound = key;
      continue;
    }
    if (key === "wdl") {
      const [win, draw, loss] = t.slice(i + 1, i + 4).map((x) => (INT.test(x ?? "") ? Number(x) : NaN));
      if ([win, draw, loss].every((x) => x >= 0) && win + draw + loss === 1000) {
        info.wdl = { win, draw, loss };
        i += 3;
      }
      continue;
    }
    if (["depth", "seldepth", "time", "nodes", "nps", "hashfull", "tbhits", "multipv"].includes(key)
        && INT.test(t[i + 1] ?? "")) {
      info[key] = Number(t[++i]);
    }
  }
  if (info.depth === undefined || info.score === undefined) return null;
  if (!info.pv) info.pv = [];
  return info;
}

// "bestmove m [ponder p]": returns the move text, null for "0000" or
// "(none)", or undefined when the line is not a bestmove line.
export function parseBestmove(line) {
  const t = line.trim().split(/\s+/);
  if (t[0] !== "bestmove") return undefined;
  if (!t[1] || t[1] === "0000" || t[1] === "(none)") return null;
  return t[1];
}

export const EVAL_END = /^Final evaluation:\s*(-?\d+)\s*$/;

// Parses the lines printed by "eval", up to and including "Final
// evaluation: N". Returns {terms, total, phase, blend, blended, final} or
// {drawn: text, final} for positions scored as drawn at once; throws with a
// readable message when the table cannot be read.
export function parseEval(lines) {
  const last = lines.length ? EVAL_END.exec(lines[lines.length - 1].trim()) : null;
  if (!last) throw new Error("the evaluation did not end with \"Final evaluation: N\"");
  const final = Number(last[1]);
  const terms = [];
  let total = null;
  let phase = null;
  let blend = null;
  let blended = null;
  const notes = [];
  for (const raw of lines.slice(0, -1)) {
    const line = raw.trim();
    if (!line || /^[-+|]+$/.test(line)) continue;
    const cells = line.split("|").map((c) => c.trim());
    if (cells.length === 4) {
      const nums = cells.slice(1).map((c) => c.split(/\s+/));
      const name = cells[0];
      if (nums.every((n) => n.length === 2 && n.every((x) => INT.test(x)))) {
        const pair = (n) => ({ mg: Number(n[0]), eg: Number(n[1]) });
        const row = { name, white: pair(nums[0]), black: pair(nums[1]), total: pair(nums[2]) };
        if (/^total$/i.test(name)) total = row;
        else terms.push(row);
      }
      // the heading rows ("Term | White | ...", "| MG EG | ...") are skipped
      continue;
    }
    let m;
    if ((m = /^Phase:\s*(-?\d+)/.exec(line))) phase = Number(m[1]);
    else if ((m = /^Blend factor:\s*(-?\d+)/.exec(line))) blend = Number(m[1]);
    else if ((m = /^Blended[^:]*:\s*(-?\d+)/.exec(line))) blended = Number(m[1]);
    else notes.push(line);
  }
  if (terms.length === 0) {
    if (notes.some((n) => /draw/i.test(n))) return { drawn: notes.join(" "), final };
    throw new Error("the evaluation table has no rows");
  }
  return { terms, total, phase, blend, blended, final };
}
