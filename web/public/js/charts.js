// Pictures of the engine's thinking, drawn as SVG: the evaluation bar, the
// evaluation terms as bars, and the evaluation graph over a game. Scores here
// are from White's side: {cp} in centipawns or {mate} in moves (positive when
// White mates).
const NS = "http://www.w3.org/2000/svg";

function el(name, attrs = {}, parent = null) {
  const node = document.createElementNS(NS, name);
  for (const [k, v] of Object.entries(attrs)) node.setAttribute(k, String(v));
  if (parent) parent.appendChild(node);
  return node;
}

function text(parent, x, y, content, attrs = {}) {
  const node = el("text", { x, y, ...attrs }, parent);
  node.textContent = content;
  return node;
}

export function formatScore(score) {
  if (!score) return "-";
  if (score.mate !== undefined) {
    if (score.mate === 0) return score.winner === "w" ? "1-0" : "0-1";
    return score.mate > 0 ? `M${score.mate}` : `-M${-score.mate}`;
  }
  // The endgame tables' verdict, from White's side.
  if (score.tb) return { win: "TB win", loss: "TB loss", draw: "draw (TB)" }[score.tb];
  const pawns = score.cp / 100;
  return (pawns > 0 ? "+" : "") + pawns.toFixed(2);
}

// The bar beside the board: White's share from the bottom (from the top
// when the board is turned), the score written level at the leading side's
// end, dark on the white part and light on the black part. Without a score
// the bar is grey with a question mark: no score is not an equal score.
export function drawEvalBar(bar, score, flipped) {
  const share = score ? whiteShareOf(score) : 0.5;
  // the bar's length along the board: its height beside it, its width below it
  bar.style.setProperty("--white-share", score ? `${(share * 100).toFixed(1)}%` : "0%");
  bar.classList.toggle("flipped", flipped);
  bar.classList.toggle("unknown", !score);
  const label = bar.querySelector(".evalbar-text");
  const shown = score ? formatScore(score) : "";
  label.textContent = score ? shown.replace(/^\+/, "") : "?";
  const whiteLeads = share >= 0.5;
  label.classList.toggle("on-white", whiteLeads);
  // White's part is at the bottom unless the board is turned.
  label.classList.toggle("at-top", whiteLeads === flipped);
  bar.dataset.score = shown;
  bar.title = score ? `Evaluation from White's side: ${shown}` : "Evaluation from White's side: none yet";
}

// The "eval" table: one signed bar per term, White minus Black in pawns,
// midgame and endgame blended by the phase as the engine does it; the
// numbers in a column of their own; the phase in words below.
export function drawEvalChart(container, notes, table) {
  container.textContent = "";
  notes.textContent = "";
  const pawns = (x) => (x > 0 ? "+" : x < 0 ? "\u2212" : "") + Math.abs(x / 100).toFixed(2);
  const note = (t) => {
    const p = document.createElement("p");
    p.textContent = t;
    notes.appendChild(p);
  };
  if (table.drawn) {
    note(`${table.drawn} The engine scores it ${pawns(table.final)}.`);
    return;
  }
  const blend = Number.isFinite(table.blend) ? table.blend : 0;
  const mix = (pair) => (pair.mg * (256 - blend) + pair.eg * blend) / 256;
  const rows = table.terms.map((row) => ({ name: row.name, value: mix(row.total), row }));
  // As wide as its box, so that its text keeps the page's size on a phone.
  const width = Math.max(280, Math.round(container.clientWidth) || 460);
  const valueWidth = 56;
  const rowHeight = 22;
  const height = rowHeight * rows.length + 6;
  const svg = el("svg", { viewBox: `0 0 ${width} ${height}`, role: "img", "aria-label": "Evaluation terms" }, container);
  // The names' column as wide as the longest name drawn in the page's font
  // (a hidden box measures nothing: then a fixed share of the width), so no
  // bar covers the end of a name on a narrow screen.
  const measured = Math.max(0, ...rows.map((r) => {
    const probe = text(svg, 4, 0, r.name, { class: "label" });
    const length = probe.getComputedTextLength();
    probe.remove();
    return length;
  }));
  const labelWidth = measured > 0 ? Math.min(Math.ceil(measured) + 14, Math.round(width * 0.5)) : Math.min(170, Math.round(width * 0.4));
  const left = labelWidth;
  const right = width - valueWidth - 6;
  const zero = (left + right) / 2;
  const scale = Math.max(25, ...rows.map((r) => Math.abs(r.value)));
  const half = (right - left) / 2;
  rows.forEach((r, i) => {
    const y = 3 + i * rowHeight;
    const g = el("g", { class: "term", "data-term": r.name }, svg);
    text(g, 4, y + rowHeight / 2 + 4, r.name, { class: "label" });
    const w = (Math.abs(r.value) / scale) * half;
    const bar = el("rect", {
      x: r.value >= 0 ? zero : zero - w, y: y + 4, width: Math.max(w, 0.5), height: rowHeight - 8,
      class: r.value >= 0 ? "bar plus" : "bar minus",
    }, g);
    const { white, black } = r.row;
    el("title", {}, bar).textContent = `${r.name}: ${pawns(r.value)} for White ` +
      `(White ${pawns(white.mg)} midgame, ${pawns(white.eg)} endgame; Black ${pawns(black.mg)}, ${pawns(black.eg)})`;
    text(g, width - 4, y + rowHeight / 2 + 4, pawns(r.value), { "text-anchor": "end", class: "value" });
  });
  el("line", { x1: zero, y1: 0, x2: zero, y2: height, class: "axis" }, svg);
  const endgame = Math.round((blend / 256) * 100);
  note(`Bars: each term's worth to White minus its worth to Black, in pawns (to the right: good for White).`);
  if (Number.isFinite(table.phase)) {
    note(`Game phase ${table.phase} on a scale from 0 (all pieces on the board) to 24 (only kings and pawns left): ` +
      `the terms count ${100 - endgame}% as in the middlegame and ${endgame}% as in the endgame.`);
  }
  const sum = Number.isFinite(table.blended) ? `${pawns(table.blended)} for White` : "";
  note(`Sum of the terms: ${sum}. The engine's score, for the side to move: ${pawns(table.final)}.`);
}

// The evaluation graph: one point per position of the game, from White's
// side, on the logistic scale of the bar. Clicking picks the nearest position.
// marks[i] is the review's mark of the move to position i, or null.
export function drawGraph(container, points, currentPly, onPick, marks = []) {
  container.textContent = "";
  const width = 460;
  const height = 110;
  const pad = 8;
  const svg = el("svg", { viewBox: `0 0 ${width} ${height}`, role: "img", "aria-label": "Evaluation graph" }, container);
  const count = points.length;
  const xOf = (i) => pad + (count > 1 ? (i * (width - 2 * pad)) / (count - 1) : (width - 2 * pad) / 2);
  const yOf = (score) => pad + (1 - whiteShareOf(score)) * (height - 2 * pad);
  el("rect", { x: 0, y: 0, width, height, fill: "transparent" }, svg);
  el("line", { x1: pad, y1: height / 2, x2: width - pad, y2: height / 2, class: "axis" }, svg);
  const known = points.map((p, i) => [i, p]).filter(([, p]) => p);
  if (known.length) {
    const line = known.map(([i, p]) => `${xOf(i).toFixed(1)},${yOf(p).toFixed(1)}`).join(" ");
    const first = xOf(known[0][0]).toFixed(1);
    const last = xOf(known.at(-1)[0]).toFixed(1);
    el("polygon", { points: `${first},${height / 2} ${line} ${last},${height / 2}`, class: "area" }, svg);
    el("polyline", { points: line, class: "line" }, svg);
  }
  if (currentPly >= 0 && currentPly < count) {
    el("line", { x1: xOf(currentPly), y1: pad / 2, x2: xOf(currentPly), y2: height - pad / 2, class: "cursor" }, svg);
  }
  for (const [i, p] of known) {
    const mark = marks[i];
    const kind = { "?!": " inaccuracy", "?": " mistake", "??": " blunder" }[mark] ?? "";
    const dot = el("circle", {
      cx: xOf(i), cy: yOf(p), r: mark ? 4 : 3, class: (i === currentPly ? "point current" : "point") + kind, "data-ply": i,
    }, svg);
    el("title", {}, dot).textContent = `${i === 0 ? "start" : `ply ${i}`}: ${formatScore(p)}${mark ? ` ${mark}` : ""}`;
  }
  svg.addEventListener("click", (e) => {
    if (!count) return;
    const box = svg.getBoundingClientRect();
    const x = ((e.clientX - box.left) / box.width) * width;
    const i = count > 1 ? Math.round(((x - pad) / (width - 2 * pad)) * (count - 1)) : 0;
    onPick(Math.min(count - 1, Math.max(0, i)));
  });
}

// White's expected share, 0 to 1, of a score (a logistic curve: +4 pawns is
// about 90%).
export function whiteShareOf(score) {
  if (score.mate !== undefined) return score.mate > 0 || score.winner === "w" ? 1 : 0;
  return 1 / (1 + Math.exp(-score.cp / 180));
}
