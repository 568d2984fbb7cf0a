// Starts Debian's Chromium for the end-to-end tests through playwright-core.
// The browser is never downloaded: CHROMIUM names the binary, else the first
// of chromium / chromium-browser / google-chrome found on the PATH.
import fs from "node:fs";
import os from "node:os";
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

// Returns {context, close}: a persistent context in an empty, temporary
// profile folder, removed again by close().
export async function launch({ viewport = { width: 1280, height: 800 } } = {}) {
  const executablePath = findChromium();
  if (!executablePath) throw new Error("Chromium not found: install Debian's chromium or set CHROMIUM");
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "tobrenne-chromium-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath,
    headless: true,
    viewport,
    acceptDownloads: true,
    // playwright adds --no-sandbox itself unless chromiumSandbox is set;
    // the sandbox is kept where it can work (not as root).
    chromiumSandbox: process.getuid?.() !== 0,
    args: [
      "--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync",
    ],
  });
  return {
    context,
    async close() {
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}
