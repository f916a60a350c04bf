// node bench/web-page.mjs [--runs N] [--pairs N] [--docs]: what the web page costs a phone.
// --docs writes the figures into docs/web.md (between its figures markers).
//   1. What it downloads, gzipped as a server would send it: the wasm, the JavaScript, the data
//      package (its sounds apart from the rest, beside what the synthesised WAVs would cost),
//      the font and the icons, against the budget of 3 MiB.
//   2. The time from navigation to the game's first complete frame (every picture and label of
//      the start screen drawn) in headless Chromium with a phone's screen, beside a bare page
//      that loads the same font and draws the same pictures, paired per repetition (which goes
//      first alternates), in three runs with the machine's load printed: a first visit
//      (everything from the server), the visit after it (the game from its service worker,
//      in a new tab once the first is closed) and a first visit on a slowed phone (4x CPU,
//      1.6 Mbit/s, 150 ms round trip); beside them the desktop program's start to its first
//      frame.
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

import { machineLoad as load, median, option, root, writeDocs } from "./web-bench.mjs";

const { gameState, openGame, openPage, rectOf, slowPhone, startBrowser, startPlaying } =
  await import("../tests/web/harness.mjs");
const { startServer } = await import("../src/platform/web/tools/serve.mjs");
const { builtFile, makeBarePage, packagedFiles } = await import("./bare-page.mjs");
const { writeBetween } = await import("./docs-figures.mjs");

const site = process.env.TAPDASH_SITE;
const desktop = path.join(root, "build/default/src/app/tapdash");
const runs = option("--runs", 3);
const pairs = option("--pairs", 7);
const BUDGET = 3 * 1024 * 1024;

const gzipped = (bytes) => zlib.gzipSync(bytes, { level: 9 }).length;
const kib = (n) => (n / 1024).toFixed(1).padStart(8) + " KiB";

// The sounds of the data packages: what the WAVs would cost is printed beside them.
function packagedSounds() {
  return Buffer.concat(packagedFiles().filter((f) => /\.(wav|mp3)$/.test(f.name) && f.later).map((f) => f.bytes));
}

function downloads() {
  const read = (name) => fs.readFileSync(builtFile(name));
  const rows = [
    ["wasm (tapdash.wasm)", gzipped(read("tapdash.wasm"))],
    ["JavaScript (tapdash.js, page, worker)",
     fs.readdirSync(site).filter((f) => f.endsWith(".js")).reduce((sum, f) => sum + gzipped(read(f)), 0)],
    ["data, first package (templates, scenes, the start screen's pictures, stand-ins)", gzipped(read("tapdash.data"))],
    ["data, later package (the other pictures, the sounds)", gzipped(read("tapdash-later.data"))],
    ["font (WOFF2 subset)", gzipped(read("fonts/tapdash-cjk.woff2"))],
    ["icons", gzipped(read("icons/icon-192.png")) + gzipped(read("icons/icon-512.png"))],
    ["page (index.html, manifest)", gzipped(read("index.html")) + gzipped(read("manifest.webmanifest"))],
  ];
  console.log("What the page downloads, gzipped (level 9):");
  for (const [name, size] of rows) console.log(`  ${name.padEnd(84)}${kib(size)}`);
  const total = rows.reduce((sum, [, size]) => sum + size, 0);
  console.log(`  ${"(of the later package: the sounds, MP3)".padEnd(84)}${kib(gzipped(packagedSounds()))}`);
  const wavs = path.join(root, "build/web/generated/assets/Resources/AudioClip");
  if (fs.existsSync(wavs)) {
    const asWav = fs.readdirSync(wavs).filter((f) => f.endsWith(".wav"))
      .reduce((sum, f) => sum + gzipped(fs.readFileSync(path.join(wavs, f))), 0);
    console.log(`  ${"(the sounds as the synthesised WAVs)".padEnd(84)}${kib(asWav)}`);
  }
  console.log(`  ${"total".padEnd(84)}${kib(total)}  (budget ${kib(BUDGET).trim()}: ` +
              `${total <= BUDGET ? "within" : "OVER"}, ${(100 * total / BUDGET).toFixed(0)}%)`);
  const k = (size) => (size / 1024).toFixed(0);
  return `| downloads, gzipped | ${k(total)} KiB in all (${(100 * total / BUDGET).toFixed(0)}% of the budget): ` +
    rows.map(([name, size]) => `${name.split(" (")[0]} ${k(size)}`).join(", ") + " |";
}

// Navigation to the mark, in the page's own clock.
async function timeTo(page, url, mark) {
  await page.goto(url, { waitUntil: "domcontentloaded" });
  await page.waitForFunction((name) => performance.getEntriesByName(name).length > 0,
                             { timeout: 60000, polling: 20 }, mark);
  return page.evaluate((name) => performance.getEntriesByName(name)[0].startTime, mark);
}

// Where a visit's time went, in the page's clock: each request (asked for, first byte, last
// byte), the page's own marks (the wasm compiled, the data here, main called, the first
// frame, the first complete frame) and its first paint, in order.
async function timeline(page) {
  const events = await page.evaluate(() => {
    const out = [];
    const short = (url) => url.replace(/^.*?\/\/[^/]+\//, "") || "(the page)";
    const navigation = performance.getEntriesByType("navigation")[0];
    out.push({ at: navigation.responseEnd, what: `the page's last byte (first at ${navigation.responseStart.toFixed(0)})` });
    out.push({ at: navigation.domContentLoadedEventStart, what: "its deferred scripts have run (DOMContentLoaded)" });
    for (const entry of performance.getEntriesByType("resource")) {
      out.push({ at: entry.responseEnd, what: `${short(entry.name)}: asked at ${entry.startTime.toFixed(0)}, ` +
                 `first byte ${entry.responseStart.toFixed(0)}` });
    }
    for (const entry of [...performance.getEntriesByType("mark"), ...performance.getEntriesByType("paint")]) {
      out.push({ at: entry.startTime, what: entry.name });
    }
    return out.sort((a, b) => a.at - b.at);
  });
  return events.map((event) => `${event.at.toFixed(0).padStart(7)} ms  ${event.what}`).join("\n");
}

// A returning player opens the game again: in a new tab of the same browser (its service
// worker, caches and compiled code), the first one closed. Navigating the first tab instead
// would time the end of that page too, and the work it still does after its first complete
// frame (the later package's pictures), which a player coming back later never waits for.
async function returnTo(player, page, url, mark) {
  await page.page.close();
  const again = await openPage(player);
  return { page: again, time: await timeTo(again, url, mark) };
}

// One pair: the game's first complete frame and the bare page's, on a first visit and on the
// visit after it (the game from its service worker), each in a fresh browser context.
async function measurePair(browser, bareUrl, { slow = false, gameFirst = true, showTimeline = false } = {}) {
  const game = async () => {
    const player = await browser.newPlayer();
    const page = await openPage(player);
    if (slow) await slowPhone(page);
    const first = await timeTo(page, browser.url, "tapdash-first-complete-frame");
    const paint = await page.evaluate(() => performance.getEntriesByName("first-contentful-paint")[0].startTime);
    const firstTimeline = showTimeline ? await timeline(page) : null;
    let repeat = null;
    let repeatTimeline = null;
    if (!slow) {
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 20000 });
      const again = await returnTo(player, page, browser.url, "tapdash-first-complete-frame");
      repeat = again.time;
      if (showTimeline) repeatTimeline = await timeline(again.page);
    }
    await player.close();
    return { first, repeat, paint, firstTimeline, repeatTimeline };
  };
  const bare = async () => {
    const player = await browser.newPlayer();
    const page = await openPage(player);
    if (slow) await slowPhone(page);
    const first = await timeTo(page, bareUrl, "bare-complete");
    const repeat = slow ? null : (await returnTo(player, page, bareUrl, "bare-complete")).time;
    await player.close();
    return { first, repeat };
  };
  if (gameFirst) {
    const g = await game();
    return { game: g, bare: await bare() };
  }
  const b = await bare();
  return { game: await game(), bare: b };
}


// The game's first complete frame beside the bare page's, paired per repetition, in three runs.
async function pageStart() {
  const runsOf = { first: [], repeat: [], slow: [] };
  const pairsOf = { first: [], repeat: [], slow: [] };
  const slowPaints = [];
  let bare = null;
  for (let run = 1; run <= runs; ++run) {
    const browser = await startBrowser();
    try {
      if (!bare) bare = await makeBarePage(browser);
      const bareServer = await startServer(bare.dir);
      console.log(`run ${run} of ${runs}: machine load ${load()} (1, 5, 15 min; ${os.cpus().length} cores)`);
      const ratios = { first: [], repeat: [], slow: [] };
      for (let i = 0; i < pairs; ++i) {
        const showTimeline = i === 0;
        const pair = await measurePair(browser, bareServer.url, { gameFirst: i % 2 === 0, showTimeline });
        const slowPair = await measurePair(browser, bareServer.url, { slow: true, gameFirst: i % 2 === 0, showTimeline });
        if (showTimeline) {
          console.log(`  the game's first visit, pair 1:\n${pair.game.firstTimeline}`);
          console.log(`  its repeat visit:\n${pair.game.repeatTimeline}`);
          console.log(`  its first visit on the slowed phone:\n${slowPair.game.firstTimeline}`);
        }
        slowPaints.push(slowPair.game.paint);
        const rows = [["first", pair.game.first, pair.bare.first], ["repeat", pair.game.repeat, pair.bare.repeat],
                      ["slow", slowPair.game.first, slowPair.bare.first]];
        for (const [name, game, bareTime] of rows) {
          ratios[name].push(game / bareTime);
          pairsOf[name].push({ game, bare: bareTime, ratio: game / bareTime });
        }
        console.log(`  pair ${i + 1}: first visit ${pair.game.first.toFixed(0)} / ${pair.bare.first.toFixed(0)} ms, ` +
                    `repeat ${pair.game.repeat.toFixed(0)} / ${pair.bare.repeat.toFixed(0)} ms, ` +
                    `slowed phone ${slowPair.game.first.toFixed(0)} / ${slowPair.bare.first.toFixed(0)} ms (game / bare), ` +
                    `its loading screen painted at ${slowPair.game.paint.toFixed(0)} ms`);
      }
      for (const name of Object.keys(ratios)) runsOf[name].push(median(ratios[name]));
      await bareServer.close();
    } finally {
      await browser.close();
    }
  }
  if (bare) fs.rmSync(bare.dir, { recursive: true, force: true });
  return { runsOf, pairsOf, slowPaints, pictures: bare ? bare.pictures.length : 0 };
}

// The figures as docs/web.md shows them.
function pageStartTable({ runsOf, pairsOf, slowPaints, pictures }) {
  const ms = (values) => median(values).toFixed(0);
  const row = (label, name, goal) => {
    const all = pairsOf[name];
    return `| ${label} | ${ms(all.map((p) => p.game))} ms | ${ms(all.map((p) => p.bare))} ms | ` +
      `${median(all.map((p) => p.ratio)).toFixed(2)}× (runs: ${runsOf[name].map((r) => r.toFixed(2) + "×").join(", ")}) | ${goal} |`;
  };
  return [
    `Navigation to the first complete frame, headless Chromium, 390×844 at 3×, beside a bare page that ` +
    `loads the same font and draws the same ${pictures} start-screen pictures; ${pairs} pairs in each of ${runs} ` +
    `runs, alternating which goes first; medians (machine load ${load()}, ${os.cpus().length} cores):`,
    "",
    "| | game | bare page | game ÷ bare, median of pairs | goal |",
    "|---|---|---|---|---|",
    row("first visit", "first", "≤ 1.3×"),
    row("repeat visit (service worker)", "repeat", "≤ 1.1×"),
    row("slowed phone, first visit (4× CPU, 1.6 Mbit/s, 150 ms)", "slow", "game ≤ 3000 ms"),
    `| slowed phone: the loading screen's first paint | ${ms(slowPaints)} ms | | | ≤ 1000 ms |`,
  ].join("\n");
}

// CPU per frame on the main screen while a finger taps the speed button ten times a second.
async function framesWhileTapping(seconds = 5) {
  const browser = await startBrowser();
  try {
    const page = await openPage(await browser.newPlayer());
    // Times every animation frame's callback: the game's frame, all of it.
    await page.beforeLoad(() => {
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
    const before = await page.page.metrics();
    const coins = (await gameState(page)).character.coins;
    const end = Date.now() + seconds * 1000;
    let taps = 0;
    while (Date.now() < end) {
      const next = Date.now() + 100;
      await page.tap(x, y);
      ++taps;
      await new Promise((resolve) => setTimeout(resolve, Math.max(0, next - Date.now())));
    }
    const after = await page.page.metrics();
    const frames = await page.evaluate(() => window.benchFrames);
    const earned = (await gameState(page)).character.coins - coins;
    const sorted = [...frames].sort((a, b) => a - b);
    const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))].toFixed(2);
    const task = (after.TaskDuration - before.TaskDuration) * 1000 / frames.length;
    console.log(`CPU per frame on the main screen, ${taps} taps in ${seconds} s (${earned} coins), ${frames.length} frames:`);
    console.log(`  the game's frame (animation frame callback)  median ${at(0.5)} ms, p90 ${at(0.9)}, p99 ${at(0.99)}, max ${at(1)}`);
    console.log(`  all of the page's main-thread work           ${task.toFixed(2)} ms a frame (Chromium TaskDuration)`);
    return `| a frame while tapping | the game's frame (the animation frame's callback) ${at(0.5)} ms median, ` +
      `${at(0.9)} ms p90, ${at(0.99)} ms p99; all of the page's main-thread work ${task.toFixed(1)} ms a frame |`;
  } finally {
    await browser.close();
  }
}

// The desktop game from its start to the end of its first frame: it saves a screenshot after
// one frame and quits, so this is an upper bound (it includes writing the PNG and closing).
function desktopStart() {
  if (!fs.existsSync(desktop)) {
    console.log("  desktop: not built (cmake --build --preset default)");
    return "| desktop program | not built |";
  }
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "tapdash-bench-"));
  const times = [];
  try {
    for (let i = 0; i < pairs; ++i) {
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
  return `| desktop program (offscreen SDL) | ${median(times).toFixed(0)} ms from start to its first frame saved and quit (median of ${pairs}) |`;
}

const downloaded = downloads();
console.log();
const table = pageStartTable(await pageStart());
console.log();
console.log(table);
const desktopRow = desktopStart();
console.log();
const tapping = await framesWhileTapping();
if (writeDocs) {
  writeBetween("web.md", "<!-- figures: node bench/web-page.mjs --docs -->", "<!-- end of figures -->",
               [table, "", "| | |", "|---|---|", downloaded, desktopRow, tapping].join("\n"));
}
