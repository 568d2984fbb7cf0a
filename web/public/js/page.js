// What the parts of the page share: the board, the connection, the engine's
// name and options, which tab is shown, and small helpers for the page's
// elements and messages. main.js fills it in; play.js, analysis.js and
// review.js use it.
export const $ = (id) => document.getElementById(id);

export const COLOUR_NAME = { w: "White", b: "Black" };

export const page = {
  mode: "play", // or "analyse"
  board: null,
  conn: null,
  connected: true,
  engineName: "Tobrenne",
  engineOptions: [],
  levels: [{ value: "full", elo: null }], // the engine's levels (levels.js), from its UCI_Elo range
  render: () => {}, // redraws board, move list, players and buttons
  save: () => {}, // stores the page's state for a reload (storage.js)
};

// A message in the element beside the control it concerns; an empty text
// clears it.
export function say(id, text, isError = false) {
  const el = $(id);
  el.textContent = text;
  el.classList.toggle("error", isError);
}

// The general list of messages (the engine's own, and what concerns no one
// control), newest first, at the top of the side column.
export function log(text, isError = false) {
  const li = document.createElement("li");
  li.textContent = text;
  if (isError) li.className = "error";
  const list = $("log");
  list.prepend(li);
  while (list.children.length > 3) list.lastChild.remove();
}

export function download(text, name) {
  const blob = new Blob([text], { type: "application/x-chess-pgn" });
  const a = document.createElement("a");
  a.href = URL.createObjectURL(blob);
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(a.href), 10_000);
}

// Copies text to the clipboard; falls back to a selected text area where the
// clipboard is not offered (a page not served from localhost or https).
export async function copyText(text) {
  try {
    await navigator.clipboard.writeText(text);
    return true;
  } catch {
    const area = document.createElement("textarea");
    area.value = text;
    document.body.appendChild(area);
    area.select();
    const ok = document.execCommand?.("copy") ?? false;
    area.remove();
    return ok;
  }
}

// A SAN line with move numbers, for a line that starts in `fen`.
export function numberedSan(fen, sans) {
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
