// TapdashLoading: the loading screen's bar (index.html paints the screen itself, before any
// script is here) and the downloads it counts. The game's wasm, its data package and its font
// are fetched as streams, side by side, and every chunk that arrives moves the bar, so a slow
// network shows real progress. The bar's last stretch is the game starting; the first complete
// frame hands the screen over to the canvas, which has stood under the loading screen all
// along (in the same place: nothing on the page moves).
"use strict";

class TapdashLoading {
  // `sizes`: the build's byte counts of the files by URL (the page's meta "tapdash-bytes"), for
  // a server that compresses and so does not say how many bytes the page will read.
  constructor(element, sizes) {
    this.element = element;
    this.fill = element ? element.querySelector(".fill") : null;
    this.sizes = sizes;
    this.parts = [];
    this.shown = 0;
    // The copies put by for the service worker (handToWorker), settled once they are kept.
    this.handed = [];
  }

  // "tapdash.wasm=663194 tapdash.data=455987" as { "tapdash.wasm": 663194, ... }.
  static sizesOf(text) {
    const sizes = {};
    for (const pair of (text || "").split(/\s+/)) {
      const [url, bytes] = pair.split("=");
      if (url && Number(bytes) > 0) sizes[url] = Number(bytes);
    }
    return sizes;
  }

  // Fetches `url`, counting its bytes as they arrive. Resolves to a Response that can be read
  // only once (a stream), as fetch's own; rejects on a network failure or an error status.
  //
  // The bytes are counted from a copy read at once, not as whoever takes the answer reads it:
  // the data package is read only when the game's script has arrived, and counting it then
  // would move the bar in one jump after it had stood still. The answer is fetch's own when
  // it has that type: a browser keeps what it compiled of a wasm (its hot code) for the next
  // visit only when it compiled fetch's own answer, by its address.
  fetch(url, type) {
    const part = { loaded: 0, total: this.sizes[url] || 0 };
    this.parts.push(part);
    return (TapdashLoading.asked(url) || fetch(url)).then((response) => {
      if (!response.ok) throw new Error(`${url}: ${response.status} ${response.statusText}`);
      this.handToWorker(url, response);
      const length = Number(response.headers.get("Content-Length"));
      // A compressed answer's length is not what the page reads.
      if (!part.total && length > 0 && !response.headers.get("Content-Encoding")) part.total = length;
      this.countAsItComes(part, response.clone());
      const typed = (response.headers.get("Content-Type") || "").split(";")[0].trim() === type;
      if (typed) return response;
      const headers = { "Content-Type": type };
      if (response.body) return new Response(response.body, { headers });
      return response.arrayBuffer().then((bytes) => new Response(bytes, { headers }));
    });
  }

  // Reads `copy` through, counting its bytes into `part`. A failed download is the answer's
  // own to report.
  countAsItComes(part, copy) {
    if (!copy.body) {
      copy.arrayBuffer().then((bytes) => this.count(part, bytes.byteLength), () => {});
      return;
    }
    const reader = copy.body.getReader();
    const next = () => reader.read().then(({ done, value }) => {
      if (done) return undefined;
      this.count(part, value.byteLength);
      return next();
    });
    next().catch(() => {});
  }

  // The answer to the request the page made for `url` already (index.html's script after the
  // loading screen), taken once.
  static asked(url) {
    const asked = window.tapdashAsked;
    const answer = asked && asked[url];
    if (answer) delete asked[url];
    return answer;
  }

  // On a first visit (no service worker in charge yet) a copy of what arrives goes into the
  // cache the worker looks in when it installs, so the game is not downloaded again for it: a
  // browser's HTTP cache may not reach its worker (WebKit runs the worker apart).
  handToWorker(url, response) {
    try {
      if (!navigator.serviceWorker || navigator.serviceWorker.controller || typeof caches === "undefined") return;
      const copy = response.clone();
      this.handed.push(caches.open(TapdashLoading.HANDED).then((cache) => cache.put(url, copy))
        .catch(() => {}));
    } catch (refused) {
      // A frame that may have no worker (a sandboxed portal): nothing to hand over.
    }
  }

  // `url` read as it arrives, before anyone wants it: its chunks are kept, and whoever takes
  // them (take(each)) gets those come so far at once and then each as it comes. `arrived`
  // settles once the last is here; it rejects as fetch() does.
  stream(url, type) {
    const kept = [];
    let each = null;
    const hand = (chunk) => {
      if (each) each(chunk);
      else kept.push(chunk);
    };
    const arrived = this.fetch(url, type).then((response) => {
      if (!response.body) return response.arrayBuffer().then((bytes) => hand(new Uint8Array(bytes)));
      const reader = response.body.getReader();
      const next = () => reader.read().then(({ done, value }) => {
        if (done) return undefined;
        hand(value);
        return next();
      });
      return next();
    });
    // Whoever takes it handles a failure; until then it is not an uncaught one.
    arrived.catch(() => {});
    return {
      arrived,
      take(taker) {
        each = taker;
        for (const chunk of kept.splice(0)) taker(chunk);
        return arrived;
      },
    };
  }

  // The bytes of `url`, counted.
  bytes(url) {
    return this.fetch(url, "application/octet-stream").then((response) => response.arrayBuffer());
  }

  count(part, bytes) {
    part.loaded += bytes;
    // A part whose size nobody told grows as it comes.
    if (part.total < part.loaded) part.total = part.loaded;
    // The bar moves once a frame, however many chunks came in it: the chunks come while the
    // wasm compiles and the scripts run, which must not wait on the bar.
    if (this.moving) return;
    this.moving = true;
    requestAnimationFrame(() => {
      this.moving = false;
      this.showDownloads();
    });
  }

  showDownloads() {
    let loaded = 0;
    let total = 0;
    for (const each of this.parts) {
      loaded += each.loaded;
      total += each.total;
    }
    this.show(TapdashLoading.DOWNLOADS * loaded / total);
  }

  // Everything is here: the game is starting.
  starting() { this.show(TapdashLoading.DOWNLOADS); }

  // The bar never goes back.
  show(fraction) {
    if (!this.fill || fraction <= this.shown) return;
    this.shown = Math.min(1, fraction);
    this.fill.style.transform = `scaleX(${this.shown})`;
    this.element.setAttribute("aria-valuenow", String(Math.round(100 * this.shown)));
  }

  // The game's first complete frame is on the canvas: the loading screen goes.
  handOver() {
    if (this.element) this.element.remove();
    this.element = null;
    this.fill = null;
  }

  // The game cannot start: the loading screen says so (`line`, and `more` under it in smaller
  // letters) instead of waiting for ever; the console gets `why`.
  failed(why, line, more) {
    console.warn(`tapdash: ${why}`);
    if (!this.element) return;
    const problem = document.createElement("p");
    problem.className = "problem";
    problem.textContent = line;
    if (more) {
      const small = document.createElement("small");
      small.textContent = more;
      problem.append(small);
    }
    this.element.append(problem);
  }
}

// The cache the first visit's downloads are handed over in; the worker empties it.
TapdashLoading.HANDED = "tapdash-handed";
// The share of the bar the downloads fill; the rest is the game starting.
TapdashLoading.DOWNLOADS = 0.9;

// The page's loading screen and its downloads, begun as soon as this script runs, which is
// the first of the page's scripts to run: the wasm compiles (it needs nothing of the game's
// script to do that) and the data package and the font come in while the other scripts
// arrive and run. The game's script takes what was begun here (take()).
TapdashLoading.begin = function () {
  const sizes = document.querySelector('meta[name="tapdash-bytes"]');
  const loading = new TapdashLoading(document.getElementById("loading"),
                                     TapdashLoading.sizesOf(sizes && sizes.content));
  loading.begun = new Map();
  const begin = (url, promise) => {
    // Whoever takes it handles a failure; until then it is not an uncaught one.
    promise.catch(() => {});
    loading.begun.set(url, promise);
  };
  const wasm = loading.fetch("tapdash.wasm", "application/wasm");
  begin("tapdash.wasm", typeof WebAssembly.compileStreaming === "function"
    ? WebAssembly.compileStreaming(wasm)
    : wasm.then((response) => response.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes)));
  // The data package is read as it comes, while the other scripts arrive and run, not only
  // once the game's script asks for it: its start screen's pictures can then be begun the
  // moment the game's page is there, and the game's start does not wait on reading it.
  const data = loading.stream("tapdash.data", "application/octet-stream");
  loading.begun.set("tapdash.data", data);
  // The font's face is made the moment its bytes are here: the browser decodes it in a task
  // of its own, which on a busy page would otherwise come only after the game's first frame had
  // found its labels waiting for it.
  begin("fonts/tapdash-cjk.woff2", loading.bytes("fonts/tapdash-cjk.woff2").then(TapdashLoading.fontFace));
  return loading;
};

// The game's font (the page's "Tapdash CJK") made from its bytes and added to the page's
// fonts; resolves to the face once it is loaded.
TapdashLoading.fontFace = function (bytes) {
  const face = new FontFace("Tapdash CJK", bytes);
  document.fonts.add(face);
  return face.load();
};

// What begin() began for `url`, handed over once: the compiled wasm's module, the data
// package's stream (stream()), the font's face. Anything else (or asked again) is fetched now.
TapdashLoading.prototype.take = function (url, otherwise) {
  const begun = this.begun && this.begun.get(url);
  if (!begun) return otherwise();
  this.begun.delete(url);
  return begun;
};

TapdashLoading.page = document.getElementById("loading") ? TapdashLoading.begin() : null;

// TapdashLater: the files the first screen does not need (the other screens' pictures and the
// sounds), in one package of their own, fetched once: after the first complete frame, or as
// soon as the game wants one of them, whichever comes first. Until it is here the game has
// their stand-ins from the first package; the page answers for a picture or a sound of it once
// its bytes are here. The package: four bytes (little-endian) giving the length of a JSON
// index {"files": [{"name", "start", "end"}]}, the index, then the files (offsets from there).
class TapdashLater {
  constructor(url) {
    this.url = url;
    this.arriving = null;
  }

  // Resolves to a Map of every file of the package by its name in the game (/assets/...), each
  // an ArrayBuffer of its own. A package that cannot be fetched costs one line, and its files
  // are then left out.
  files() {
    if (this.arriving) return this.arriving;
    this.arriving = fetch(this.url).then((response) => {
      if (!response.ok) throw new Error(`${response.status} ${response.statusText}`);
      if (TapdashLoading.page) TapdashLoading.page.handToWorker(this.url, response);
      return response.arrayBuffer();
    }).then(TapdashLater.unpack).catch((error) => {
      console.warn(`tapdash: ${this.url} cannot be loaded (${error && error.message || error}); ` +
                   "the game goes on without its pictures and sounds");
      return new Map();
    });
    return this.arriving;
  }

  // The bytes of `file` (a Uint8Array of its own: decoding a sound takes its buffer away),
  // from the package when it holds the file, else `standIn`, the bytes the game handed over.
  bytesOf(file, standIn) {
    return this.files().then((files) => (files.has(file) ? new Uint8Array(files.get(file).slice(0)) : standIn));
  }

  static unpack(buffer) {
    const length = new DataView(buffer).getUint32(0, true);
    const index = JSON.parse(new TextDecoder().decode(new Uint8Array(buffer, 4, length)));
    const base = 4 + length;
    const files = new Map();
    for (const file of index.files) {
      if (base + file.end > buffer.byteLength) throw new Error(`${file.name} is cut short`);
      files.set(file.name, buffer.slice(base + file.start, base + file.end));
    }
    return files;
  }
}
