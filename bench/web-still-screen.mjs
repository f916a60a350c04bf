// node bench/web-still-screen.mjs [--runs N] [--pairs N] [--seconds S] [--settle T] [--docs]
// What a still screen costs a phone's browser. In headless Chromium with a phone's screen, the
// CPU time of the page's renderer process (thread by thread), of the GPU process and of the
// whole browser over S seconds while the game is left alone on its main screen and on its pause panel, beside a
// blank page and a bare page that shows the same still picture (the game's canvas as it was
// then, drawn once on a canvas of the same size) and plays the same music the game plays there
// (its looping channel, at its volume), and does nothing else. Each repetition measures one
// visit of the game (its main screen, then its pause panel), the two bare pages and the blank
// page one after another (the game first or last, turning round), in N runs of P
// repetitions, with the machine's load printed. With it how many animation frames a second the game asks
// for there (none while nothing can change) and how many of the page's timers ring (a still
// screen's changes are drawn from them), and the mean time of their callbacks (the page's
// clock is coarse, a tenth of a millisecond). Every page is left T seconds (6 unless told) on its
// screen before it is measured, the game's screens as the bare and blank pages: the figure is
// the steady cost of a screen a player leaves on, not the few seconds after it came (within
// them V8 compiles the game's busiest wasm functions again at its top tier, once, 20-25 ms on
// the renderer's thread pool: left 1 s, the pause panel's figure caught it, left 3 s the main
// screen's did).
// --docs writes docs/bench/web-still-screen.md. Build first (scripts/web --build).
// Measured here, never asserted in a test.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

import { machineLoad as load, median, option, root, writeDocs } from "./web-bench.mjs";

const { gameState, openGame, openPage, startBrowser, startPlaying, tap, waitForState } =
  await import("../tests/web/harness.mjs");
const { startServer } = await import("../src/platform/web/tools/serve.mjs");

const runs = option("--runs", 3);
const pairs = option("--pairs", 7);
const seconds = option("--seconds", 2);
const settleSeconds = option("--settle", 6);
const settle = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const ms = (value) => (value === null ? "–" : `${value.toFixed(3)} ms`);

// The threads of a renderer process by what they do, as Linux names them (a name is cut at
// 15 letters): the page's main thread (the process's first), the compositor, the thread pool
// (V8's background compiling, decoding), the audio thread that runs the page's Web Audio
// graph, and the rest.
const THREADS = ["main", "compositor", "thread pool", "audio", "other"];
function threadKind(pid, tid, name) {
  if (tid === String(pid)) return "main";
  if (name === "Compositor") return "compositor";
  if (name.startsWith("ThreadPool")) return "thread pool";
  if (name.startsWith("AudioOutputDevi")) return "audio";
  return "other";
}

// A process's CPU seconds so far by kind of thread, from the kernel's own accounting of
// each thread (/proc/PID/task/TID/schedstat, in nanoseconds; the browser's own figure counts
// in clock ticks of 10 ms, a coarse 0.5 % of a core over 2 s). Null where /proc cannot say
// (not Linux, or the process has gone).
function threadTimes(pid) {
  const times = Object.fromEntries(THREADS.map((kind) => [kind, 0]));
  let tids;
  try {
    tids = fs.readdirSync(`/proc/${pid}/task`);
  } catch {
    return null;
  }
  for (const tid of tids) {
    try {
      const name = fs.readFileSync(`/proc/${pid}/task/${tid}/comm`, "utf8").trim();
      const ns = Number(fs.readFileSync(`/proc/${pid}/task/${tid}/schedstat`, "utf8").split(" ")[0]);
      times[threadKind(pid, tid, name)] += ns / 1e9;
    } catch {
      // A thread that ended meanwhile took its time with it.
    }
  }
  return times;
}

// CPU seconds so far of each of the browser's processes (DevTools' SystemInfo domain names
// them), by process id, with their threads' where the kernel says.
async function processTimes(session) {
  const { processInfo } = await session.send("SystemInfo.getProcessInfo");
  return new Map(processInfo.map((p) => {
    const threads = threadTimes(p.id);
    const cpu = threads ? Object.values(threads).reduce((sum, t) => sum + t, 0) : p.cpuTime;
    return [p.id, { type: p.type, cpu, threads }];
  }));
}

// The share of a core the renderer processes (also by kind of thread), the GPU process and
// the whole browser take over `seconds`. Only processes there from start to end count: a
// renderer of a page closed before still winds down for a moment, and it is not the page
// measured.
async function shareOfCore(session) {
  const before = await processTimes(session);
  const start = Date.now();
  await settle(seconds * 1000);
  const after = await processTimes(session);
  const wall = (Date.now() - start) / 1000;
  const share = (cpu) => (100 * cpu) / wall;
  let renderer = 0;
  let gpu = 0;
  let browser = 0;
  const threads = Object.fromEntries(THREADS.map((kind) => [kind, 0]));
  for (const [id, now] of after) {
    const then = before.get(id);
    if (!then) continue;
    const spent = now.cpu - then.cpu;
    browser += spent;
    if (now.type === "GPU") gpu += spent;
    if (now.type !== "renderer") continue;
    renderer += spent;
    if (now.threads && then.threads) {
      for (const kind of THREADS) threads[kind] += now.threads[kind] - then.threads[kind];
    }
  }
  for (const kind of THREADS) threads[kind] = share(threads[kind]);
  return { renderer: share(renderer), gpu: share(gpu), browser: share(browser), threads };
}

const threadLine = (share) => THREADS.map((kind) => `${kind} ${share.threads[kind].toFixed(2)} %`).join(", ");

// Wraps the page's animation frames and timers so that the time of each callback is kept.
function timeCallbacks() {
  window.benchFrames = [];
  window.benchTimers = [];
  const timed = (callback, kept) => (...args) => {
    const start = performance.now();
    try {
      callback(...args);
    } finally {
      kept().push(performance.now() - start);
    }
  };
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request(timed(callback, () => window.benchFrames));
  const timeout = window.setTimeout.bind(window);
  window.setTimeout = (callback, delay, ...args) =>
    timeout(typeof callback === "function" ? timed(callback, () => window.benchTimers) : callback, delay, ...args);
}

// The game on a screen nobody touches: the main screen after the runner has come to rest.
async function openStillGame(browser) {
  const player = await browser.newPlayer();
  const page = await openPage(player);
  await page.beforeLoad(timeCallbacks);
  await openGame(page, browser.url);
  await startPlaying(page);
  // What the first visit does in the background is over before a screen is left alone: the
  // offline copy of the site is made (the service worker is active).
  await page.page.waitForFunction(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return registration && registration.active && registration.active.state === "activated";
  }, { timeout: 30000, polling: 100 });
  await settle(settleSeconds * 1000);
  return { page, player };
}

// From the main screen to the pause panel over it, left alone once its fade is over.
async function pause(page) {
  await tap(page, "UICanvas/Panel-Main/BG/Button-Pause");
  await waitForState(page, (state) => state.paused === true);
  await settle(settleSeconds * 1000);
}

// The game's canvas as it shows now, as a PNG data URL.
async function canvasPicture(page) {
  return page.evaluate(() => document.getElementById("game").toDataURL("image/png"));
}

// The music the game plays on a screen: its looping channel's file (as the data package names
// it) and volume, from the page's sound report.
async function musicOf(page) {
  const report = await page.evaluate(() => window.tapdash.sound());
  const music = report && report.channels.find((channel) => channel.loop && channel.sounding);
  return music ? { file: path.basename(music.file), volume: music.gain } : null;
}

// The sounds as the site's build made them, beside the site.
const soundsDir = path.join(path.dirname(process.env.TAPDASH_SITE), "src/platform/web/sounds");

function makeBarePage(picture, width, height, music) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "tapdash-still-bare-"));
  fs.writeFileSync(path.join(dir, "picture.png"), Buffer.from(picture.split(",")[1], "base64"));
  if (music) fs.copyFileSync(path.join(soundsDir, music.file), path.join(dir, "music.mp3"));
  fs.writeFileSync(path.join(dir, "index.html"), `<!doctype html>
<html lang="zh-CN"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<style>html, body { margin: 0; background: #000; } canvas { display: block; width: 100vw; }</style>
</head><body><canvas id="screen" width="${width}" height="${height}"></canvas><script>
const image = new Image();
image.onload = () => {
  document.getElementById("screen").getContext("2d").drawImage(image, 0, 0);
  window.bareShown = true;
};
image.src = "picture.png";
// The music starts at the first touch, as browsers want it.
window.bareSounding = ${music ? "false" : "true"};
addEventListener("pointerup", async () => {
  if (window.bareSounding) return;
  const context = new AudioContext();
  const bytes = await (await fetch("music.mp3")).arrayBuffer();
  const source = context.createBufferSource();
  source.buffer = await context.decodeAudioData(bytes);
  source.loop = true;
  const gain = context.createGain();
  gain.gain.value = ${music ? music.volume : 0};
  source.connect(gain).connect(context.destination);
  source.start();
  await context.resume();
  window.bareSounding = context.state === "running";
}, { once: true });
</script></body></html>
`);
  return dir;
}

async function measureBlank(browser, session) {
  const player = await browser.newPlayer();
  const page = await openPage(player);
  await page.page.goto("about:blank");
  await settle(settleSeconds * 1000);
  const share = await shareOfCore(session);
  await player.close();
  return share;
}

async function measureBare(browser, session, url) {
  const player = await browser.newPlayer();
  const page = await openPage(player);
  await page.page.goto(url);
  await page.page.waitForFunction(() => window.bareShown, { timeout: 20000 });
  await page.tap(10, 10);
  await page.page.waitForFunction(() => window.bareSounding, { timeout: 20000 });
  await settle(settleSeconds * 1000);
  const share = await shareOfCore(session);
  await player.close();
  return share;
}

async function measureScreen(session, page) {
  await page.evaluate(() => { window.benchFrames = []; window.benchTimers = []; });
  const frameBefore = (await gameState(page)).frame;
  const share = await shareOfCore(session);
  const { frames, timers } = await page.evaluate(() => ({ frames: window.benchFrames, timers: window.benchTimers }));
  const steps = (await gameState(page)).frame - frameBefore;
  const mean = (times) => (times.length ? times.reduce((sum, ms) => sum + ms, 0) / times.length : null);
  return { ...share, callback: mean(frames), calls: frames.length, perSecond: frames.length / seconds,
           timerCallback: mean(timers), timers: timers.length, timersPerSecond: timers.length / seconds, steps };
}

// One visit of the game: its main screen, then its pause panel.
async function measureGame(browser, session) {
  const { page, player } = await openStillGame(browser);
  const main = await measureScreen(session, page);
  await pause(page);
  const paused = await measureScreen(session, page);
  await player.close();
  return { "main screen": main, "pause panel": paused };
}

// The still pictures the bare pages show, one per screen, taken from the game once.
async function barePages(browser) {
  const servers = {};
  const { page, player } = await openStillGame(browser);
  for (const screen of ["main screen", "pause panel"]) {
    if (screen === "pause panel") await pause(page);
    const size = await page.evaluate(() => {
      const canvas = document.getElementById("game");
      return { width: canvas.width, height: canvas.height };
    });
    const dir = makeBarePage(await canvasPicture(page), size.width, size.height, await musicOf(page));
    servers[screen] = await startServer(dir);
  }
  await player.close();
  return servers;
}

async function main() {
  console.log(`machine load (1, 5, 15 min) before: ${load()}; ${os.cpus().length} cores`);
  const rows = { "main screen": [], "pause panel": [] };
  for (let run = 0; run < runs; ++run) {
    const browser = await startBrowser();
    const servers = await barePages(browser);
    try {
      const cdp = await browserSession(browser);
      for (let i = 0; i < pairs; ++i) {
        // One visit of the game covers both screens, and one blank page both rows.
        const order = (i + run) % 2 === 0 ? ["game", "bare", "blank"] : ["blank", "bare", "game"];
        const game = {}, bare = {};
        let blank = null;
        for (const side of order) {
          if (side === "game") Object.assign(game, await measureGame(browser, cdp));
          if (side === "bare") {
            for (const screen of Object.keys(rows)) bare[screen] = await measureBare(browser, cdp, servers[screen].url);
          }
          if (side === "blank") blank = await measureBlank(browser, cdp);
        }
        for (const screen of Object.keys(rows)) {
          const pair = { game: game[screen], bare: bare[screen], blank };
          rows[screen].push(pair);
          console.log(`  run ${run + 1} pair ${i + 1} ${screen.padEnd(11)}: renderer ` +
                      `game ${pair.game.renderer.toFixed(2)} %, bare ${pair.bare.renderer.toFixed(2)} %, ` +
                      `blank ${pair.blank.renderer.toFixed(2)} %; whole browser game ${pair.game.browser.toFixed(2)} %, ` +
                      `bare ${pair.bare.browser.toFixed(2)} %, blank ${pair.blank.browser.toFixed(2)} %; ` +
                      `${pair.game.calls} animation frames, callback ${ms(pair.game.callback)}; ` +
                      `${pair.game.timers} timers, callback ${ms(pair.game.timerCallback)} ` +
                      `(${pair.game.steps} steps); renderer's threads game ${threadLine(pair.game)}, ` +
                      `bare ${threadLine(pair.bare)}`);
        }
      }
    } finally {
      await browser.close();
      await Promise.all(Object.values(servers).map((server) => server.close()));
    }
  }
  console.log(`machine load after: ${load()}`);
  const table = ["| screen | renderer: game | bare page | blank page | whole browser: game | bare page | blank page | the game's animation frames | their callback | the page's timers | their callback |",
                 "|---|---|---|---|---|---|---|---|---|---|---|"];
  for (const [screen, measured] of Object.entries(rows)) {
    const m = (pick) => median(measured.map(pick));
    const row = `| ${screen} | ${m((p) => p.game.renderer).toFixed(2)} % | ${m((p) => p.bare.renderer).toFixed(2)} % | ` +
      `${m((p) => p.blank.renderer).toFixed(2)} % | ${m((p) => p.game.browser).toFixed(2)} % | ` +
      `${m((p) => p.bare.browser).toFixed(2)} % | ${m((p) => p.blank.browser).toFixed(2)} % | ` +
      `${m((p) => p.game.perSecond).toFixed(1)} a second | ${ms(m((p) => p.game.callback))} | ` +
      `${m((p) => p.game.timersPerSecond).toFixed(1)} a second | ${ms(m((p) => p.game.timerCallback))} |`;
    table.push(row);
  }
  // Where the renderer's time goes, thread by thread, and the GPU process's beside it (each a
  // median of its own, so a row's parts need not add up to its whole exactly).
  const heading = { main: "main thread", compositor: "compositor", "thread pool": "thread pool",
                    audio: "Web Audio", other: "the rest" };
  const threadTable = [`| screen | page | ${THREADS.map((kind) => heading[kind]).join(" | ")} | GPU process |`,
                       `|---|---|${THREADS.map(() => "---|").join("")}---|`];
  for (const [screen, measured] of Object.entries(rows)) {
    for (const side of ["game", "bare"]) {
      const m = (pick) => `${median(measured.map(pick)).toFixed(2)} %`;
      threadTable.push(`| ${screen} | ${side === "game" ? "game" : "bare page"} | ` +
        `${THREADS.map((kind) => m((p) => p[side].threads[kind])).join(" | ")} | ${m((p) => p[side].gpu)} |`);
    }
  }
  console.log(table.join("\n"));
  console.log(threadTable.join("\n"));
  if (writeDocs) {
    const stamp = new Date().toISOString().slice(0, 16).replace("T", " ");
    fs.writeFileSync(path.join(root, "docs/bench/web-still-screen.md"),
      `# What a still screen costs the browser\n\nWritten by \`bench/web-still-screen.mjs\` on ${stamp} UTC: ` +
      `the share of one core Chromium's renderer process (and the whole browser) takes while the game is ` +
      `left alone on a screen, beside a bare page that shows the same picture once and plays the same ` +
      `music, and a blank page; and how many animation frames a second the game asks for there, and the ` +
      `mean time of their callbacks, and the same for the page's timers, from which a still screen's changes are drawn (– when there are none).\n\n${table.join("\n")}\n\n` +
      `The renderer's share by thread (the page's main thread; the compositor's; the thread pool's, where ` +
      `V8 compiles in the background and pictures are decoded; the one that runs the page's Web Audio; the others), and the GPU process's, ` +
      `which composites the browser's picture, from the kernel's accounting of each thread:\n\n` +
      `${threadTable.join("\n")}\n\nMedians of ${runs} runs × ${pairs} repetitions, ` +
      `${seconds} s each after ${settleSeconds} s on the screen, headless Chromium with a phone's screen; machine load ${load()} on ` +
      `${os.cpus().length} cores.\n`);
  }
}

// A DevTools session on the browser itself, for its processes' CPU times.
async function browserSession(browser) {
  const player = await browser.newPlayer();
  const page = await openPage(player);
  const session = await page.page.browser().target().createCDPSession();
  await player.close();
  return session;
}

await main();
