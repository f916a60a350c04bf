// What every browser test needs: the site served on a free 127.0.0.1 port, Debian's chromium
// driven by puppeteer-core with a phone's screen and touch, and the game's page opened and
// waited for, with every page error and console line kept for the test to look at.
//
// The environment names where things are (CTest sets them): TAPDASH_SITE (build/web/site),
// TAPDASH_NODE_MODULES (where install-packages put puppeteer-core), TAPDASH_CHROMIUM,
// TAPDASH_WEB_SIM (the WebAssembly tapdash-sim, for reference answers).
import { createRequire } from "node:module";
import path from "node:path";

import { startServer } from "../../src/platform/web/tools/serve.mjs";

const require = createRequire(path.join(process.env.TAPDASH_NODE_MODULES || ".", "x.js"));
const puppeteer = require("puppeteer-core");

export const SITE = process.env.TAPDASH_SITE;
export const CHROMIUM = process.env.TAPDASH_CHROMIUM || "/usr/bin/chromium";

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

// One browser and one site server for a file of tests; each test opens its own browser
// context (its own storage, service workers and caches), as a new player would.
export async function startBrowser() {
  if (!SITE) throw new Error("TAPDASH_SITE is not set: run the browser tests through ctest");
  const server = await startServer(SITE);
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    // The tests run as root on CI, where chromium's sandbox cannot start. Sound waits for the
    // player's first gesture, as on a phone.
    args: ["--no-sandbox", "--disable-dev-shm-usage", "--no-first-run", "--no-default-browser-check",
           "--autoplay-policy=document-user-activation-required"],
  });
  return {
    server,
    browser,
    url: server.url,
    async newPlayer() {
      return browser.createBrowserContext();
    },
    async close() {
      await browser.close();
      await server.close();
    },
  };
}

// Opens a page with a phone's screen and collects what it says.
export async function openPage(context) {
  const page = await context.newPage();
  await page.emulate({ viewport: PHONE, userAgent: await mobileUserAgent(page) });
  const record = { errors: [], console: [] };
  page.on("pageerror", (error) => record.errors.push(String(error && error.message || error)));
  page.on("console", (message) => record.console.push({ type: message.type(), text: message.text() }));
  page.record = record;
  return page;
}

async function mobileUserAgent(page) {
  const agent = await page.browser().userAgent();
  return agent.replace("HeadlessChrome", "Chrome") + " Mobile";
}

// Goes to the game and waits for its first frame.
export async function openGame(page, url, { timeout = 20000 } = {}) {
  await page.goto(url, { waitUntil: "load" });
  await page.waitForFunction(() => window.tapdash && (window.tapdash.ready || window.tapdash.failed),
                             { timeout });
  const failed = await page.evaluate(() => window.tapdash.failed);
  if (failed) throw new Error("the game did not start: " + JSON.stringify(page.record));
  return page;
}

export async function gameState(page) {
  return page.evaluate(() => window.tapdash.state());
}

// Hides the page as a phone does when the player switches away: another tab comes to the
// front. Resolves once the page says it is hidden.
export async function hidePage(page) {
  const other = await page.browserContext().newPage();
  await other.bringToFront();
  await page.waitForFunction(() => document.visibilityState === "hidden");
  return {
    async show() {
      await page.bringToFront();
      await page.waitForFunction(() => document.visibilityState === "visible");
      await other.close();
    },
  };
}

// A page of the site that is not the game (so nothing saves over what a test puts in
// storage), on the game's origin.
export async function openOrigin(page, url) {
  await page.goto(url + "manifest.webmanifest");
  return page;
}

// The console lines that mention WORDS.
export function consoleLines(page, words) {
  return page.record.console.filter((line) => line.text.includes(words));
}

// Where the game shows a target (an object's path, or "ad:close"), in the page's CSS pixels.
export async function rectOf(frame, target) {
  return frame.evaluate((t) => window.tapdash.rect(t), target);
}

// A finger's tap at the middle of where the game draws the target, as a player's would land.
export async function tap(page, target) {
  const rect = await rectOf(page, target);
  await page.touchscreen.tap(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

// Waits until the game's state passes the test (a function of the state, run in the page).
export async function waitForState(frame, test, { timeout = 20000 } = {}) {
  await frame.waitForFunction(`(${test})(window.tapdash.state())`, { timeout, polling: 50 });
}

// From the start screen to the main screen, by touch.
export async function startPlaying(page) {
  await tap(page, "UICanvas/Panel-Start/BG/Button-StartGame");
  await waitForState(page, (state) => state.sceneType === "MAIN");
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
  const session = await page.createCDPSession();
  await session.send("Network.enable");
  await session.send("Network.emulateNetworkConditions", {
    offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8,
  });
  await session.send("Emulation.setCPUThrottlingRate", { rate: 4 });
  return session;
}
