// node bench/web-page.mjs [--runs N]: what the web page costs a phone.
//   1. What it downloads, gzipped as a server would send it: the wasm, the JavaScript, the data
//      package (its sounds apart from the rest, beside what the synthesised WAVs would cost),
//      the font and the icons, against the budget of 3 MiB.
//   2. The time from navigation to the game's first frame and to its first complete frame
//      (every picture and label of the start screen drawn) in headless Chromium with a phone's
//      screen, on a first visit (everything from the server) and a second one (from the
//      service worker), beside the desktop program's start to its first frame.
//   3. The CPU a frame costs on the main screen while a finger taps the speed button ten times
//      a second: the game's frame (the animation frame's callback: FrontEnd::RunFrame) and all
//      the page's main-thread work (Chromium's TaskDuration), per frame.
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
const { gameState, openGame, openPage, rectOf, startBrowser, startPlaying } =
  await import("../tests/web/harness.mjs");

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
  const sound = (name) => /\.(wav|mp3)$/.test(name);
  return { sounds: part(sound), rest: part((name) => !sound(name)) };
}

function downloads() {
  const read = (name) => fs.readFileSync(path.join(site, name));
  const { sounds, rest } = dataPackageParts();
  const rows = [
    ["wasm (tapdash.wasm)", gzipped(read("tapdash.wasm"))],
    ["JavaScript (tapdash.js, page, worker)",
     fs.readdirSync(site).filter((f) => f.endsWith(".js")).reduce((sum, f) => sum + gzipped(read(f)), 0)],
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
  const wavs = path.join(root, "build/web/generated/assets/Resources/AudioClip");
  if (fs.existsSync(wavs)) {
    const asWav = fs.readdirSync(wavs).filter((f) => f.endsWith(".wav"))
      .reduce((sum, f) => sum + gzipped(fs.readFileSync(path.join(wavs, f))), 0);
    console.log(`  ${"(the sounds as the synthesised WAVs)".padEnd(40)}${kib(asWav)}`);
  }
  console.log(`  ${"total".padEnd(40)}${kib(total)}  (budget ${kib(BUDGET).trim()}: ` +
              `${total <= BUDGET ? "within" : "OVER"}, ${(100 * total / BUDGET).toFixed(0)}%)`);
}

async function pageStart() {
  const browser = await startBrowser();
  const times = { first: [], firstComplete: [], second: [], secondComplete: [] };
  try {
    for (let i = 0; i < runs; ++i) {
      const page = await openPage(await browser.newPlayer());
      const marks = async () => {
        await page.waitForFunction(() => window.tapdash.drawn, { timeout: 20000 });
        return page.evaluate(() => ["tapdash-first-frame", "tapdash-first-complete-frame"]
          .map((name) => performance.getEntriesByName(name)[0].startTime));
      };
      await openGame(page, browser.url);
      const [first, firstComplete] = await marks();
      times.first.push(first);
      times.firstComplete.push(firstComplete);
      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
      await openGame(page, browser.url);
      const [second, secondComplete] = await marks();
      times.second.push(second);
      times.secondComplete.push(secondComplete);
      await gameState(page);
      await page.browserContext().close();
    }
  } finally {
    await browser.close();
  }
  const row = (name, values) => console.log(`  ${name.padEnd(44)}${median(values).toFixed(0).padStart(6)} ms  ` +
                                            `[${values.map((t) => t.toFixed(0)).join(" ")}]`);
  console.log(`Navigation to the first frame, headless Chromium, 390x844 at 3x (median of ${runs}):`);
  row("first visit (from the server): first frame", times.first);
  row("  first complete frame", times.firstComplete);
  row("next visit (service worker): first frame", times.second);
  row("  first complete frame", times.secondComplete);
}

// CPU per frame on the main screen while a finger taps the speed button ten times a second.
async function framesWhileTapping(seconds = 5) {
  const browser = await startBrowser();
  try {
    const page = await openPage(await browser.newPlayer());
    // Times every animation frame's callback: the game's frame, all of it.
    await page.evaluateOnNewDocument(() => {
      window.benchFrames = [];
      const request = window.requestAnimationFrame.bind(window);
      window.requestAnimationFrame = (callback) => request((time) => {
        const start = performance.now();
        callback(time);
        window.benchFrames.push(performance.now() - start);
      });
    });
    await openGame(page, browser.url);
    await page.waitForFunction(() => window.tapdash.drawn, { timeout: 20000 });
    await startPlaying(page);
    await new Promise((resolve) => setTimeout(resolve, 1000));
    const button = await rectOf(page, "UICanvas/Panel-Main/BG/Empty-Character/Button-ClickAddSpeed");
    const x = button.x + button.width / 2;
    const y = button.y + button.height / 2;
    await page.evaluate(() => { window.benchFrames = []; });
    const before = await page.metrics();
    const coins = (await gameState(page)).character.coins;
    const end = Date.now() + seconds * 1000;
    let taps = 0;
    while (Date.now() < end) {
      const next = Date.now() + 100;
      await page.touchscreen.tap(x, y);
      ++taps;
      await new Promise((resolve) => setTimeout(resolve, Math.max(0, next - Date.now())));
    }
    const after = await page.metrics();
    const frames = await page.evaluate(() => window.benchFrames);
    const earned = (await gameState(page)).character.coins - coins;
    const sorted = [...frames].sort((a, b) => a - b);
    const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))].toFixed(2);
    const task = (after.TaskDuration - before.TaskDuration) * 1000 / frames.length;
    console.log(`CPU per frame on the main screen, ${taps} taps in ${seconds} s (${earned} coins), ${frames.length} frames:`);
    console.log(`  the game's frame (animation frame callback)  median ${at(0.5)} ms, p90 ${at(0.9)}, p99 ${at(0.99)}, max ${at(1)}`);
    console.log(`  all of the page's main-thread work           ${task.toFixed(2)} ms a frame (Chromium TaskDuration)`);
  } finally {
    await browser.close();
  }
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
console.log();
await framesWhileTapping();
