// Chess960's numbered start positions. The rules of its games are in
// shared/rules.js, with those of standard chess.
export const POSITIONS = 960;

// The start position of number n (0 to 959) in the usual numbering, in which
// 518 is the standard start: the light-squared bishop, the dark-squared
// bishop, the queen and the knights are placed in turn on the squares left
// free, and rook, king, rook take the last three.
export function startFen(n) {
  if (!Number.isSafeInteger(n) || n < 0 || n >= POSITIONS) throw new RangeError("a Chess960 position is 0 to 959");
  const rank = new Array(8).fill(null);
  rank[2 * (n % 4) + 1] = "b";
  n = Math.floor(n / 4);
  rank[2 * (n % 4)] = "b";
  n = Math.floor(n / 4);
  const free = () => rank.flatMap((p, i) => (p ? [] : [i]));
  rank[free()[n % 6]] = "q";
  n = Math.floor(n / 6);
  const KNIGHTS = [[0, 1], [0, 2], [0, 3], [0, 4], [1, 2], [1, 3], [1, 4], [2, 3], [2, 4], [3, 4]];
  const squares = free();
  for (const k of KNIGHTS[n]) rank[squares[k]] = "n";
  free().forEach((square, i) => {
    rank[square] = "rkr"[i];
  });
  const black = rank.join("");
  return `${black}/pppppppp/8/8/8/8/PPPPPPPP/${black.toUpperCase()} w KQkq - 0 1`;
}
