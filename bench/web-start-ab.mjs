// node bench/web-start-ab.mjs SITE-A SITE-B [--pairs N]: two builds of the site side by side on
// a first visit in headless Chromium, paired per repetition (which goes first alternates), to
// see what a change to the game's start does to the browser: for each side the median time
// from navigation to each of the page's marks (the wasm compiled, main called, the first frame,
// the first complete frame, and the end of the browser's task that drew it: the frame is handed
// to the screen then, so what the game still does after its mark in that frame counts too) and,
// per pair, B's time over A's. The machine's load is printed.
// A tool for comparing builds while working on the start; the docs' figures come from
// bench/web-page.mjs.
import path from "node:path";

import { machineLoad, median, option } from "./web-bench.mjs";

const [siteA, siteB] = process.argv.slice(2).filter((word) => !word.startsWith("--") && !/^\d+$/.test(word));
if (!siteA || !siteB) throw new Error("usage: node bench/web-start-ab.mjs SITE-A SITE-B [--pairs N]");
process.env.TAPDASH_SITE = path.resolve(siteA);
const pairs = option("--pairs", 7);
const { openPage, startBrowser } = await import("../tests/web/harness.mjs");

const MARKS = ["tapdash-wasm", "tapdash-main", "tapdash-first-frame", "tapdash-first-complete-frame",
               "bench-complete-frame-shown"];

// The animation frame that marks the first complete frame is painted and committed in the same
// task; a task posted then at the scheduler's highest priority runs as soon as that one ends,
// before the page's timers.
function markWhenShown() {
  const mark = performance.mark.bind(performance);
  performance.mark = (name, ...rest) => {
    if (name === "tapdash-first-complete-frame") {
      scheduler.postTask(() => mark("bench-complete-frame-shown"), { priority: "user-blocking" });
    }
    return mark(name, ...rest);
  };
}

async function visit(browser, url) {
  const player = await browser.newPlayer();
  const page = await openPage(player);
  await page.beforeLoad(markWhenShown);
  await page.page.goto(url, { waitUntil: "domcontentloaded" });
  await page.waitForFunction(() => performance.getEntriesByName("bench-complete-frame-shown").length > 0,
                             { timeout: 60000, polling: 20 });
  const times = await page.evaluate((names) => names.map((name) => performance.getEntriesByName(name)[0].startTime), MARKS);
  await player.close();
  return times;
}

const browser = await startBrowser();
const other = await browser.serve(path.resolve(siteB));
const sides = { A: [], B: [] };
console.log(`machine load ${machineLoad()}`);
for (let pair = 0; pair < pairs; pair++) {
  const order = pair % 2 === 0 ? ["A", "B"] : ["B", "A"];
  for (const side of order) sides[side].push(await visit(browser, side === "A" ? browser.url : other.url));
}
await browser.close();
console.log(`machine load ${machineLoad()}; ${pairs} pairs, medians in ms from navigation`);
console.log(`${"".padEnd(30)}${"A".padStart(8)}${"B".padStart(8)}   B / A per pair`);
MARKS.forEach((mark, at) => {
  const a = median(sides.A.map((times) => times[at]));
  const b = median(sides.B.map((times) => times[at]));
  const ratio = median(sides.A.map((times, pair) => sides.B[pair][at] / times[at]));
  console.log(`${mark.padEnd(30)}${a.toFixed(0).padStart(8)}${b.toFixed(0).padStart(8)}   ${ratio.toFixed(3)}`);
});
// The wasm's own part: from main called to the first frame, and to the first complete one.
for (const [name, from, to] of [["main → first frame", 1, 2], ["main → first complete frame", 1, 3],
                                ["main → complete frame shown", 1, 4]]) {
  const span = (times) => times[to] - times[from];
  console.log(`${name.padEnd(30)}${median(sides.A.map(span)).toFixed(0).padStart(8)}` +
              `${median(sides.B.map(span)).toFixed(0).padStart(8)}   ` +
              `${median(sides.A.map((times, pair) => span(sides.B[pair]) / span(times))).toFixed(3)}`);
}
