// Opening names: the server's table of named positions (from Scid's ECO
// file, when installed), fetched once. A position is named by itself or,
// when it has no name of its own, by the nearest named position before it.
const book = { available: false, lines: 0, positions: {} };

const keyOf = (fen) => fen.split(" ").slice(0, 4).join(" ");

export async function loadOpenings() {
  try {
    const res = await fetch("/openings.json");
    if (res.ok) Object.assign(book, await res.json());
  } catch {
    // no names
  }
  return book;
}

export const openingsAvailable = () => book.available;
export const openingLines = () => book.lines;

// {eco, name, ply} of the named position at or before `node`, or null. The
// start position itself is no opening.
export function openingOf(node) {
  for (let n = node; n && n.parent; n = n.parent) {
    const found = book.positions[keyOf(n.fen)];
    if (found) return { eco: found[0], name: found[1], ply: n.ply };
  }
  return null;
}

export const openingText = (opening) => (opening ? `${opening.eco} ${opening.name}` : "");
