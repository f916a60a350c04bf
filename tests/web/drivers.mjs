// The three engines behind one kind of page. Chromium and Firefox go through puppeteer-core
// (DevTools protocol, WebDriver BiDi); WebKit through W3C WebDriver and our small client. What
// a test does with a page (evaluate, wait, tap, press, hide, ...) is the same on all three;
// where an engine cannot do something (touch on WebKitGTK, a phone's pixel ratio outside
// Chromium's and Firefox's emulation) the engine says so and the test asks.
import { spawn } from "node:child_process";
import fs from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";

import { startDriver, WebDriverSession } from "./webdriver.mjs";

// What each engine's driver can do: how many fingers touch at once (WebKitGTK has no touch:
// a tap is the mouse's; Firefox's driver loses every finger but the first on a phone-sized
// viewport), whether it can pretend to be a phone's screen (its size and pixel ratio), and
// whether it can slow the page to a phone's CPU and network (Chromium's DevTools protocol).
export const ABILITIES = {
  chromium: { fingers: 10, devices: true, slows: true },
  firefox: { fingers: 1, devices: true, slows: false },
  webkit: { fingers: 0, devices: false, slows: false },
};

const PATIENCE = 3;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A function (with its arguments) or an expression, as text that evaluates to the JSON of its
// value once any promise it gives has settled. Every driver runs the same text, so what comes
// back is plain data on every engine.
function expression(fn, args) {
  const call = typeof fn === "function" ? `(${fn}).apply(null, ${JSON.stringify(args)})` : `(${fn})`;
  return `(async () => { const value = await ${call}; return JSON.stringify(value === undefined ? {} : { value }); })()`;
}

// What the pages of every engine share: everything is built on run(text), which evaluates an
// expression() in the page and answers its JSON.
class GamePage {
  async evaluate(fn, ...args) {
    return JSON.parse(await this.run(expression(fn, args))).value;
  }

  // Waits until FN (or an expression) is true in the page; errors on the way (the page going
  // away under a navigation) are tried again until the time is up. A test's times are for a
  // machine at rest; a loaded one (CI running everything at once; WebKit drawing in software
  // under Xvfb) is given PATIENCE times as long. A wait ends as soon as it is met.
  async waitForFunction(fn, { timeout = 20000, polling = 50 } = {}, ...args) {
    timeout *= PATIENCE;
    const end = Date.now() + timeout;
    let last = null;
    for (;;) {
      try {
        const value = await this.evaluate(fn, ...args);
        if (value) return value;
        last = null;
      } catch (error) {
        last = error;
      }
      if (Date.now() > end) {
        throw new Error(`waited ${timeout} ms for ${String(fn).slice(0, 200)}` + (last ? `: ${last.message}` : ""));
      }
      await sleep(polling);
    }
  }

  // Replaces the document with HTML, on the page's origin.
  async setContent(html) {
    await this.evaluate((text) => { document.open(); document.write(text); document.close(); }, html);
  }

  // Taps the middle of the element SELECTOR.
  async tapElement(selector) {
    const box = await this.boxOf(selector);
    await this.tap(box.x + box.width / 2, box.y + box.height / 2);
  }

  // The player asks for less motion (prefers-reduced-motion), from the next page loaded on.
  // Drivers that cannot say so to the browser answer the page's question in its place.
  async reduceMotion() {
    await this.beforeLoad(() => {
      const ask = window.matchMedia.bind(window);
      window.matchMedia = (query) => /prefers-reduced-motion:\s*reduce/.test(query)
        ? { matches: true, media: query, onchange: null, addEventListener() {}, removeEventListener() {},
            addListener() {}, removeListener() {} }
        : ask(query);
    });
  }

  // Where the element SELECTOR lies in the page, in CSS pixels.
  boxOf(selector) {
    return this.evaluate((s) => {
      const rect = document.querySelector(s).getBoundingClientRect();
      return { x: rect.x, y: rect.y, width: rect.width, height: rect.height };
    }, selector);
  }
}

// ---- Chromium and Firefox, through puppeteer-core ------------------------------------------

function puppeteerModule() {
  const require = createRequire(path.join(process.env.TAPDASH_NODE_MODULES || ".", "x.js"));
  return require("puppeteer-core");
}

// The tests run as root on CI, where Chromium's own sandbox cannot start.
const asRoot = typeof process.getuid === "function" && process.getuid() === 0;

async function launchPuppeteer(name) {
  const puppeteer = puppeteerModule();
  const browser = name === "firefox"
    ? await puppeteer.launch({
      browser: "firefox",
      executablePath: process.env.TAPDASH_FIREFOX || "/usr/bin/firefox-esr",
      headless: true,
      extraPrefsFirefox: {
        // A machine without a sound device (CI) still runs Web Audio, as a phone does.
        "media.cubeb.force_mock_context": true,
        // Sound waits for the player's first gesture, as on a phone.
        "media.autoplay.default": 1,
        "media.autoplay.block-webaudio": true,
      },
    })
    : await puppeteer.launch({
      executablePath: process.env.TAPDASH_CHROMIUM || "/usr/bin/chromium",
      headless: true,
      // Sound waits for the player's first gesture, as on a phone.
      args: [...(asRoot ? ["--no-sandbox"] : []), "--disable-dev-shm-usage", "--no-first-run",
             "--no-default-browser-check", "--autoplay-policy=document-user-activation-required"],
    });
  const contexts = [];
  return {
    inject: null,
    async newPlayer() {
      const context = await browser.createBrowserContext();
      contexts.push(context);
      return {
        async newPage() { return new PuppeteerPage(name, await context.newPage()); },
        close: () => context.close(),
      };
    },
    async close() {
      await browser.close();
    },
    browser,
  };
}

// How the browser's own warnings that Firefox reports as page errors begin.
const FIREFOX_WARNINGS = ["downloadable font:", "Cross-Origin Request Blocked:"];

class PuppeteerPage extends GamePage {
  constructor(engine, page, frame = null) {
    super();
    this.engine = engine;
    this.page = page;
    this.frameOf = frame;
    this.said = { errors: [], console: [] };
    if (!frame) {
      page.on("pageerror", (error) => {
        const text = String(error && error.message || error);
        // Firefox tells a font it could not download, and a request that CORS refused, as an
        // error of the page's; they are the browser's own warnings (the page hears of them as
        // a failed fetch and goes on), not uncaught exceptions.
        if (engine === "firefox" && FIREFOX_WARNINGS.some((start) => text.startsWith(start))) {
          this.said.console.push({ type: "warning", text });
        } else {
          this.said.errors.push(text);
        }
      });
      page.on("console", (message) => this.said.console.push({ type: message.type(), text: message.text() }));
    }
  }

  get target() { return this.frameOf || this.page.mainFrame(); }

  async run(text) {
    if (this.engine === "firefox") {
      // puppeteer marks every evaluation in Firefox as the player's gesture, which would let
      // the page sound before anyone touched it; this evaluation is not one.
      const answer = await this.target.browsingContext.defaultRealm.evaluate(text, true, { userActivation: false });
      if (answer.type === "exception") throw new Error(answer.exceptionDetails.text);
      return answer.result.value;
    }
    return this.target.evaluate(text);
  }

  async record() { return structuredClone(this.said); }

  async goto(url, { waitUntil = "load" } = {}) { await this.page.goto(url, { waitUntil }); }
  async reload() { await this.page.reload({ waitUntil: "load" }); }

  async setViewport(size) {
    await this.page.setViewport({ isMobile: true, hasTouch: true, ...size });
    if (this.engine === "chromium") {
      const agent = await this.page.browser().userAgent();
      await this.page.setUserAgent(agent.replace("HeadlessChrome", "Chrome") + " Mobile");
    }
  }

  async beforeLoad(fn) { await this.page.evaluateOnNewDocument(fn); }

  async reduceMotion() {
    if (this.engine !== "chromium") return super.reduceMotion();
    await this.page.emulateMediaFeatures([{ name: "prefers-reduced-motion", value: "reduce" }]);
  }

  async tap(x, y) { await this.page.touchscreen.tap(x, y); }

  // Fingers down together at POINTS, then all lifted.
  async tapTogether(points) {
    if (this.engine === "chromium") {
      const session = await this.page.createCDPSession();
      await session.send("Input.dispatchTouchEvent", {
        type: "touchStart", touchPoints: points.map(([x, y], id) => ({ x, y, id: id + 1 })),
      });
      await session.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
      await session.detach();
      return;
    }
    await this.target.browsingContext.performActions(points.map(([x, y], id) => ({
      type: "pointer", id: `finger${id}`, parameters: { pointerType: "touch" },
      actions: [{ type: "pointerMove", x: Math.round(x), y: Math.round(y) }, { type: "pointerDown", button: 0 },
                { type: "pointerUp", button: 0 }],
    })));
  }

  async swipe([x0, y0], [x1, y1]) {
    await this.page.touchscreen.touchStart(x0, y0);
    await this.page.touchscreen.touchMove(x1, y1);
    await this.page.touchscreen.touchEnd();
  }

  async click(x, y) { await this.page.mouse.click(x, y); }
  // Firefox's driver knows the space bar only by its character.
  key(key) { return this.engine === "firefox" && key === "Space" ? " " : key; }
  // A key pressed and let go; with shift, while Shift is held.
  async press(key, { shift = false } = {}) {
    if (shift) await this.page.keyboard.down("Shift");
    await this.page.keyboard.press(this.key(key));
    if (shift) await this.page.keyboard.up("Shift");
  }
  async screenshot(file) { await this.page.screenshot({ path: file }); }

  async hide() {
    const other = await this.page.browserContext().newPage();
    await other.bringToFront();
    await this.waitForFunction(() => document.visibilityState === "hidden");
    return {
      show: async () => {
        await this.page.bringToFront();
        await this.waitForFunction(() => document.visibilityState === "visible");
        await other.close();
      },
    };
  }

  // The page inside the iframe SELECTOR.
  async frame(selector) {
    const handle = await this.page.waitForSelector(selector);
    const frame = new PuppeteerPage(this.engine, this.page, await handle.contentFrame());
    frame.said = this.said;
    return frame;
  }
}

// ---- WebKit, through W3C WebDriver -----------------------------------------------------------

// Xvfb on a display of its own (it picks a free one and tells it on a pipe), for MiniBrowser.
async function startXvfb() {
  const child = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                      { stdio: ["ignore", "ignore", "ignore", "pipe"] });
  const display = await new Promise((resolve, reject) => {
    let text = "";
    child.stdio[3].on("data", (chunk) => {
      text += chunk;
      if (text.includes("\n")) resolve(`:${text.trim()}`);
    });
    child.once("exit", (code) => reject(new Error(`Xvfb ended (${code}) before it had a display`)));
  });
  return {
    display,
    stop() {
      child.kill();
      return new Promise((resolve) => child.exitCode !== null ? resolve() : child.once("exit", resolve));
    },
  };
}

// What the game's pages say, kept where the tests can read it back: WebDriver has no events,
// so the site's server puts this at the top of every page. The lines live in the tab's
// sessionStorage, so a navigation or reload keeps them.
const RECORDER = `(function () {
  var key = "tapdash.test.record";
  var mine = { errors: [], console: [] };
  // Storage's own methods, taken before a test's scripts can wrap them to count the page's.
  var getItem = Storage.prototype.getItem;
  var setItem = Storage.prototype.setItem;
  function load() { try { return JSON.parse(getItem.call(sessionStorage, key)) || mine; } catch (e) { return mine; } }
  function keep(record) { mine = record; try { setItem.call(sessionStorage, key, JSON.stringify(record)); } catch (e) {} }
  window.__tapdashRecord = function () { return load(); };
  ["log", "info", "warn", "error", "debug"].forEach(function (type) {
    var original = console[type];
    console[type] = function () {
      var record = load();
      record.console.push({ type: type === "warn" ? "warning" : type,
                            text: Array.prototype.map.call(arguments, String).join(" ") });
      keep(record);
      return original.apply(console, arguments);
    };
  });
  window.addEventListener("error", function (event) {
    var record = load();
    record.errors.push(String(event.error && event.error.message || event.message));
    keep(record);
  });
  window.addEventListener("unhandledrejection", function (event) {
    var record = load();
    record.errors.push(String(event.reason && event.reason.message || event.reason));
    keep(record);
  });
})();`;

// The keys the tests press, by puppeteer's names, as WebDriver codes them.
const WEBDRIVER_KEYS = {
  Space: " ", Enter: "\uE007", Escape: "\uE00C", Tab: "\uE004", Shift: "\uE008",
  ArrowLeft: "\uE012", ArrowUp: "\uE013", ArrowRight: "\uE014", ArrowDown: "\uE015",
};

async function launchWebKit() {
  const xvfb = await startXvfb();
  const env = { ...process.env, DISPLAY: xvfb.display };
  const program = process.env.TAPDASH_WEBKIT_DRIVER || "WebKitWebDriver";
  let driver = await startDriver(program, env);
  const minibrowser = process.env.TAPDASH_MINIBROWSER ||
    "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";
  const capabilities = {
    browserName: "MiniBrowser",
    "webkitgtk:browserOptions": { binary: minibrowser, args: ["--automation"] },
  };
  // Now and then, on a loaded machine, a MiniBrowser never reports back to its driver and the
  // new session waits for ever. Such a driver is stopped with its browser and a fresh one asked
  // again; a real fault (no browser at all) still fails, with what each try said.
  async function openSession() {
    const failures = [];
    for (let attempt = 1; ; ++attempt) {
      try {
        return await WebDriverSession.open(driver.url, capabilities);
      } catch (error) {
        failures.push(`${error.message} ${driver.said().trim()}`.trim());
        if (attempt === 3) throw new Error(`no WebKit session after ${attempt} tries:\n${failures.join("\n")}`);
        console.error(`# WebKit session not opened (${error.message}); starting a fresh driver`);
        await driver.stop();
        driver = await startDriver(program, env);
      }
    }
  }
  const sessions = [];
  const preludes = [];
  return {
    // Scripts for the top of every page the site's servers send: the recorder, and whatever
    // the running test wants to run before the page's own scripts.
    inject: () => [RECORDER, ...preludes].join("\n"),
    // WebKitWebDriver drives one session at a time: a new player's ends the one before.
    async newPlayer() {
      preludes.length = 0;
      await Promise.all(sessions.splice(0).map((session) => session.close()));
      const session = await openSession();
      sessions.push(session);
      return {
        newPage: async () => new WebDriverPage(session, preludes),
        close: () => session.close(),
      };
    },
    async close() {
      await Promise.all(sessions.map((session) => session.close()));
      await driver.stop();
      await xvfb.stop();
    },
  };
}

class WebDriverPage extends GamePage {
  constructor(session, preludes, frameSelector = null) {
    super();
    this.session = session;
    this.preludes = preludes;
    this.frameSelector = frameSelector;
  }

  // WORK's answer, done with the session in this page's frame (if it is one).
  async inFrame(work) {
    if (!this.frameSelector) return work();
    await this.session.enterFrame(await this.session.findElement(this.frameSelector));
    try {
      return await work();
    } finally {
      await this.session.leaveFrame();
    }
  }

  run(text) { return this.inFrame(() => this.session.execute(`return ${text};`)); }

  async record() {
    const top = this.frameSelector ? new WebDriverPage(this.session, this.preludes) : this;
    return (await top.evaluate(() => window.__tapdashRecord && window.__tapdashRecord())) ||
      { errors: [], console: [] };
  }

  async goto(url) { await this.session.navigate(url); }
  async reload() { await this.session.refresh(); }

  // The window made as large as SIZE's viewport, as near as the window allows (the pixel
  // ratio is the screen's).
  async setViewport({ width, height }) {
    const inner = await this.evaluate(() => [window.innerWidth, window.innerHeight]);
    const outer = await this.session.windowRect();
    await this.session.setWindowRect({ width: width + outer.width - inner[0], height: height + outer.height - inner[1] });
    // The page hears of its new size a little later: wait until it has settled.
    let seen = inner;
    for (let polls = 0, still = 0; polls < 40 && still < 3; ++polls) {
      await sleep(50);
      const now = await this.evaluate(() => [window.innerWidth, window.innerHeight]);
      const changed = now[0] !== inner[0] || now[1] !== inner[1] || (now[0] === width && now[1] === height);
      still = changed && now[0] === seen[0] && now[1] === seen[1] ? still + 1 : 0;
      seen = now;
    }
  }

  async beforeLoad(fn) { this.preludes.push(`(${fn})();`); }

  // WebKitGTK has no touch points: a tap is the mouse's press and release where the finger
  // would land.
  async tap(x, y) { await this.click(x, y); }

  async click(x, y) {
    await this.session.actions([{
      type: "pointer", id: "mouse", parameters: { pointerType: "mouse" },
      actions: [{ type: "pointerMove", x: Math.round(x), y: Math.round(y), origin: "viewport" },
                { type: "pointerDown", button: 0 }, { type: "pointerUp", button: 0 }],
    }]);
  }

  async swipe([x0, y0], [x1, y1]) {
    await this.session.actions([{
      type: "pointer", id: "mouse", parameters: { pointerType: "mouse" },
      actions: [{ type: "pointerMove", x: Math.round(x0), y: Math.round(y0), origin: "viewport" },
                { type: "pointerDown", button: 0 },
                { type: "pointerMove", x: Math.round(x1), y: Math.round(y1), origin: "viewport", duration: 100 },
                { type: "pointerUp", button: 0 }],
    }]);
  }

  // Keys go to the document of the session's current frame, not to where the focus is: a
  // frame's page presses them from inside it. Shift is held within the same actions: WebKit
  // lets go of every key between two of them.
  async press(key, { shift = false } = {}) {
    const value = WEBDRIVER_KEYS[key] || key;
    const steps = [{ type: "keyDown", value }, { type: "keyUp", value }];
    if (shift) steps.unshift({ type: "keyDown", value: WEBDRIVER_KEYS.Shift });
    if (shift) steps.push({ type: "keyUp", value: WEBDRIVER_KEYS.Shift });
    await this.inFrame(() => this.session.actions([{ type: "key", id: "keyboard", actions: steps }]));
  }

  async screenshot(file) {
    fs.writeFileSync(file, Buffer.from(await this.session.screenshot(), "base64"));
  }

  // A minimised window is a hidden page; set to its size again, it is shown.
  async hide() {
    const rect = await this.session.windowRect();
    await this.session.minimize();
    await this.waitForFunction(() => document.visibilityState === "hidden");
    return {
      show: async () => {
        await this.session.setWindowRect({ width: rect.width, height: rect.height });
        await this.waitForFunction(() => document.visibilityState === "visible");
      },
    };
  }

  async frame(selector) {
    await this.waitForFunction((s) => document.querySelector(s) !== null, {}, selector);
    return new WebDriverPage(this.session, this.preludes, selector);
  }
}

export function launchEngine(name) {
  if (name === "chromium" || name === "firefox") return launchPuppeteer(name);
  if (name === "webkit") return launchWebKit();
  throw new Error(`no such engine: ${name} (chromium, firefox or webkit)`);
}
