// The opening of a position: not known yet.
export function openingOf() {
  return null;
}
