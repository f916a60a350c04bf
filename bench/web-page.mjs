// node bench/web-page.mjs [--runs N] [--pairs N] [--docs]: what the web page costs a phone.
// --docs writes the figures into docs/web.md (between its figures markers).
//   1. What it downloads, gzipped as a server would send it: the wasm, the JavaScript, the data
//      package (its sounds apart from the rest, beside what the synthesised WAVs would cost),
//      the font and the icons, against the budget of 3 MiB.
//   2. The time from navigation to the game's first complete frame (every picture and label of
//      the start screen drawn) in headless Chromium with a phone's screen, beside a bare page
//      that loads the same font and draws the same pictures, paired per repetition (which goes
//      first alternates), in three runs with the machine's load printed: a first visit
//      (everything from the server), the visit after it (the game from its service worker)
//      and a first visit on a slowed phone (4x CPU, 1.6 Mbit/s, 150 ms round trip); beside
//      them the desktop program's start to its first frame.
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
const { gameState, openGame, openPage, rectOf, slowPhone, startBrowser, startPlaying } =
  await import("../tests/web/harness.mjs");
const { startServer } = await import("../src/platform/web/tools/serve.mjs");

const site = process.env.TAPDASH_SITE;
// The site's files carry names made from their contents; the build says which is which.
const names = JSON.parse(fs.readFileSync(path.join(site, "..", "site-names.json"), "utf8"));
const built = (name) => path.join(site, names[name] || name);
const desktop = path.join(root, "build/default/src/app/tapdash");
const option = (name, otherwise) => {
  const at = process.argv.indexOf(name);
  return at > 0 ? Number(process.argv[at + 1]) : otherwise;
};
const runs = option("--runs", 3);
const pairs = option("--pairs", 7);
const writeDocs = process.argv.includes("--docs");
const BUDGET = 3 * 1024 * 1024;

const gzipped = (bytes) => zlib.gzipSync(bytes, { level: 9 }).length;
const kib = (n) => (n / 1024).toFixed(1).padStart(8) + " KiB";
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The data package's files and where each lies in it, from the loader in tapdash.js.
function dataPackageParts() {
  const loader = fs.readFileSync(built("tapdash.js"), "utf8");
  const files = JSON.parse(loader.match(/loadPackage\((\{"files":.*?\})\)/)[1]).files;
  const data = fs.readFileSync(built("tapdash.data"));
  const part = (test) => Buffer.concat(files.filter((f) => test(f.filename))
                                            .map((f) => data.subarray(f.start, f.end)));
  const sound = (name) => /\.(wav|mp3)$/.test(name);
  return { sounds: part(sound), rest: part((name) => !sound(name)) };
}

function downloads() {
  const read = (name) => fs.readFileSync(built(name));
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
  const k = (size) => (size / 1024).toFixed(0);
  return `| downloads, gzipped | ${k(total)} KiB in all (${(100 * total / BUDGET).toFixed(0)}% of the budget): ` +
    rows.map(([name, size]) => `${name.split(" (")[0]} ${k(size)}`).join(", ") + " |";
}

// What the start screen rasterises before its first complete frame, read from a game page: each
// picture of the data package (found by its size) and the pixels it is made at.
function watchRasters() {
  window.benchBlobs = new Map();
  const create = URL.createObjectURL;
  URL.createObjectURL = function (blob) {
    const url = create.call(URL, blob);
    window.benchBlobs.set(url, blob.size);
    return url;
  };
  window.benchRasters = [];
  const drawImage = CanvasRenderingContext2D.prototype.drawImage;
  CanvasRenderingContext2D.prototype.drawImage = function (image, ...rest) {
    if (image instanceof HTMLImageElement && !(window.tapdash && window.tapdash.drawn)) {
      window.benchRasters.push({ bytes: window.benchBlobs.get(image.src), width: rest[2], height: rest[3] });
    }
    return drawImage.call(this, image, ...rest);
  };
}

// The bare page: what the game's start screen needs and nothing else. It loads the same font
// subset and rasterises the same pictures at the same sizes, draws them and a label on a
// canvas of the phone's size, and marks "bare-complete": a page that could not be faster at
// showing that screen.
async function makeBarePage(browser) {
  const page = await openPage(await browser.newPlayer());
  await page.beforeLoad(watchRasters);
  await openGame(page, browser.url);
  await page.waitForFunction(() => window.tapdash.drawn, { timeout: 20000 });
  const rasters = await page.evaluate(() => window.benchRasters);
  await page.page.browserContext().close();
  const loader = fs.readFileSync(built("tapdash.js"), "utf8");
  const files = JSON.parse(loader.match(/loadPackage\((\{"files":.*?\})\)/)[1]).files;
  const data = fs.readFileSync(built("tapdash.data"));
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "tapdash-bare-"));
  const pictures = [];
  for (const raster of rasters) {
    const file = files.find((f) => f.end - f.start === raster.bytes && /\.(svg|png)$/.test(f.filename));
    if (!file) continue;
    const name = path.basename(file.filename);
    fs.writeFileSync(path.join(dir, name), data.subarray(file.start, file.end));
    pictures.push({ file: name, width: raster.width, height: raster.height });
  }
  console.log(`The bare page: ${pictures.length} pictures of the start screen ` +
              `(${pictures.map((p) => `${p.file} ${p.width}x${p.height}`).join(", ")}) and the font`);
  fs.copyFileSync(built("fonts/tapdash-cjk.woff2"), path.join(dir, "font.woff2"));
  fs.writeFileSync(path.join(dir, "index.html"), `<!doctype html>
<html lang="zh-CN"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<link rel="preload" href="font.woff2" as="font" type="font/woff2" crossorigin>
${pictures.map((p) => `<link rel="preload" href="${p.file}" as="fetch" crossorigin>`).join("\n")}
<style>html, body { margin: 0; background: #000; } canvas { display: block; width: 390px; }</style>
</head><body><canvas id="screen" width="1170" height="2080"></canvas><script>
const pictures = ${JSON.stringify(pictures)};
const screen = document.getElementById("screen").getContext("2d", { alpha: false });
const face = new FontFace("Bare", "url(font.woff2)");
document.fonts.add(face);
const made = pictures.map((p) => fetch(p.file).then((r) => r.blob()).then((blob) => new Promise((done, failed) => {
  const image = new Image();
  image.onload = () => {
    const canvas = document.createElement("canvas");
    canvas.width = p.width;
    canvas.height = p.height;
    canvas.getContext("2d").drawImage(image, 0, 0, p.width, p.height);
    done(canvas);
  };
  image.onerror = failed;
  image.src = URL.createObjectURL(blob);
})));
Promise.all([face.load(), ...made]).then(([, ...canvases]) => requestAnimationFrame(() => {
  for (const canvas of canvases) screen.drawImage(canvas, 0, 0);
  screen.font = "bold 48px Bare";
  screen.fillStyle = "#fff";
  screen.fillText("开始游戏", 400, 1600);
  performance.mark("bare-complete");
}));
</script></body></html>
`);
  return { dir, pictures };
}

// Navigation to the mark, in the page's own clock.
async function timeTo(page, url, mark) {
  await page.goto(url, { waitUntil: "domcontentloaded" });
  await page.waitForFunction((name) => performance.getEntriesByName(name).length > 0,
                             { timeout: 60000, polling: 20 }, mark);
  return page.evaluate((name) => performance.getEntriesByName(name)[0].startTime, mark);
}

// One pair: the game's first complete frame and the bare page's, on a first visit and on the
// visit after it (the game from its service worker), each in a fresh browser context.
async function measurePair(browser, bareUrl, { slow = false, gameFirst = true } = {}) {
  const game = async () => {
    const page = await openPage(await browser.newPlayer());
    if (slow) await slowPhone(page);
    const first = await timeTo(page, browser.url, "tapdash-first-complete-frame");
    const paint = await page.evaluate(() => performance.getEntriesByName("first-contentful-paint")[0].startTime);
    let repeat = null;
    if (!slow) {
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 20000 });
      repeat = await timeTo(page, browser.url, "tapdash-first-complete-frame");
    }
    await page.page.browserContext().close();
    return { first, repeat, paint };
  };
  const bare = async () => {
    const page = await openPage(await browser.newPlayer());
    if (slow) await slowPhone(page);
    const first = await timeTo(page, bareUrl, "bare-complete");
    const repeat = slow ? null : await timeTo(page, bareUrl, "bare-complete");
    await page.page.browserContext().close();
    return { first, repeat };
  };
  if (gameFirst) {
    const g = await game();
    return { game: g, bare: await bare() };
  }
  const b = await bare();
  return { game: await game(), bare: b };
}

const load = () => os.loadavg().map((value) => value.toFixed(2)).join(" ");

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
        const pair = await measurePair(browser, bareServer.url, { gameFirst: i % 2 === 0 });
        const slowPair = await measurePair(browser, bareServer.url, { slow: true, gameFirst: i % 2 === 0 });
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

// Replaces the figures between the two markers in docs/web.md.
function writeFigures(text) {
  const file = path.join(root, "docs/web.md");
  const begin = "<!-- figures: node bench/web-page.mjs --docs -->";
  const end = "<!-- end of figures -->";
  const doc = fs.readFileSync(file, "utf8");
  const from = doc.indexOf(begin);
  const to = doc.indexOf(end);
  if (from < 0 || to < from) throw new Error(`docs/web.md has no "${begin}" … "${end}"`);
  fs.writeFileSync(file, doc.slice(0, from + begin.length) + "\n" + text + "\n" + doc.slice(to));
  console.log("docs/web.md: figures written");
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
  writeFigures([table, "", "| | |", "|---|---|", downloaded, desktopRow, tapping].join("\n"));
}
