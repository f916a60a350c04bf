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
  fetch(url, type) {
    const part = { loaded: 0, total: this.sizes[url] || 0 };
    this.parts.push(part);
    return fetch(url).then((response) => {
      if (!response.ok) throw new Error(`${url}: ${response.status} ${response.statusText}`);
      const length = Number(response.headers.get("Content-Length"));
      // A compressed answer's length is not what the page reads.
      if (!part.total && length > 0 && !response.headers.get("Content-Encoding")) part.total = length;
      if (!response.body || typeof TransformStream !== "function") {
        return response.arrayBuffer().then((bytes) => {
          this.count(part, bytes.byteLength);
          return new Response(bytes, { headers: { "Content-Type": type } });
        });
      }
      const counting = new TransformStream({
        transform: (chunk, controller) => {
          this.count(part, chunk.byteLength);
          controller.enqueue(chunk);
        },
      });
      return new Response(response.body.pipeThrough(counting), { headers: { "Content-Type": type } });
    });
  }

  // The bytes of `url`, counted.
  bytes(url) {
    return this.fetch(url, "application/octet-stream").then((response) => response.arrayBuffer());
  }

  count(part, bytes) {
    part.loaded += bytes;
    // A part whose size nobody told grows as it comes.
    if (part.total < part.loaded) part.total = part.loaded;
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

// The share of the bar the downloads fill; the rest is the game starting.
TapdashLoading.DOWNLOADS = 0.9;
