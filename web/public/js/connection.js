// The page's WebSocket to the server. Every request gets a fresh id; replies
// carry it back, so a reply to a request the page has moved on from can be
// recognised and dropped.
export class Connection {
  constructor(url, { onMessage, onClose }) {
    this.nextId = 1;
    this.onMessage = onMessage;
    this.onClose = onClose;
    this.waiting = [];
    this.ws = new WebSocket(url);
    this.ws.addEventListener("open", () => {
      for (const text of this.waiting) this.ws.send(text);
      this.waiting = [];
    });
    this.ws.addEventListener("message", (e) => {
      let message;
      try {
        message = JSON.parse(e.data);
      } catch {
        return;
      }
      this.onMessage(message);
    });
    this.ws.addEventListener("close", (e) => this.onClose(e));
  }

  // Sends a request and returns its id.
  send(request) {
    const id = this.nextId++;
    const text = JSON.stringify({ ...request, id });
    if (this.ws.readyState === WebSocket.CONNECTING) this.waiting.push(text);
    else if (this.ws.readyState === WebSocket.OPEN) this.ws.send(text);
    return id;
  }
}
