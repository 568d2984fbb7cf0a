// The web board's server: static files for the page and one WebSocket per
// page, each with its own engine process (lib/session.js), for pages of this
// server only (lib/access.js).
import http from "node:http";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { WebSocketServer } from "ws";
import { Session } from "./session.js";
import { serveStatic } from "./static.js";
import { killAll } from "./engine.js";
import { refusal } from "./access.js";
import { openingBook, ECO_FILE } from "./openings.js";

const WEB = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");

export const DEFAULTS = {
  host: "127.0.0.1",
  port: 8080,
  engine: path.resolve(WEB, "..", "build", "tobrenne"),
  maxConnections: 4,
  ecoFile: ECO_FILE,
};

export function createApp(options = {}) {
  const config = { ...DEFAULTS, ...options };
  const sessions = new Set();
  const server = http.createServer((req, res) => {
    if (new URL(req.url, "http://x").pathname === "/openings.json" && req.method === "GET") {
      const body = openingBook(config.ecoFile);
      res.writeHead(200, {
        "content-type": "application/json", "content-length": Buffer.byteLength(body), "cache-control": "no-cache",
      });
      res.end(body);
      return;
    }
    serveStatic(req, res, WEB);
  });
  const wss = new WebSocketServer({ noServer: true, maxPayload: 64 * 1024 });

  server.on("upgrade", (req, socket, head) => {
    const refuse = (status, text, why = "") => {
      const body = why ? `Refused: ${why}.\n` : "";
      socket.end(`HTTP/1.1 ${status} ${text}\r\nConnection: close\r\nContent-Type: text/plain; charset=utf-8\r\n` +
        `Content-Length: ${Buffer.byteLength(body)}\r\n\r\n${body}`);
    };
    if (new URL(req.url, "http://x").pathname !== "/ws") return refuse(404, "Not Found");
    const why = refusal(req.headers, config.host, server.address()?.port);
    if (why) return refuse(403, "Forbidden", why);
    wss.handleUpgrade(req, socket, head, (ws) => {
      if (sessions.size >= config.maxConnections) {
        ws.close(1013, `At most ${config.maxConnections} pages may use the engine at once.`);
        return;
      }
      connect(ws);
    });
  });

  function connect(ws) {
    const send = (message) => {
      if (ws.readyState === ws.OPEN) ws.send(JSON.stringify(message));
    };
    const session = new Session(config.engine, send, {
      ...(options.timeouts ? { timeouts: options.timeouts } : {}),
      syzygy: config.syzygy ?? null,
    });
    sessions.add(session);
    ws.on("message", (data, isBinary) => {
      if (isBinary) {
        send({ type: "error", message: "Requests must be text." });
        return;
      }
      session.receive(data.toString("utf8"));
    });
    const end = () => {
      if (!sessions.delete(session)) return;
      session.close();
    };
    ws.on("close", end);
    ws.on("error", end);
  }

  return {
    config,
    server,
    sessions,
    listen() {
      return new Promise((resolve, reject) => {
        server.once("error", reject);
        server.listen(config.port, config.host, () => {
          server.off("error", reject);
          resolve(server.address());
        });
      });
    },
    // Closes every page's connection, ends every engine and stops listening.
    async close() {
      for (const client of wss.clients) client.terminate();
      for (const session of sessions) session.close();
      sessions.clear();
      const closed = new Promise((resolve) => server.close(() => resolve()));
      server.closeAllConnections();
      await closed;
    },
  };
}

export { killAll };
