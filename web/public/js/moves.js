// The move list: the main line as a running text, each variation after the
// move it replaces, in brackets (those of the main line on lines of their
// own, indented). A click on a move shows its position.
import { formatClock } from "./annotations.js";

const MARK_CLASS = { "?!": "inaccuracy", "?": "mistake", "??": "blunder" };
const GLYPHS = { 1: "!", 2: "?", 3: "!!", 4: "??", 5: "!?", 6: "?!" };

export function renderMoves(box, tree, current, { onPick, result = null } = {}) {
  box.textContent = "";
  const main = new Set(tree.mainline());
  const moveSpan = (node, parent, forceNumber) => {
    const { number, white } = tree.numberOf(node);
    if (white || forceNumber) {
      const num = document.createElement("span");
      num.className = "num";
      num.textContent = white ? `${number}.` : `${number}...`;
      parent.appendChild(num);
    }
    const span = document.createElement("span");
    span.className = "move" + (main.has(node) ? " main" : "") + (node === current ? " current" : "");
    span.textContent = node.san;
    span.dataset.ply = String(node.ply);
    span.dataset.uci = node.uci;
    span.dataset.node = String(node.id);
    if (node.mark) {
      span.classList.add(MARK_CLASS[node.mark]);
      const m = document.createElement("span");
      m.className = "mark";
      m.textContent = node.mark;
      span.appendChild(m);
      if (node.markNote) span.title = node.markNote;
    } else {
      // the glyphs the PGN gave
      const glyphs = node.nags.map((n) => GLYPHS[n] ?? "").join("");
      if (glyphs) {
        const g = document.createElement("span");
        g.className = "nag";
        g.textContent = glyphs;
        span.appendChild(g);
      }
    }
    if (node.clock !== undefined) {
      const c = document.createElement("span");
      c.className = "move-clock";
      c.textContent = formatClock(node.clock);
      c.title = "The mover's clock after the move";
      span.appendChild(c);
    }
    span.addEventListener("click", () => onPick(node));
    parent.appendChild(span);
    parent.appendChild(document.createTextNode(" "));
    if (node.comment) {
      const c = document.createElement("span");
      c.className = "comment";
      c.textContent = node.comment;
      parent.appendChild(c);
      parent.appendChild(document.createTextNode(" "));
    }
  };
  const line = (first, parent, depth) => {
    let force = true;
    for (let n = first; n; n = n.children[0]) {
      moveSpan(n, parent, force);
      force = !!n.comment;
      const siblings = n.parent.children;
      if (siblings[0] === n && siblings.length > 1) {
        for (const v of siblings.slice(1)) {
          const holder = document.createElement(depth === 0 ? "div" : "span");
          holder.className = depth === 0 ? "variation block" : "variation";
          holder.append("(");
          line(v, holder, depth + 1);
          if (holder.lastChild?.nodeType === 3) holder.lastChild.remove();
          holder.append(")");
          parent.appendChild(holder);
          if (depth > 0) parent.appendChild(document.createTextNode(" "));
        }
        force = true;
      }
    }
  };
  if (tree.root.comment) {
    const c = document.createElement("span");
    c.className = "comment";
    c.textContent = tree.root.comment;
    box.appendChild(c);
  }
  if (tree.root.children[0]) line(tree.root.children[0], box, 0);
  if (result) {
    const r = document.createElement("b");
    r.textContent = result;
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
