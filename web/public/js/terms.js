// The evaluation terms of the shown position, asked of the engine ("eval")
// while their box is open.
import { $, page, COLOUR_NAME } from "./page.js";
import { drawEvalChart } from "./charts.js";
import { rules } from "./tree.js";
import { gameEnd } from "./game.js";

let ticket = null;
let drawn = null; // the table on the chart, drawn again when the window's width changes

window.addEventListener("resize", () => {
  if (drawn && $("eval-chart").clientWidth !== drawn.width) draw(drawn.table);
});

function draw(table) {
  drawEvalChart($("eval-chart"), $("eval-notes"), table);
  drawn = { table, width: $("eval-chart").clientWidth };
}

// A position that ends the game has no terms to weigh: the view says how the
// game ended instead of charting the engine's static score of it.
function showFinished(over) {
  const who = over.winner ? `: ${COLOUR_NAME[over.winner]} wins` : "";
  $("eval-chart").textContent = "";
  const p = document.createElement("p");
  p.className = "finished";
  p.textContent = `${over.text}${who}. The game is over in this position, so there is nothing to evaluate.`;
  $("eval-chart").appendChild(p);
  $("eval-notes").textContent = "";
}

export function requestTerms(tree, node) {
  if (!$("eval-box").open || page.mode !== "analyse") return;
  ticket?.cancel();
  ticket = null;
  drawn = null;
  const over = gameEnd(tree.chessAt(node));
  if (over) {
    showFinished(over);
    return;
  }
  ticket = page.conn.request({ type: "eval", ...rules(tree), fen: tree.startFen, moves: tree.movesTo(node) }, {
    eval: (m) => {
      ticket = null;
      if (m.error) {
        $("eval-chart").textContent = m.error;
        $("eval-notes").textContent = "";
      } else {
        draw(m.table);
      }
    },
    error: (m) => {
      ticket = null;
      $("eval-chart").textContent = m.message;
    },
  });
}
