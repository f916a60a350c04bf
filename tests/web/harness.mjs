// What every browser test needs: the site served on a free 127.0.0.1 port, a browser engine
// with a phone's screen, and the game's page opened and waited for, with every page error and
// console line kept for the test to look at.
//
// The engine is TAPDASH_ENGINE: "chromium" and "firefox" are driven by puppeteer-core (Chrome's
// DevTools protocol and WebDriver BiDi), "webkit" by W3C WebDriver (WebKitGTK's MiniBrowser, the
// engine of every browser on an iPhone). A test sees one kind of page whichever drives it: the
// differences between the drivers stay in this file and in drivers.mjs.
//
// The environment names where things are (CTest sets them): TAPDASH_SITE (build/web/site),
// TAPDASH_SITE_NAMES (which file of the site became which), TAPDASH_SITE_STAGE (the site's
// files before they were named), TAPDASH_PYTHON,
// TAPDASH_NODE_MODULES (where install-packages put puppeteer-core), TAPDASH_CHROMIUM,
// TAPDASH_FIREFOX, TAPDASH_WEBKIT_DRIVER, TAPDASH_MINIBROWSER, TAPDASH_WEB_SIM (the WebAssembly
// tapdash-sim, for reference answers).
import fs from "node:fs";

import { ABILITIES, launchEngine } from "./drivers.mjs";
import { startServer } from "../../src/platform/web/tools/serve.mjs";

export const SITE = process.env.TAPDASH_SITE;
export const ENGINE = process.env.TAPDASH_ENGINE || "chromium";

// The name a file of the site has as built ("fonts/tapdash-cjk.woff2" is served under a name
// made from its content, "fonts/tapdash-cjk.0123456789.woff2").
export function siteName(file) {
  const names = JSON.parse(fs.readFileSync(process.env.TAPDASH_SITE_NAMES, "utf8"));
  if (!(file in names)) throw new Error(`${file} is not a file of the site`);
  return names[file];
}
// { fingers, devices }: how many fingers the engine can touch with, and whether it can pretend
// to be a phone's screen.
export const CAN = ABILITIES[ENGINE] || {};

// A phone held upright: 390x844 points at three device pixels a point, with touch.
export const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// Where the game keeps the progress, and the progress keys it saves.
export const PROGRESS_KEY = "tapdash.progress";
export const PROGRESS_KEYS = [
  "Coin_Dynamic", "SpeedLevel_Dynamic", "StaminaLevel_Dynamic", "RecoverLevel_Dynamic",
  "SprintLevel_Dynamic", "CurRunLevel", "CurCarNumber", "HavaCarNumber0", "HavaCarNumber1",
  "HavaCarNumber2",
];

// The progress document the game reads, for seeding localStorage.
export function progressDocument(values) {
  return JSON.stringify({ format: "tapdash-progress", version: 1, values });
}

// One browser and one site server for a file of tests; each test takes a new player (its own
// storage, service workers and caches), as a new player would.
//   site.url            the site
//   site.engine         "chromium", "firefox" or "webkit"
//   site.serve(dir, o)  another server of the site's kind, e.g. for a test that takes it away;
//                       o: startServer's options (caching, cors, inject)
export async function startBrowser() {
  if (!SITE) throw new Error("TAPDASH_SITE is not set: run the browser tests through ctest");
  const engine = await launchEngine(ENGINE);
  const servers = [];
  // A test's own scripts for the top of every page (options.inject) come after the engine's.
  const serve = async (root, options = {}) => {
    const scripts = [engine.inject, options.inject].filter(Boolean);
    const inject = scripts.length ? () => scripts.map((script) => script()).join("\n") : null;
    const server = await startServer(root, 0, { ...options, inject });
    servers.push(server);
    return server;
  };
  const server = await serve(SITE);
  return {
    server,
    url: server.url,
    engine: ENGINE,
    serve,
    newPlayer: () => engine.newPlayer(),
    async close() {
      await engine.close();
      await Promise.all(servers.map((each) => each.close()));
    },
  };
}

// Opens a page with a phone's screen (as near as the engine comes) and collects what it says.
export async function openPage(player) {
  const page = await player.newPage();
  await page.setViewport(PHONE);
  return page;
}

// Goes to the game and waits for its first frame.
export async function openGame(page, url, { timeout = 20000 } = {}) {
  await page.goto(url);
  await waitForGame(page, { timeout });
  return page;
}

// Waits for the game of the page's document to start (or fail) and says why if it failed.
export async function waitForGame(frame, { timeout = 20000 } = {}) {
  await frame.waitForFunction(() => window.tapdash && (window.tapdash.ready || window.tapdash.failed),
                              { timeout });
  const failed = await frame.evaluate(() => window.tapdash.failed);
  if (failed) throw new Error("the game did not start: " + JSON.stringify(await frame.record()));
}

export async function gameState(frame) {
  return frame.evaluate(() => window.tapdash.state());
}

// Hides the page as a phone does when the player switches away. Resolves once the page says
// it is hidden, to an object whose show() brings it back.
export async function hidePage(page) {
  return page.hide();
}

// A page of the site that is not the game (so nothing saves over what a test puts in
// storage), on the game's origin: the server's plain "not found" page, which every engine
// shows as a document.
export async function openOrigin(page, url) {
  await page.goto(url + "not-the-game");
  return page;
}

// The console lines that mention WORDS.
export async function consoleLines(page, words) {
  return (await page.record()).console.filter((line) => line.text.includes(words));
}

// The page's uncaught errors so far.
export async function pageErrors(page) {
  return (await page.record()).errors;
}

// Where the game shows a target (an object's path, or "ad:close"), in the page's CSS pixels.
export async function rectOf(frame, target) {
  return frame.evaluate((t) => window.tapdash.rect(t), target);
}

// A finger's tap at the middle of where the game draws the target, as a player's would land.
export async function tap(page, target) {
  const rect = await rectOf(page, target);
  await page.tap(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

// Waits until the game's state passes the test (a function of the state, run in the page).
export async function waitForState(frame, test, { timeout = 20000 } = {}) {
  await frame.waitForFunction(`(${test})(window.tapdash.state())`, { timeout, polling: 50 });
}

// From the start screen to the main screen, by touch. The start screen takes touches once
// its scene has loaded, which a busy machine may see a while after the first frame.
export async function startPlaying(page) {
  await waitForState(page, (state) => state.sceneType === "START");
  await tap(page, "UICanvas/Panel-Start/BG/Button-StartGame");
  await waitForState(page, (state) => state.sceneType === "MAIN");
}

// Two animation frames: what the game drew last is on the canvas.
export async function nextFrames(frame) {
  await frame.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

// A digest of the canvas's pixels where the game shows a target: it changes when what is
// drawn there changes.
export async function pixelsOf(page, target) {
  return page.evaluate((t) => {
    const canvas = document.getElementById("game");
    const box = canvas.getBoundingClientRect();
    const rect = window.tapdash.rect(t);
    const scale = canvas.width / box.width;
    const x = Math.round((rect.x - box.left) * scale);
    const y = Math.round((rect.y - box.top) * scale);
    const pixels = canvas.getContext("2d").getImageData(x, y, Math.round(rect.width * scale),
                                                        Math.round(rect.height * scale)).data;
    let digest = 0;
    for (let i = 0; i < pixels.length; ++i) digest = (digest * 31 + pixels[i]) >>> 0;
    return digest;
  }, target);
}

// Waits until a simulated advertisement is shown (its close button is on screen), or with
// `shown` false until none is.
export async function waitForAd(frame, { shown = true, timeout = 20000 } = {}) {
  await frame.waitForFunction((wanted) => {
    try {
      window.tapdash.rect("ad:close");
      return wanted;
    } catch (notShown) {
      return !wanted;
    }
  }, { timeout, polling: 50 }, shown);
}

// Slows the page down to a phone's (Chromium only, through its DevTools protocol): four times
// less CPU, 1.6 Mbit/s with a 150 ms round trip.
export async function slowPhone(page) {
  const session = await page.page.createCDPSession();
  await session.send("Network.enable");
  await session.send("Network.emulateNetworkConditions", {
    offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8,
  });
  await session.send("Emulation.setCPUThrottlingRate", { rate: 4 });
  return session;
}
