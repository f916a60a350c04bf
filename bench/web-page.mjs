// node bench/web-page.mjs [--runs N]: what the web page costs a phone.
//   1. What it downloads, gzipped as a server would send it: the wasm, the JavaScript, the data
//      package (its sounds apart from the rest), the font and the icons, against the budget of
//      3 MiB.
//   2. The time from navigation to the game's first frame in headless Chromium with a phone's
//      screen, on a first visit (everything from the server) and a second one (from the
//      service worker), beside the desktop program's start to its first frame.
// Build first (scripts/web --build, and cmake --build --preset default for the desktop).
// Measured here, never asserted in a test.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";

const root = path.resolve(new URL("..", import.meta.url).pathname);
process.env.TAPDASH_SITE ||= path.join(root, "build/web/site");
process.env.TAPDASH_NODE_MODULES ||= path.join(root, "build/web/npm/node_modules");
const { gameState, openGame, openPage, startBrowser } = await import("../tests/web/harness.mjs");

const site = process.env.TAPDASH_SITE;
const desktop = path.join(root, "build/default/src/app/tapdash");
const runsIndex = process.argv.indexOf("--runs");
const runs = runsIndex > 0 ? Number(process.argv[runsIndex + 1]) : 7;
const BUDGET = 3 * 1024 * 1024;

const gzipped = (bytes) => zlib.gzipSync(bytes, { level: 9 }).length;
const kib = (n) => (n / 1024).toFixed(1).padStart(8) + " KiB";
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The data package's files and where each lies in it, from the loader in tapdash.js.
function dataPackageParts() {
  const loader = fs.readFileSync(path.join(site, "tapdash.js"), "utf8");
  const files = JSON.parse(loader.match(/loadPackage\((\{"files":.*?\})\)/)[1]).files;
  const data = fs.readFileSync(path.join(site, "tapdash.data"));
  const part = (test) => Buffer.concat(files.filter((f) => test(f.filename))
                                            .map((f) => data.subarray(f.start, f.end)));
  return { sounds: part((name) => name.endsWith(".wav")), rest: part((name) => !name.endsWith(".wav")) };
}

function downloads() {
  const read = (name) => fs.readFileSync(path.join(site, name));
  const { sounds, rest } = dataPackageParts();
  const rows = [
    ["wasm (tapdash.wasm)", gzipped(read("tapdash.wasm"))],
    ["JavaScript (tapdash.js, page, worker)",
     ["tapdash.js", "tapdash-page.js", "service-worker.js"].reduce((sum, f) => sum + gzipped(read(f)), 0)],
    ["data: templates, scenes, pictures", gzipped(rest)],
    ["data: sounds", gzipped(sounds)],
    ["font (WOFF2 subset)", gzipped(read("fonts/tapdash-cjk.woff2"))],
    ["icons", gzipped(read("icons/icon-192.png")) + gzipped(read("icons/icon-512.png"))],
    ["page (index.html, manifest)", gzipped(read("index.html")) + gzipped(read("manifest.webmanifest"))],
  ];
  console.log("What the page downloads, gzipped (level 9):");
  for (const [name, size] of rows) console.log(`  ${name.padEnd(40)}${kib(size)}`);
  const total = rows.reduce((sum, [, size]) => sum + size, 0);
  const whole = gzipped(read("tapdash.data"));
  console.log(`  ${"(the data package gzipped whole)".padEnd(40)}${kib(whole)}`);
  console.log(`  ${"total".padEnd(40)}${kib(total)}  (budget ${kib(BUDGET).trim()}: ` +
              `${total <= BUDGET ? "within" : "OVER"}, ${(100 * total / BUDGET).toFixed(0)}%)`);
}

async function pageStart() {
  const browser = await startBrowser();
  const first = [];
  const second = [];
  try {
    for (let i = 0; i < runs; ++i) {
      const page = await openPage(await browser.newPlayer());
      const firstFrame = () => page.evaluate(() =>
        performance.getEntriesByName("tapdash-first-frame")[0].startTime);
      await openGame(page, browser.url);
      first.push(await firstFrame());
      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
      await openGame(page, browser.url);
      second.push(await firstFrame());
      await gameState(page);
      await page.browserContext().close();
    }
  } finally {
    await browser.close();
  }
  console.log(`Navigation to the first frame, headless Chromium, 390x844 at 3x (median of ${runs}):`);
  console.log(`  first visit (from the server)   ${median(first).toFixed(0).padStart(6)} ms  [${first.map((t) => t.toFixed(0)).join(" ")}]`);
  console.log(`  next visit (service worker)     ${median(second).toFixed(0).padStart(6)} ms  [${second.map((t) => t.toFixed(0)).join(" ")}]`);
}

// The desktop game from its start to the end of its first frame: it saves a screenshot after
// one frame and quits, so this is an upper bound (it includes writing the PNG and closing).
function desktopStart() {
  if (!fs.existsSync(desktop)) {
    console.log("  desktop: not built (cmake --build --preset default)");
    return;
  }
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "tapdash-bench-"));
  const times = [];
  try {
    for (let i = 0; i < runs; ++i) {
      const start = process.hrtime.bigint();
      execFileSync(desktop, ["--data-dir", work, "--mute", "--screenshot", path.join(work, "first.png"),
                             "--after-frames", "1", "--quit-after-screenshot"],
                   { env: { ...process.env, SDL_VIDEODRIVER: "offscreen", SDL_AUDIODRIVER: "dummy" },
                     stdio: "ignore" });
      times.push(Number(process.hrtime.bigint() - start) / 1e6);
    }
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
  console.log(`  desktop program, offscreen SDL   ${median(times).toFixed(0).padStart(6)} ms  [${times.map((t) => t.toFixed(0)).join(" ")}] (start to first frame saved and quit)`);
}

downloads();
console.log();
await pageStart();
desktopStart();
