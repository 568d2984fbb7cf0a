// The command line of match.js.
import { parseSprt } from './stats.js';
import { parseTimeControl } from './timecontrol.js';

export const USAGE = `Usage: node tools/match/match.js --engine1 CMD --engine2 CMD [options]

Engines (N is 1 or 2):
  --engineN CMD          the engine's command line (quoted words as in a shell)
  --protoN uci|xboard    its protocol (default uci)
  --nameN NAME           its name in the PGN and the summary (default: its own)
  --optN NAME=VALUE      an option, sent after the handshake (repeatable)
Limits (for both engines; --movetimeN, --depthN, --nodesN for one):
  --tc BASE[+INC]        real clocks in seconds: 10+0.1, 60, 1:30+1, 40/120+0
  --movetime MS, --depth N, --nodes N (nodes: UCI engines only)
  --time-margin MS       how far a clock may fall below 0 (default 100)
  --clock-before N       the summary's least clock left is also given for the
                         moves before move N (default 100)
  --move-timeout S       hang limit per move without clock or movetime (default 60)
  --start-timeout S      limit for the handshake and readiness answers (default 60)
Match:
  --games N              games, an even number (default: two per opening)
  --openings FILE        FEN or EPD lines (default: openings.epd beside match.js)
  --shuffle, --seed N    openings in a random order, from that seed
  --concurrency K        games at once (default 1)
  --max-plies N          a draw after N plies (default 400; 0: never)
  --sprt elo0=A,elo1=B[,alpha=0.05,beta=0.05]   stop once the test decides
  --pgn FILE             every game as PGN
  --event NAME           the PGN Event tag
  --report N             an interim score every N games (default 10)
  --debug                every line to and from the engines on stderr
`;

function number(name, text, { min = -Infinity, integer = true } = {}) {
  const value = Number(text);
  if (text === undefined || text === '' || !Number.isFinite(value) || (integer && !Number.isInteger(value)) || value < min)
    throw new Error(`${name} needs ${integer ? 'a whole number' : 'a number'}${min > -Infinity ? ` of at least ${min}` : ''}, not "${text}"`);
  return value;
}

function option(text) {
  const at = text.indexOf('=');
  return at < 0 ? [text, undefined] : [text.slice(0, at), text.slice(at + 1)];
}

export function parseOptions(argv) {
  const o = {
    engines: [
      { command: null, proto: 'uci', name: null, options: [], limits: {} },
      { command: null, proto: 'uci', name: null, options: [], limits: {} },
    ],
    tc: null,
    margin: 100,
    clockBefore: 100,
    moveTimeout: 60000,
    startTimeout: 60000,
    games: null,
    openings: null,
    shuffle: false,
    seed: null,
    concurrency: 1,
    maxPlies: 400,
    sprt: null,
    pgn: null,
    event: null,
    report: 10,
    debug: false,
    help: false,
  };
  const shared = {};
  for (let i = 0; i < argv.length; i++) {
    const arg = argv[i];
    const value = () => {
      if (i + 1 >= argv.length) throw new Error(`${arg} needs a value`);
      return argv[++i];
    };
    const perEngine = /^--(engine|proto|name|opt|movetime|depth|nodes)([12])$/.exec(arg);
    if (perEngine) {
      const e = o.engines[Number(perEngine[2]) - 1];
      const v = value();
      switch (perEngine[1]) {
        case 'engine': e.command = v; break;
        case 'proto':
          if (v !== 'uci' && v !== 'xboard') throw new Error(`${arg} must be uci or xboard`);
          e.proto = v;
          break;
        case 'name': e.name = v; break;
        case 'opt': e.options.push(option(v)); break;
        default: e.limits[perEngine[1]] = number(arg, v, { min: 1 });
      }
      continue;
    }
    switch (arg) {
      case '--tc': o.tc = parseTimeControl(value()); break;
      case '--movetime': case '--depth': case '--nodes': shared[arg.slice(2)] = number(arg, value(), { min: 1 }); break;
      case '--time-margin': o.margin = number(arg, value(), { min: 0 }); break;
      case '--clock-before': o.clockBefore = number(arg, value(), { min: 1 }); break;
      case '--move-timeout': o.moveTimeout = number(arg, value(), { min: 0.001, integer: false }) * 1000; break;
      case '--start-timeout': o.startTimeout = number(arg, value(), { min: 0.001, integer: false }) * 1000; break;
      case '--games': o.games = number(arg, value(), { min: 2 }); break;
      case '--openings': o.openings = value(); break;
      case '--shuffle': o.shuffle = true; break;
      case '--seed': o.seed = number(arg, value(), { min: 0 }); break;
      case '--concurrency': o.concurrency = number(arg, value(), { min: 1 }); break;
      case '--max-plies': o.maxPlies = number(arg, value(), { min: 0 }); break;
      case '--sprt': o.sprt = parseSprt(value()); break;
      case '--pgn': o.pgn = value(); break;
      case '--event': o.event = value(); break;
      case '--report': o.report = number(arg, value(), { min: 1 }); break;
      case '--debug': o.debug = true; break;
      case '--help': case '-h': o.help = true; break;
      default: throw new Error(`unknown option ${arg} (--help lists them)`);
    }
  }
  if (o.help) return o;
  for (const [n, e] of o.engines.entries()) if (!e.command) throw new Error(`--engine${n + 1} is required`);
  for (const [n, e] of o.engines.entries()) {
    e.limits = { ...shared, ...e.limits };
    if (!o.tc && !e.limits.movetime && !e.limits.depth && !e.limits.nodes)
      throw new Error(`engine ${n + 1} has no limit: give --tc, --movetime, --depth or --nodes`);
    if (e.proto === 'xboard' && e.limits.nodes) throw new Error(`engine ${n + 1}: xboard engines take no node limit`);
  }
  if (o.games !== null && o.games % 2) throw new Error('--games must be even: each opening is played with both colours');
  return o;
}
