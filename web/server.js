#!/usr/bin/env node
// Starts the web board: `node web/server.js [--engine PATH] [--port N]
// [--host ADDRESS] [--max-connections N] [--syzygy DIR]`, then open the
// printed address.
import { createApp, DEFAULTS, killAll } from "./lib/http-server.js";
import { parseArgs } from "./lib/args.js";
import { readEcoFile } from "./lib/openings.js";

let options;
try {
  options = parseArgs(process.argv.slice(2), DEFAULTS);
} catch (e) {
  console.error(e.message);
  process.exit(2);
}
if (options.help) {
  console.log(options.help);
  process.exit(0);
}

const app = createApp(options);
// Whatever ends the server, its engines end with it.
process.on("exit", killAll);
for (const signal of ["SIGINT", "SIGTERM", "SIGHUP"]) {
  process.on(signal, () => {
    app.close().finally(() => process.exit(0));
    setTimeout(() => process.exit(0), 2000).unref();
  });
}

try {
  const address = await app.listen();
  const host = address.family === "IPv6" ? `[${address.address}]` : address.address;
  const tables = app.config.syzygy ? `, Syzygy tables: ${app.config.syzygy}` : "";
  console.log(`Tobrenne web board: http://${host}:${address.port}/  (engine: ${app.config.engine}${tables})`);
  readEcoFile(app.config.ecoFile); // the opening names' file, read once
} catch (e) {
  console.error(`Cannot listen on ${options.host}:${options.port}: ${e.message}`);
  process.exit(1);
}
