// serve.mjs [--port N] [--caching MODE] [--cors] DIR: serves the site in DIR on
// http://127.0.0.1:N/ (default 8000), to this machine only, telling browsers to keep files as
// MODE says (CACHING below; "no-cache" unless told); --cors lets pages of any origin read its
// files, as a host must for a portal's sandboxed frame. The browser tests start it on a free
// port through startServer().
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { fileURLToPath } from "node:url";
import zlib from "node:zlib";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".webmanifest": "application/manifest+json",
  ".json": "application/json",
  ".png": "image/png",
  ".svg": "image/svg+xml",
  ".woff2": "font/woff2",
  ".wav": "audio/wav",
};

function fileFor(root, url) {
  let name;
  try {
    name = decodeURIComponent(new URL(url, "http://localhost").pathname);
  } catch {
    return null;
  }
  if (name.endsWith("/")) name += "index.html";
  const file = path.resolve(root, "." + name);
  // Nothing outside the site.
  return file.startsWith(path.resolve(root) + path.sep) ? file : null;
}

// What a web server compresses when the browser accepts it (pictures and the font are
// compressed already): the wasm, the scripts, the page and the data package travel gzipped,
// as any static host sends them.
const COMPRESSED = new Set([".html", ".js", ".mjs", ".wasm", ".data", ".webmanifest", ".json", ".svg"]);
const gzipped = new Map();

// The file gzipped, made once per version of the file.
function gzipOf(file, stat) {
  const kept = gzipped.get(file);
  if (kept && kept.mtime === stat.mtimeMs && kept.size === stat.size) return kept.bytes;
  const bytes = zlib.gzipSync(fs.readFileSync(file), { level: 9 });
  gzipped.set(file, { mtime: stat.mtimeMs, size: stat.size, bytes });
  return bytes;
}

// How the server tells browsers to keep what it sends:
//   "no-cache"       always asked again, with the file's date so that an unchanged file is
//                    answered 304 (ours: the service worker keeps the game offline)
//   "last-modified"  a Last-Modified date and nothing else, as `python3 -m http.server` does:
//                    browsers then keep a file a while without asking, and when they ask
//                    with If-Modified-Since an unchanged file is answered 304
//   "max-age"        kept an hour without asking, as many static hosts are set up
const CACHING = {
  "no-cache": (stat) => ({ "Cache-Control": "no-cache", "Last-Modified": stat.mtime.toUTCString() }),
  "last-modified": (stat) => ({ "Last-Modified": stat.mtime.toUTCString() }),
  "max-age": () => ({ "Cache-Control": "max-age=3600" }),
};

// The file's bytes as sent: gzipped when the browser takes that, and for tests with INJECT's
// scripts first in a page's head, before any of the page's own. Null: the file as it is.
function bodyOf(file, stat, gzip, inject) {
  if (inject && path.extname(file) === ".html") {
    const page = Buffer.from(fs.readFileSync(file, "utf8")
      .replace(/<head>/i, (head) => `${head}<script>${inject()}</script>`));
    return gzip ? zlib.gzipSync(page, { level: 9 }) : page;
  }
  return gzip ? gzipOf(file, stat) : null;
}

// Whether a browser that asked "changed since?" has the file as it is (dates in whole seconds,
// as the header holds them).
function unchangedSince(request, stat) {
  const since = Date.parse(request.headers["if-modified-since"] || "");
  return !Number.isNaN(since) && Math.floor(stat.mtimeMs / 1000) * 1000 <= since;
}

// Resolves to { url, port, requests, close() } once listening; port 0 takes a free one.
// OPTIONS: caching (one of CACHING's, "no-cache" unless told); cors: every answer says any
// origin may read it (Access-Control-Allow-Origin: *), which a page in a frame sandboxed
// without allow-same-origin needs, since its origin is nobody's and so never the site's own;
// for tests, inject: a function whose text goes into every page as a script, first of all, and
// record: whether `requests` lists every request answered, as { method, path, status } (to
// count what a browser downloads); rate: bytes a second that all answers share, as on a phone's
// slow network (for a browser whose driver cannot slow its own network).
export function startServer(root, port = 0,
                            { caching = "no-cache", cors = false, inject = null, record = false, rate = 0 } = {}) {
  const sockets = new Set();
  const slowly = rate > 0 ? slowSender(rate) : null;
  const requests = [];
  const cacheHeaders = CACHING[caching];
  if (!cacheHeaders) throw new Error(`no such caching: ${caching}`);
  const corsHeaders = cors ? { "Access-Control-Allow-Origin": "*" } : {};
  const server = http.createServer((request, response) => {
    const file = fileFor(root, request.url);
    const answer = (status, headers) => {
      if (record) requests.push({ method: request.method, path: new URL(request.url, "http://localhost").pathname, status });
      response.writeHead(status, headers);
    };
    fs.stat(file || "", (error, stat) => {
      if (!file || error || !stat.isFile()) {
        answer(404, { "Content-Type": "text/plain; charset=utf-8" });
        response.end("not found\n");
        return;
      }
      if (unchangedSince(request, stat) && "Last-Modified" in cacheHeaders(stat)) {
        answer(304, { ...cacheHeaders(stat), ...corsHeaders });
        response.end();
        return;
      }
      const headers = {
        "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
        "Content-Length": stat.size,
        ...cacheHeaders(stat),
        ...corsHeaders,
        "Vary": "Accept-Encoding",
      };
      const gzip = COMPRESSED.has(path.extname(file)) &&
        /\bgzip\b/.test(request.headers["accept-encoding"] || "");
      const body = bodyOf(file, stat, gzip, inject);
      if (body) headers["Content-Length"] = body.length;
      if (body && gzip) headers["Content-Encoding"] = "gzip";
      answer(200, headers);
      if (request.method === "HEAD") response.end();
      else if (slowly) slowly(response, body || fs.readFileSync(file));
      else if (body) response.end(body);
      else fs.createReadStream(file).pipe(response);
    });
  });
  server.on("connection", (socket) => {
    sockets.add(socket);
    socket.on("close", () => sockets.delete(socket));
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => {
      const actual = server.address().port;
      resolve({
        url: `http://127.0.0.1:${actual}/`,
        port: actual,
        requests,
        // Stops at once, open connections too: the tests use this to go offline.
        close() {
          for (const socket of sockets) socket.destroy();
          return new Promise((done) => server.close(() => done()));
        },
      });
    });
  });
}

// Sends bodies in small pieces, one after another at `rate` bytes a second in all, so that
// the answers asked for at once share the line as they would on a slow network.
function slowSender(rate) {
  const PIECE = 4096;
  let free = 0;
  return (response, body) => {
    let at = 0;
    const next = () => {
      if (response.destroyed) return;
      if (at >= body.length) {
        response.end();
        return;
      }
      const piece = body.subarray(at, at + PIECE);
      at += piece.length;
      const now = Date.now();
      free = Math.max(free, now) + 1000 * piece.length / rate;
      response.write(piece);
      setTimeout(next, free - now);
    };
    next();
  };
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  let port = 8000;
  let caching = "no-cache";
  let root = null;
  let cors = false;
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === "--port" && i + 1 < args.length) port = Number(args[++i]);
    else if (args[i] === "--caching" && i + 1 < args.length) caching = args[++i];
    else if (args[i] === "--cors") cors = true;
    else if (!root) root = args[i];
  }
  if (!root || !Number.isInteger(port) || port < 0 || port > 65535 || !CACHING[caching]) {
    console.error(`usage: serve.mjs [--port N] [--caching ${Object.keys(CACHING).join("|")}] [--cors] DIR`);
    process.exit(2);
  }
  startServer(root, port, { caching, cors }).then(
    (served) => console.log(`tapdash: playing at ${served.url} (Ctrl+C ends)`),
    (error) => {
      console.error(`tapdash: cannot serve on 127.0.0.1:${port}: ${error.message}`);
      process.exit(1);
    });
}
