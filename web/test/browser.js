// Starts Debian's Chromium for the end-to-end tests through playwright-core.
// The browser is never downloaded: CHROMIUM names the binary, else the first
// of chromium / chromium-browser / google-chrome found on the PATH.
import fs from "node:fs";
import path from "node:path";
import { chromium } from "playwright-core";

export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
      const file = path.join(dir, name);
      try {
        fs.accessSync(file, fs.constants.X_OK);
        return file;
      } catch {
        // not here
      }
    }
  }
  return null;
}

// Returns {newPage(viewport), close}: each page gets a context of its own,
// so its storage starts empty and outlives a reload of that page only.
export async function launch() {
  const executablePath = findChromium();
  if (!executablePath) throw new Error("Chromium not found: install Debian's chromium or set CHROMIUM");
  const browser = await chromium.launch({
    executablePath,
    headless: true,
    // playwright adds --no-sandbox itself unless chromiumSandbox is set;
    // the sandbox is kept where it can work (not as root).
    chromiumSandbox: process.getuid?.() !== 0,
    args: [
      "--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync",
    ],
  });
  return {
    async newPage(viewport = { width: 1280, height: 800 }) {
      const context = await browser.newContext({ viewport, acceptDownloads: true });
      await context.grantPermissions(["clipboard-read", "clipboard-write"]);
      const page = await context.newPage();
      page.once("close", () => context.close().catch(() => {}));
      return page;
    },
    close: () => browser.close(),
  };
}
