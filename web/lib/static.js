// Static files: the page from public/, the modules it shares with the
// server from shared/, and the browser modules of the npm
// packages straight from their folders (no bundler). Only these folders are
// served, and only files with a known type.
import fs from "node:fs";
import path from "node:path";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".svg": "image/svg+xml",
  ".png": "image/png",
  ".json": "application/json",
};

// URL prefix -> folder below the web/ directory.
const MOUNTS = [
  ["/vendor/chessops/", "node_modules/chessops/dist/esm/"],
  ["/vendor/badrap-result/", "node_modules/@badrap/result/dist/mjs/"],
  ["/vendor/cm-chessboard/src/", "node_modules/cm-chessboard/src/"],
  ["/vendor/cm-chessboard/assets/", "node_modules/cm-chessboard/assets/"],
  ["/shared/", "shared/"],
  ["/", "public/"],
];

// Maps a request path to a file below webRoot, or null.
export function resolvePath(urlPath, webRoot) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath);
  } catch {
    return null;
  }
  if (decoded.includes("\0") || decoded.includes("\\")) return null;
  if (decoded === "/") decoded = "/index.html";
  for (const [prefix, folder] of MOUNTS) {
    if (!decoded.startsWith(prefix)) continue;
    const root = path.resolve(webRoot, folder);
    const file = path.resolve(root, "." + decoded.slice(prefix.length - 1));
    if (!file.startsWith(root + path.sep)) return null;
    if (!TYPES[path.extname(file)]) return null;
    return file;
  }
  return null;
}

export function serveStatic(req, res, webRoot) {
  if (req.method !== "GET" && req.method !== "HEAD") {
    res.writeHead(405, { allow: "GET, HEAD" });
    res.end();
    return;
  }
  const urlPath = new URL(req.url, "http://x").pathname;
  const file = resolvePath(urlPath, webRoot);
  const notFound = () => {
    res.writeHead(404, { "content-type": "text/plain; charset=utf-8" });
    res.end("Not found\n");
  };
  if (!file) return notFound();
  fs.stat(file, (err, st) => {
    if (err || !st.isFile()) return notFound();
    res.writeHead(200, {
      "content-type": TYPES[path.extname(file)],
      "content-length": st.size,
      "cache-control": "no-cache",
      "x-content-type-options": "nosniff",
    });
    if (req.method === "HEAD") return res.end();
    fs.createReadStream(file).pipe(res);
  });
}
