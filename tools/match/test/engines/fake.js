// A UCI engine that misbehaves on request, for the runner's tests:
//   node fake.js illegal|none|crash|hang|slow
import { createInterface } from 'node:readline';

const mode = process.argv[2];
const lines = createInterface({ input: process.stdin });
lines.on('line', (line) => {
  if (line === 'uci') console.log(`id name Fake ${mode}\nuciok`);
  else if (line === 'isready') console.log('readyok');
  else if (line === 'quit') process.exit(0);
  else if (line.startsWith('go')) {
    if (mode === 'illegal') console.log('bestmove a1a1');
    else if (mode === 'none') console.log('bestmove (none)');
    else if (mode === 'crash') process.exit(3);
    else if (mode === 'slow') setTimeout(() => console.log('bestmove e7e5'), 1500);
    // hang: no answer
  }
});
