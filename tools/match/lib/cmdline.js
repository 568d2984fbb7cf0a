// Engine command lines split into words the way a shell would for plain
// words: blanks separate, '...' and "..." quote, a backslash escapes the next
// character (inside "..." only before " and \). No variables, globs or other
// shell syntax: the words go to the program as they are.
export function splitCommand(text) {
  const words = [];
  let word = null;
  let quote = null;
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if (quote === "'") {
      if (c === "'") quote = null;
      else word += c;
    } else if (quote === '"') {
      if (c === '"') quote = null;
      else if (c === '\\' && (text[i + 1] === '"' || text[i + 1] === '\\')) word += text[++i];
      else word += c;
    } else if (c === ' ' || c === '\t') {
      if (word !== null) words.push(word);
      word = null;
    } else {
      if (word === null) word = '';
      if (c === "'" || c === '"') quote = c;
      else if (c === '\\' && i + 1 < text.length) word += text[++i];
      else word += c;
    }
  }
  if (quote) throw new Error(`unterminated ${quote} in the command line: ${text}`);
  if (word !== null) words.push(word);
  if (words.length === 0) throw new Error('empty engine command');
  return words;
}
