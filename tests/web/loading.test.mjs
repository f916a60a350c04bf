// The loading screen on a slow phone, and the page held sideways. In Chromium the network and
// CPU are slowed through its DevTools protocol (a phone of four times less CPU, 1.6 Mbit/s with
// a 150 ms round trip); the other engines' drivers cannot, so there the server sends at
// 1.6 Mbit/s. Layout shifts are Chromium's to report.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";

import {
  CAN, nextFrames, openGame, openPage, pageErrors, SITE, slowPhone, startBrowser,
} from "./harness.mjs";

let site;
before(async () => { site = await startBrowser(); });
after(async () => { await site.close(); });

const SCREENSHOTS = process.env.TAPDASH_SCREENSHOTS;

// From the document's first moment: what the loading screen shows at every animation frame,
// and every layout shift.
function watchLoading() {
  window.loadingSeen = [];
  window.layoutShifts = [];
  if ((PerformanceObserver.supportedEntryTypes || []).includes("layout-shift")) {
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) window.layoutShifts.push(entry.value);
    }).observe({ type: "layout-shift", buffered: true });
  }
  const look = () => {
    const loading = document.getElementById("loading");
    const title = loading && loading.querySelector("h1");
    const fill = loading && loading.querySelector(".fill");
    // The letters the browser would have to find a font for: every text on the loading screen
    // (the title is a picture of its letters, its words in its alt, never painted).
    let typeset = "";
    if (loading) {
      const texts = document.createTreeWalker(loading, NodeFilter.SHOW_TEXT);
      while (texts.nextNode()) typeset += texts.currentNode.data.trim();
    }
    const drawing = title && title.querySelector("img");
    window.loadingSeen.push({
      at: performance.now(),
      title: drawing ? drawing.alt : title ? title.textContent : null,
      typeset,
      titleShown: !!title && title.getBoundingClientRect().height > 0,
      progress: fill ? new DOMMatrix(getComputedStyle(fill).transform).a : null,
      gameFrame: !!(window.tapdash && window.tapdash.ready),
    });
    if (!(window.tapdash && window.tapdash.drawn)) requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
}

test("a slow phone shows the title and a moving bar before the game's first frame, and nothing moves at the hand-over",
     async () => {
  const page = await openPage(await site.newPlayer());
  let url = site.url;
  if (CAN.slows) await slowPhone(page);
  else url = (await site.serve(SITE, { rate: 1.6e6 / 8 })).url;
  await page.beforeLoad(watchLoading);
  await page.goto(url, { waitUntil: "domcontentloaded" });
  await page.waitForFunction(() => {
    const fill = document.querySelector("#loading .fill");
    return fill && new DOMMatrix(getComputedStyle(fill).transform).a > 0.3;
  }, { timeout: 60000, polling: 50 });
  if (SCREENSHOTS) {
    fs.mkdirSync(SCREENSHOTS, { recursive: true });
    await page.screenshot(path.join(SCREENSHOTS, "0-loading.png"));
  }
  await page.waitForFunction(() => window.tapdash && window.tapdash.drawn, { timeout: 60000 });
  // One more frame, so the hand-over's own frame is looked at too.
  await nextFrames(page);
  const seen = await page.evaluate(() => ({
    frames: window.loadingSeen,
    shifts: window.layoutShifts,
    firstPaint: performance.getEntriesByName("first-contentful-paint")[0].startTime,
    firstFrame: performance.getEntriesByName("tapdash-first-frame")[0].startTime,
    loadingGone: document.getElementById("loading") === null,
    canvasShown: getComputedStyle(document.getElementById("game")).display === "block",
  }));

  // How soon is bench/web-page.mjs's to measure; here, what comes before what.
  // On a slow network the first animation frames may come before the body has arrived (the
  // head's black background is all there is to paint): from the first frame that has it on.
  const arrived = seen.frames.findIndex((frame) => frame.title !== null);
  assert.ok(arrived >= 0 && seen.frames[arrived].at <= seen.firstPaint, "the first paint is the loading screen");
  const before = seen.frames.slice(arrived).filter((frame) => !frame.gameFrame);
  assert.ok(before.length > 0 && seen.firstPaint < seen.firstFrame, "the loading screen is painted first");
  assert.ok(before.every((frame) => frame.title === "极速冲刺" && frame.titleShown), "the title shows all along");
  // Text there would have the browser look for a CJK font of the system's before it paints.
  assert.ok(before.every((frame) => frame.typeset === ""), `the loading screen is drawn without a font: ${[...new Set(before.map((frame) => frame.typeset))].join(" ")}`);
  const progress = before.map((frame) => frame.progress);
  const moving = new Set(progress.filter((value) => value > 0 && value < 1));
  assert.ok(moving.size >= 3, `the bar moves while the game downloads: ${[...moving].join(" ")}`);
  // The bar slides to each new length (a short transition); WebKit, taking a slide up again
  // from where it stands, may sample a hair behind its last frame: not a step back anyone sees.
  const HAIR = 0.002;
  assert.ok(progress.every((value, i) => i === 0 || value >= progress[i - 1] - HAIR),
            `the bar never goes back: ${progress.join(" ")}`);
  assert.deepEqual(seen.shifts, [], "nothing on the page moves, the hand-over included");
  assert.ok(seen.loadingGone && seen.canvasShown, "the game's canvas has the screen");
  assert.deepEqual(await pageErrors(page), []);
});

test("held sideways, a phone shows the game as large as fits and a hint to turn it", async () => {
  const page = await openPage(await site.newPlayer());
  await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
                           isLandscape: true });
  await openGame(page, site.url);
  await page.waitForFunction(() => window.tapdash.drawn, { timeout: 20000 });
  const shown = await page.evaluate(() => {
    const box = (element) => element.getBoundingClientRect().toJSON();
    const hint = document.getElementById("turn");
    return { canvas: box(document.getElementById("game")), hint: box(hint), text: hint.textContent,
             hintShown: getComputedStyle(hint).display !== "none", width: window.innerWidth,
             height: window.innerHeight, ratio: window.devicePixelRatio,
             phone: matchMedia("(pointer: coarse)").matches };
  });
  // As high as fits, in whole 9x16 steps of device pixels: 657x1168 at 3x on 390 points.
  const steps = Math.floor(shown.height * shown.ratio / 16);
  assert.ok(Math.abs(shown.canvas.height - steps * 16 / shown.ratio) < 0.05, JSON.stringify(shown));
  assert.ok(Math.abs(shown.canvas.width - steps * 9 / shown.ratio) < 0.05, JSON.stringify(shown));
  // The hint is for a phone (a finger's pointer), which only Chromium's driver can pretend to
  // be; a desktop's window, however wide, gets none.
  if (!shown.phone) {
    assert.ok(!shown.hintShown, "no hint on a desktop");
    assert.deepEqual(await pageErrors(page), []);
    return;
  }
  assert.ok(shown.hintShown && shown.text.length > 0, "the hint is shown");
  assert.ok(shown.hint.left >= shown.canvas.right - 0.5, "the hint stands beside the game, not on it");
  assert.ok(shown.hint.right <= shown.width + 0.5 && shown.hint.width > 100);
  if (SCREENSHOTS) {
    fs.mkdirSync(SCREENSHOTS, { recursive: true });
    await page.screenshot(path.join(SCREENSHOTS, "0-landscape.png"));
  }

  // Upright again, the hint goes.
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  await page.waitForFunction(() => getComputedStyle(document.getElementById("turn")).display === "none");
  assert.deepEqual(await pageErrors(page), []);
});
