// What the engine and the connection are doing, as the page shows it: the
// badge at the top right (always the engine's true state), the banner with
// its button, and the controls that need the engine, disabled while the
// page has no connection.
import { $, page, log } from "./page.js";

const status = { state: "starting", stopped: false, restarting: false };

export function setEngineState(state) {
  status.state = state;
  // After "stopping" the engine is idle because it was stopped; the badge
  // says so until the next search.
  if (state === "thinking") status.stopped = false;
  if (state === "stopping") status.stopped = true;
  const shown = state === "idle" && status.stopped ? "stopped" : state;
  const badge = $("engine-state");
  badge.textContent = shown;
  badge.className = `state state-${shown}`;
}

export function showBanner(text, button = "Restart engine") {
  $("banner-text").textContent = text;
  $("restart-engine").textContent = button;
  $("banner").hidden = false;
}

export function renderEngineControls() {
  if (page.connected) return;
  for (const el of document.querySelectorAll("[data-needs-engine]")) el.disabled = true;
}

// The connection is gone or was refused (too many pages): nothing that needs
// the engine can be used; the page says why and offers a reload.
export function disconnected(e, onLost) {
  page.connected = false;
  const reason = e.reason || "the server has stopped or the page was refused";
  showBanner(`The connection to the server is closed (${reason}).`, "Reload page");
  setEngineState("stopped");
  $("engine-state").textContent = "no connection";
  onLost();
  renderEngineControls();
}

export function onStateMessage(m, { onFailure, onRestarted }) {
  setEngineState(m.state);
  if (m.state === "crashed" || m.state === "failed") {
    showBanner(m.message || "The engine has stopped.");
    log(m.message || "The engine has stopped.", true);
    onFailure();
  }
  if (m.state === "idle" && status.restarting && page.connected) {
    status.restarting = false;
    $("banner").hidden = true;
    onRestarted();
  }
}

export function restartClicked() {
  if (!page.connected) {
    location.reload();
    return;
  }
  status.restarting = true;
  $("banner-text").textContent = "Restarting the engine...";
  page.conn.send({ type: "restart" });
}
