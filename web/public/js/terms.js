// The evaluation terms of the shown position, asked of the engine ("eval")
// while their box is open.
import { $, page } from "./page.js";
import { drawEvalChart } from "./charts.js";
import { rules } from "./tree.js";

let ticket = null;

export function requestTerms(tree, node) {
  if (!$("eval-box").open || page.mode !== "analyse") return;
  ticket?.cancel();
  ticket = page.conn.request({ type: "eval", ...rules(tree), fen: tree.startFen, moves: tree.movesTo(node) }, {
    eval: (m) => {
      ticket = null;
      if (m.error) {
        $("eval-chart").textContent = m.error;
        $("eval-notes").textContent = "";
      } else {
        drawEvalChart($("eval-chart"), $("eval-notes"), m.table);
      }
    },
    error: (m) => {
      ticket = null;
      $("eval-chart").textContent = m.message;
    },
  });
}
