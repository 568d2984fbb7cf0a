// The page's WebSocket to the server. Every request gets a fresh id and the
// handlers of the part of the page that sent it; a reply goes to those
// handlers alone, and a reply to a request that was cancelled is dropped.
// Messages that belong to no request ("state", "engine", "log", an "error"
// without an id) go to the listeners registered with on().
const FINAL = new Set(["bestmove", "eval", "done", "review-done", "error", "superseded"]);

export class Connection {
  constructor(url) {
    this.nextId = 1;
    this.pending = new Map(); // id -> handlers
    this.listeners = new Map(); // message type -> [fn]
    this.waiting = [];
    this.closed = false;
    this.ws = new WebSocket(url);
    this.ws.addEventListener("open", () => {
      for (const text of this.waiting) this.ws.send(text);
      this.waiting = [];
      this.emit("open", {});
    });
    this.ws.addEventListener("message", (e) => {
      let message;
      try {
        message = JSON.parse(e.data);
      } catch {
        return;
      }
      this.deliver(message);
    });
    this.ws.addEventListener("close", (e) => {
      this.closed = true;
      // Nothing more will come for the requests still open.
      const open = [...this.pending.values()];
      this.pending.clear();
      for (const handlers of open) handlers.error?.({ type: "error", message: "The connection is closed." });
      this.emit("close", e);
    });
  }

  on(type, fn) {
    if (!this.listeners.has(type)) this.listeners.set(type, []);
    this.listeners.get(type).push(fn);
  }

  emit(type, message) {
    for (const fn of this.listeners.get(type) ?? []) fn(message);
  }

  deliver(message) {
    const handlers = message.id !== undefined ? this.pending.get(message.id) : undefined;
    if (!handlers) {
      if (message.id === undefined) this.emit(message.type, message);
      return;
    }
    if (FINAL.has(message.type)) this.pending.delete(message.id);
    handlers[message.type]?.(message);
  }

  // Sends a request; replies of each type go to handlers[type]. Returns a
  // ticket whose cancel() drops every later reply.
  request(request, handlers = {}) {
    const id = this.nextId++;
    const ticket = { id, cancel: () => this.pending.delete(id) };
    if (this.closed) {
      queueMicrotask(() => handlers.error?.({ type: "error", id, message: "The connection is closed." }));
      return ticket;
    }
    this.pending.set(id, handlers);
    const text = JSON.stringify({ ...request, id });
    if (this.ws.readyState === WebSocket.CONNECTING) this.waiting.push(text);
    else this.ws.send(text);
    return ticket;
  }

  // A request no reply is wanted for (stop, options, new game, restart).
  // A refusal goes to the "error" listeners.
  send(request) {
    this.request(request, { error: (m) => this.emit("error", m) });
  }
}
