// node bench/web-still-screen.mjs [--runs N] [--pairs N] [--seconds S] [--docs]
// What a still screen costs a phone's browser. In headless Chromium with a phone's screen, the
// CPU time of the page's renderer process (and, beside it, of the whole browser) over S seconds while the game is left alone on its main screen and on its
// pause panel, beside a blank page and a bare page that shows the same still picture (the
// game's canvas as it was then, drawn once on a canvas of the same size) and does nothing
// else. Each repetition measures the three pages one after another (which comes first turns
// round), in N runs of P repetitions, with the machine's load printed. With it the game's
// animation-frame callback on the still screen: the browser calls it every display period,
// and an unchanged frame should return at once (the mean of the calls; the page's clock is
// coarse, a tenth of a millisecond).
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
const seconds = option("--seconds", 3);
const settle = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// CPU seconds so far of each of the browser's processes, from its own accounting (DevTools'
// SystemInfo domain), by process id.
async function processTimes(session) {
  const { processInfo } = await session.send("SystemInfo.getProcessInfo");
  return new Map(processInfo.map((p) => [p.id, { type: p.type, cpu: p.cpuTime }]));
}

// The share of a core the renderer processes, and the whole browser, take over `seconds`.
// Only processes there from start to end count: a renderer of a page closed before still
// winds down for a moment, and it is not the page measured.
async function shareOfCore(session) {
  const before = await processTimes(session);
  const start = Date.now();
  await settle(seconds * 1000);
  const after = await processTimes(session);
  const wall = (Date.now() - start) / 1000;
  let renderer = 0;
  let browser = 0;
  for (const [id, now] of after) {
    const then = before.get(id);
    if (!then) continue;
    const spent = now.cpu - then.cpu;
    browser += spent;
    if (now.type === "renderer") renderer += spent;
  }
  return { renderer: (100 * renderer) / wall, browser: (100 * browser) / wall };
}

// Wraps the page's animation frames so that the time of each callback is kept.
function timeCallbacks() {
  window.benchFrames = [];
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((time) => {
    const start = performance.now();
    callback(time);
    window.benchFrames.push(performance.now() - start);
  });
}

// The game on a screen nobody touches: the main screen after the runner has come to rest,
// or the pause panel over it.
async function openStillGame(browser, screen) {
  const player = await browser.newPlayer();
  const page = await openPage(player);
  await page.beforeLoad(timeCallbacks);
  await openGame(page, browser.url);
  await startPlaying(page);
  if (screen === "pause panel") {
    await tap(page, "UICanvas/Panel-Main/BG/Button-Pause");
    await waitForState(page, (state) => state.paused === true);
  }
  // The panel's fade and the pictures made ahead are over by then.
  await settle(1500);
  return { page, player };
}

// The game's canvas as it shows now, as a PNG data URL.
async function canvasPicture(page) {
  return page.evaluate(() => document.getElementById("game").toDataURL("image/png"));
}

function makeBarePage(picture, width, height) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "tapdash-still-bare-"));
  fs.writeFileSync(path.join(dir, "picture.png"), Buffer.from(picture.split(",")[1], "base64"));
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
</script></body></html>
`);
  return dir;
}

async function measureBlank(browser, session) {
  const player = await browser.newPlayer();
  const page = await openPage(player);
  await page.page.goto("about:blank");
  await settle(1000);
  const share = await shareOfCore(session);
  await player.close();
  return share;
}

async function measureBare(browser, session, url) {
  const player = await browser.newPlayer();
  const page = await openPage(player);
  await page.page.goto(url);
  await page.page.waitForFunction(() => window.bareShown, { timeout: 20000 });
  await settle(1000);
  const share = await shareOfCore(session);
  await player.close();
  return share;
}

async function measureGame(browser, session, screen) {
  const { page, player } = await openStillGame(browser, screen);
  await page.evaluate(() => { window.benchFrames = []; });
  const frameBefore = (await gameState(page)).frame;
  const share = await shareOfCore(session);
  const frames = await page.evaluate(() => window.benchFrames);
  const steps = (await gameState(page)).frame - frameBefore;
  await player.close();
  const mean = frames.reduce((sum, ms) => sum + ms, 0) / frames.length;
  return { ...share, callback: mean, calls: frames.length, steps };
}

// The still pictures the bare pages show, one per screen, taken from the game once.
async function barePages(browser) {
  const servers = {};
  for (const screen of ["main screen", "pause panel"]) {
    const { page, player } = await openStillGame(browser, screen);
    const size = await page.evaluate(() => {
      const canvas = document.getElementById("game");
      return { width: canvas.width, height: canvas.height };
    });
    const dir = makeBarePage(await canvasPicture(page), size.width, size.height);
    await player.close();
    servers[screen] = await startServer(dir);
  }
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
        for (const screen of Object.keys(rows)) {
          const order = (i + run) % 2 === 0 ? ["game", "bare", "blank"] : ["blank", "bare", "game"];
          const pair = {};
          for (const side of order) {
            if (side === "game") pair.game = await measureGame(browser, cdp, screen);
            if (side === "bare") pair.bare = await measureBare(browser, cdp, servers[screen].url);
            if (side === "blank") pair.blank = await measureBlank(browser, cdp);
          }
          rows[screen].push(pair);
          console.log(`  run ${run + 1} pair ${i + 1} ${screen.padEnd(11)}: renderer ` +
                      `game ${pair.game.renderer.toFixed(2)} %, bare ${pair.bare.renderer.toFixed(2)} %, ` +
                      `blank ${pair.blank.renderer.toFixed(2)} %; whole browser game ${pair.game.browser.toFixed(2)} %, ` +
                      `bare ${pair.bare.browser.toFixed(2)} %, blank ${pair.blank.browser.toFixed(2)} %; ` +
                      `callback ${pair.game.callback.toFixed(3)} ms ` +
                      `(${pair.game.calls} calls, ${pair.game.steps} steps)`);
        }
      }
    } finally {
      await browser.close();
      await Promise.all(Object.values(servers).map((server) => server.close()));
    }
  }
  console.log(`machine load after: ${load()}`);
  const table = ["| screen | renderer: game | bare page | blank page | whole browser: game | bare page | blank page | the game's frame callback |",
                 "|---|---|---|---|---|---|---|---|"];
  for (const [screen, measured] of Object.entries(rows)) {
    const m = (pick) => median(measured.map(pick));
    const row = `| ${screen} | ${m((p) => p.game.renderer).toFixed(2)} % | ${m((p) => p.bare.renderer).toFixed(2)} % | ` +
      `${m((p) => p.blank.renderer).toFixed(2)} % | ${m((p) => p.game.browser).toFixed(2)} % | ` +
      `${m((p) => p.bare.browser).toFixed(2)} % | ${m((p) => p.blank.browser).toFixed(2)} % | ` +
      `${m((p) => p.game.callback).toFixed(3)} ms |`;
    table.push(row);
  }
  console.log(table.join("\n"));
  if (writeDocs) {
    const stamp = new Date().toISOString().slice(0, 16).replace("T", " ");
    fs.writeFileSync(path.join(root, "docs/bench/web-still-screen.md"),
      `# What a still screen costs the browser\n\nWritten by \`bench/web-still-screen.mjs\` on ${stamp} UTC: ` +
      `the share of one core Chromium's renderer process (and the whole browser) takes while the game is ` +
      `left alone on a screen, beside a bare page that shows the same picture once and a blank page; ` +
      `and the mean time of the game's animation-frame callback there, which the browser calls every ` +
      `display period.\n\n${table.join("\n")}\n\nMedians of ${runs} runs × ${pairs} repetitions, ` +
      `${seconds} s each, headless Chromium with a phone's screen; machine load ${load()} on ` +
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
