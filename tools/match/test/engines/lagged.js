// A UCI engine behind a slow link, for testing time use: runs the engine
// command given and holds each of its bestmove lines (and whatever follows,
// in order) back by the delay, as a network or a remote interface would.
//   node lagged.js DELAY_MS ENGINE [ARGUMENTS...]
import { spawn } from 'node:child_process';
import { createInterface } from 'node:readline';

const delay = Number(process.argv[2]);
const [command, ...args] = process.argv.slice(3);
if (!Number.isFinite(delay) || delay < 0 || !command) {
  process.stderr.write('usage: node lagged.js DELAY_MS ENGINE [ARGUMENTS...]\n');
  process.exit(2);
}

const engine = spawn(command, args, { stdio: ['pipe', 'pipe', 'inherit'] });
engine.on('error', (error) => {
  process.stderr.write(`lagged.js: ${error.message}\n`);
  process.exit(2);
});
process.stdin.pipe(engine.stdin);
process.stdin.on('end', () => engine.stdin.end());

// Lines leave in the order the engine wrote them; once a bestmove is held,
// the lines after it wait behind it.
let heldUntil = 0;
createInterface({ input: engine.stdout }).on('line', (line) => {
  const now = Date.now();
  if (/^bestmove(\s|$)/.test(line)) heldUntil = Math.max(heldUntil, now) + delay;
  if (heldUntil > now) setTimeout(() => process.stdout.write(`${line}\n`), heldUntil - now);
  else process.stdout.write(`${line}\n`);
});
// The engine's end reaches the interface after its last held line.
engine.on('close', (code, signal) => {
  setTimeout(() => process.exit(signal ? 1 : (code ?? 1)), Math.max(0, heldUntil - Date.now()) + 1);
});
