// The ends of a game by the rules and on time.
// Why a position ends the game by the rules, or null.
export function gameEnd(chess) {
  if (chess.isCheckmate()) {
    const winner = chess.turn() === "w" ? "b" : "w";
    return { kind: "checkmate", winner, text: "Checkmate" };
  }
  if (chess.isStalemate()) return { kind: "stalemate", winner: null, text: "Draw by stalemate" };
  if (chess.isInsufficientMaterial()) {
    return { kind: "material", winner: null, text: "Draw by insufficient material" };
  }
  if (chess.isThreefoldRepetition()) return { kind: "repetition", winner: null, text: "Draw by threefold repetition" };
  if (chess.isDrawByFiftyMoves()) return { kind: "fifty", winner: null, text: "Draw by the fifty-move rule" };
  return null;
}

// Whether a side has anything that could ever mate (for a flag fall: the
// side whose clock ran out only loses if the other side could still mate).
export function canMate(chess, colour) {
  let minors = 0;
  for (const row of chess.board()) {
    for (const p of row) {
      if (!p || p.color !== colour || p.type === "k") continue;
      if (p.type === "n" || p.type === "b") minors++;
      else return true;
    }
  }
  return minors >= 2;
}

export function resultText(winner) {
  return winner === "w" ? "1-0" : winner === "b" ? "0-1" : "1/2-1/2";
}
