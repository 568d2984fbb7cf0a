// Who may open a WebSocket to the server. A WebSocket is not bound by the
// browser's same-origin rule, so two checks keep other web sites out:
//
// - the Host header must name the server itself: a loopback name or address,
//   the address it listens on, or (listening on every interface) one of this
//   machine's addresses, always with the server's port. A site whose name is
//   made to resolve to 127.0.0.1 (DNS rebinding) sends its own name here;
// - the Origin must be the page's own address, the same host and port.
import net from "node:net";
import os from "node:os";

const WILDCARDS = new Set(["0.0.0.0", "::", ""]);

// "[::1]" -> "::1", "Localhost." -> "localhost".
function bare(hostname) {
  let h = hostname.toLowerCase();
  if (h.startsWith("[") && h.endsWith("]")) h = h.slice(1, -1);
  if (h.endsWith(".")) h = h.slice(0, -1);
  return h;
}

function isLoopback(hostname) {
  if (hostname === "localhost" || hostname.endsWith(".localhost")) return true;
  if (net.isIPv4(hostname)) return hostname.startsWith("127.");
  return hostname === "::1";
}

function machineAddresses() {
  const out = new Set();
  for (const list of Object.values(os.networkInterfaces())) {
    for (const a of list ?? []) out.add(bare(a.address.split("%")[0]));
  }
  return out;
}

// Splits a Host header into {hostname, port}, or null when it is not one.
function parseHost(header) {
  if (typeof header !== "string" || header.length > 300 || /[\s/@?#\\]/.test(header)) return null;
  let url;
  try {
    url = new URL(`http://${header}`);
  } catch {
    return null;
  }
  return { hostname: bare(url.hostname), port: url.port === "" ? 80 : Number(url.port) };
}

// Whether a Host header names this server, which listens on listenHost:port.
export function hostAllowed(header, listenHost, port) {
  const host = parseHost(header);
  if (!host || host.port !== port) return false;
  const listen = bare(listenHost ?? "");
  if (isLoopback(host.hostname) || host.hostname === listen) return true;
  return WILDCARDS.has(listen) && net.isIP(host.hostname) !== 0 && machineAddresses().has(host.hostname);
}

// Whether an Origin header is the page's own address for this Host header.
export function originAllowed(origin, hostHeader) {
  if (!origin || !hostHeader) return false;
  try {
    const url = new URL(origin);
    return (url.protocol === "http:" || url.protocol === "https:") && url.host === hostHeader.toLowerCase();
  } catch {
    return false;
  }
}

// Why an upgrade request is refused, or null when it may go ahead.
export function refusal(headers, listenHost, port) {
  if (!hostAllowed(headers.host, listenHost, port)) return "the Host header does not name this server";
  if (!originAllowed(headers.origin, headers.host)) return "the Origin is not this server's page";
  return null;
}
