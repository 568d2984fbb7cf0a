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
  const pawns = score.cp / 100;
  return (pawns > 0 ? "+" : "") + pawns.toFixed(2);
}

export function drawEvalBar(bar, score, flipped) {
  const white = bar.querySelector(".evalbar-white");
  const share = score ? whiteShareOf(score) : 0.5;
  white.style.height = `${(share * 100).toFixed(1)}%`;
  bar.classList.toggle("flipped", flipped);
  bar.querySelector(".evalbar-text").textContent = score ? formatScore(score) : "";
  bar.dataset.score = score ? formatScore(score) : "";
}

const TERM_SERIES = [
  ["white", "mg", "white-mg", "White midgame"],
  ["white", "eg", "white-eg", "White endgame"],
  ["black", "mg", "black-mg", "Black midgame"],
  ["black", "eg", "black-eg", "Black endgame"],
];

// The "eval" table: one row per term, four bars (White's and Black's
// midgame and endgame sums) from a common zero line. Material is far larger
// than the other terms, so it is drawn on a scale of its own, as marked.
export function drawEvalChart(container, table) {
  container.textContent = "";
  if (table.drawn) {
    const p = document.createElement("p");
    p.className = "note";
    p.textContent = `${table.drawn} Final evaluation: ${table.final}.`;
    container.appendChild(p);
    return;
  }
  const width = 460;
  const labelWidth = 150;
  const rowHeight = 27;
  const top = 22;
  const height = top + rowHeight * table.terms.length + 44;
  const svg = el("svg", { viewBox: `0 0 ${width} ${height}`, role: "img", "aria-label": "Evaluation terms" }, container);
  const plotLeft = labelWidth;
  const plotWidth = width - labelWidth - 40;
  const scaleOf = (rows) => Math.max(1, ...rows.flatMap((r) => TERM_SERIES.map(([side, ph]) => Math.abs(r[side][ph]))));
  const isMaterial = (row) => /material/i.test(row.name);
  const others = table.terms.filter((r) => !isMaterial(r));
  const commonScale = scaleOf(others);
  const anyNegative = table.terms.some((r) => TERM_SERIES.some(([s, ph]) => r[s][ph] < 0));
  const zero = plotLeft + (anyNegative ? plotWidth / 3 : 0);
  const span = anyNegative ? (plotWidth * 2) / 3 : plotWidth;
  // legend
  TERM_SERIES.forEach(([, , cls, label], i) => {
    const x = 8 + i * 112;
    el("rect", { x, y: 4, width: 10, height: 10, class: cls }, svg);
    text(svg, x + 14, 13, label);
  });
  table.terms.forEach((row, r) => {
    const y = top + r * rowHeight;
    const scale = isMaterial(row) ? scaleOf([row]) : commonScale;
    const g = el("g", { class: "term", "data-term": row.name }, svg);
    text(g, 4, y + rowHeight / 2 + 4, row.name + (isMaterial(row) ? " *" : ""));
    TERM_SERIES.forEach(([side, phase, cls, label], i) => {
      const value = row[side][phase];
      const w = (Math.abs(value) / scale) * span;
      const x = value >= 0 ? zero : zero - w;
      const bar = el("rect", { x, y: y + 2 + i * 6, width: Math.max(w, 0.5), height: 5, class: cls }, g);
      el("title", {}, bar).textContent = `${row.name}, ${label}: ${value}`;
    });
    text(g, width - 4, y + rowHeight / 2 + 4, String(row.total.mg) + " / " + String(row.total.eg), {
      "text-anchor": "end",
    });
  });
  el("line", { x1: zero, y1: top - 2, x2: zero, y2: top + rowHeight * table.terms.length, class: "axis" }, svg);
  const foot = top + rowHeight * table.terms.length + 16;
  text(svg, 4, foot, `* own scale. Right column: White minus Black, midgame / endgame.`, { class: "summary" });
  text(svg, 4, foot + 18,
    `Phase ${table.phase ?? "?"} of 24, endgame weight ${table.blend ?? "?"}/256, ` +
      `White's view ${table.blended ?? "?"}, final (side to move) ${table.final}.`, { class: "summary" });
}

// The evaluation graph: one point per position of the game, from White's
// side, on the logistic scale of the bar. Clicking picks the nearest position.
export function drawGraph(container, points, currentPly, onPick) {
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
    const dot = el("circle", {
      cx: xOf(i), cy: yOf(p), r: 3, class: i === currentPly ? "point current" : "point", "data-ply": i,
    }, svg);
    el("title", {}, dot).textContent = `${i === 0 ? "start" : `ply ${i}`}: ${formatScore(p)}`;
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
