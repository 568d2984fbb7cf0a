// Command-line options of the server.
import path from "node:path";

const USAGE = `Usage: node web/server.js [options]
  --engine PATH          engine binary (default: build/tobrenne in the repository)
  --port N               port to listen on (default 8080; 0 picks a free one)
  --host ADDRESS         address to listen on (default 127.0.0.1)
  --max-connections N    pages that may use an engine at once (default 4)
  --syzygy DIR           Syzygy endgame tables for the engine (its SyzygyPath;
                         several folders separated by ":")
  --help                 this text`;

function number(name, text, low, high) {
  if (!/^\d+$/.test(text ?? "") || Number(text) < low || Number(text) > high) {
    throw new Error(`${name} needs a whole number from ${low} to ${high}\n${USAGE}`);
  }
  return Number(text);
}

export function parseArgs(argv, defaults) {
  const options = { ...defaults };
  for (let i = 0; i < argv.length; i++) {
    const arg = argv[i];
    const [flag, inline] = arg.startsWith("--") && arg.includes("=") ? arg.split(/=(.*)/s) : [arg, undefined];
    const value = () => {
      const v = inline ?? argv[++i];
      if (v === undefined) throw new Error(`${flag} needs a value\n${USAGE}`);
      return v;
    };
    switch (flag) {
      case "--engine":
        options.engine = path.resolve(value());
        break;
      case "--port":
        options.port = number("--port", value(), 0, 65535);
        break;
      case "--host":
        options.host = value();
        break;
      case "--syzygy": {
        // It becomes a setoption line: no control character may end it early.
        const folders = value();
        if (!folders || /[\x00-\x1f\x7f]/.test(folders)) throw new Error(`--syzygy needs folder names without control characters\n${USAGE}`);
        options.syzygy = folders.split(":").map((f) => (f ? path.resolve(f) : f)).join(":");
        break;
      }
      case "--max-connections":
        options.maxConnections = number("--max-connections", value(), 1, 64);
        break;
      case "--help":
      case "-h":
        options.help = USAGE;
        break;
      default:
        throw new Error(`Unknown option ${arg}\n${USAGE}`);
    }
  }
  return options;
}
