// The page itself: it loads without errors, shows exactly the 9:16 game screen letterboxed in
// black at the device pixel ratio, keeps the browser's gestures away, plays inside an iframe,
// and answers window.tapdash.state() as tapdash-sim answers `state`.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { after, before, test } from "node:test";

import {
  CAN, gameState, nextFrames, openGame, openOrigin, openPage, pageErrors, rectOf, startBrowser, startPlaying, tap,
  waitForGame, waitForState,
} from "./harness.mjs";

let site;
before(async () => { site = await startBrowser(); });
after(async () => { await site.close(); });

// Where the canvas lies on the page, in CSS pixels, and its drawing buffer.
function canvasBox(frame) {
  return frame.evaluate(() => {
    const canvas = document.getElementById("game");
    const box = canvas.getBoundingClientRect();
    return {
      left: box.left, top: box.top, width: box.width, height: box.height,
      bufferWidth: canvas.width, bufferHeight: canvas.height,
      viewWidth: window.innerWidth, viewHeight: window.innerHeight,
      ratio: window.devicePixelRatio,
    };
  });
}

// Layout rounds positions to 1/64 of a CSS pixel.
const LAYOUT = 1 / 32;

function assertLetterboxed(box) {
  assert.equal(box.bufferWidth * 16, box.bufferHeight * 9, "the drawing buffer is 9:16");
  assert.ok(Math.abs(box.width * box.ratio - box.bufferWidth) < LAYOUT * box.ratio,
            "one buffer pixel a device pixel");
  assert.ok(Math.abs(box.height * box.ratio - box.bufferHeight) < LAYOUT * box.ratio);
  assert.ok(box.width <= box.viewWidth + LAYOUT && box.height <= box.viewHeight + LAYOUT, "it fits");
  // As large as fits: one more step of 9x16 device pixels would not.
  assert.ok((box.bufferWidth + 9) / box.ratio > box.viewWidth ||
            (box.bufferHeight + 16) / box.ratio > box.viewHeight, "it is as large as fits");
  assert.ok(Math.abs(box.left - (box.viewWidth - box.width) / 2) < LAYOUT, "centred across");
  assert.ok(Math.abs(box.top - (box.viewHeight - box.height) / 2) < LAYOUT, "centred down");
}

test("on a phone the page loads without errors and shows the 9:16 screen in black", async () => {
  const page = await openGame(await openPage(await site.newPlayer()), site.url);
  const box = await canvasBox(page);
  if (CAN.devices) assert.deepEqual([box.bufferWidth, box.bufferHeight], [1170, 2080], "390 points at 3x, full width");
  assertLetterboxed(box);
  const style = await page.evaluate(() => {
    const body = getComputedStyle(document.body);
    return { background: body.backgroundColor, touch: body.touchAction, select: body.userSelect || body.webkitUserSelect,
             canvases: document.querySelectorAll("canvas").length, id: document.querySelector("canvas").id };
  });
  assert.deepEqual(style, { background: "rgb(0, 0, 0)", touch: "none", select: "none", canvases: 1, id: "game" });
  const said = await page.record();
  assert.deepEqual(said.errors, []);
  assert.deepEqual(said.console.filter((line) => line.type === "error"), []);
});

test("any window letterboxes the screen, also after a resize", async () => {
  const page = await openGame(await openPage(await site.newPlayer()), site.url);
  const windows = [
    { width: 1280, height: 720, deviceScaleFactor: 1 },   // a landscape desktop: bars left and right
    { width: 320, height: 900, deviceScaleFactor: 2 },    // a tall narrow phone: bars above and below
    { width: 1024, height: 1366, deviceScaleFactor: 2 },  // a tablet
    { width: 333, height: 517, deviceScaleFactor: 1.75 }, // a ratio that divides nothing evenly
  ];
  for (const size of windows) {
    const before = await page.evaluate(() => [window.innerWidth, window.innerHeight]);
    await page.setViewport(size);
    // A window cannot always be made as small as asked (WebKit's has a least width).
    await page.waitForFunction((w, h) => window.innerWidth !== w || window.innerHeight !== h,
                               { timeout: 5000 }, ...before);
    await new Promise((resolve) => setTimeout(resolve, 100));
    assertLetterboxed(await canvasBox(page));
  }
});

// Counts the animation frames the page asks for.
function countFrames() {
  window.framesAsked = 0;
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => { ++window.framesAsked; return request(callback); };
}

// The share of the canvas's pixels (on a grid) that something was drawn on: 0 for a cleared
// canvas.
function drawnShare(frame) {
  return frame.evaluate(() => {
    const canvas = document.getElementById("game");
    const pixels = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let drawn = 0, seen = 0;
    for (let y = 5; y < canvas.height; y += 10) {
      for (let x = 5; x < canvas.width; x += 10, ++seen) drawn += pixels[(y * canvas.width + x) * 4 + 3] > 0;
    }
    return drawn / seen;
  });
}

test("a still screen asks for no animation frames, and after a long still a resize is drawn at once and a tap is handled", async () => {
  const page = await openPage(await site.newPlayer());
  await page.beforeLoad(countFrames);
  await openGame(page, site.url);
  await startPlaying(page);
  await tap(page, "UICanvas/Panel-Main/BG/Button-Pause");
  await waitForState(page, (state) => state.paused === true);
  // Once the panel has come and its pictures are made, nothing on the pause panel moves.
  await page.waitForFunction(() => window.tapdash.drawn, { timeout: 20000 });
  let asked = -1;
  for (let tries = 0; tries < 40; ++tries) {
    await new Promise((resolve) => setTimeout(resolve, 500));
    const now = await page.evaluate(() => window.framesAsked);
    if (now === asked) break;
    asked = now;
  }
  await new Promise((resolve) => setTimeout(resolve, 3000));
  assert.equal(await page.evaluate(() => window.framesAsked), asked, "no animation frame in 3 s of a still screen");

  const before = await canvasBox(page);
  await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1 });
  await page.waitForFunction((w) => document.getElementById("game").width !== w, { timeout: 5000 }, before.bufferWidth);
  await nextFrames(page);
  assertLetterboxed(await canvasBox(page));
  assert.ok(await drawnShare(page) > 0.99, "the resized canvas is drawn again in the next frame");

  await tap(page, "UICanvas/Panel-Main/Panel-Pause/BG/Button-Cancel");
  await nextFrames(page);
  assert.equal((await gameState(page)).paused, false, "the tap closed the pause panel in the next frame");
  assert.deepEqual(await pageErrors(page), []);
});

// From the document's first moment: every picture the page hands to the browser's decoder
// before its first complete frame (the size of its bytes, and when). `hold` keeps one side
// waiting 1.5 s: "start" the game's start (the wasm's instantiation), so the page has time to
// spare before main; "decodes" every decode, so the game asks for the pictures first.
function watchDecodes(hold) {
  return new Function(`
    window.decodesSeen = [];
    const later = (work) => new Promise((done) => setTimeout(done, 1500)).then(work);
    if (${JSON.stringify(hold)} === "start") {
      const instantiate = WebAssembly.instantiate;
      WebAssembly.instantiate = (...args) => later(() => instantiate.apply(WebAssembly, args));
    }
    // The page hands a picture's bytes to an image as a data: URL: its bytes are counted from
    // there, the moment it does.
    const src = Object.getOwnPropertyDescriptor(HTMLImageElement.prototype, "src");
    Object.defineProperty(HTMLImageElement.prototype, "src", {
      configurable: true,
      get: src.get,
      set(url) {
        const picture = /^data:image\\/[^;,]+;base64,/.test(url);
        if (picture && !(window.tapdash && window.tapdash.drawn)) {
          window.decodesSeen.push({ bytes: atob(url.slice(url.indexOf(",") + 1)).length, at: performance.now() });
        }
        if (${JSON.stringify(hold)} === "decodes") later(() => src.set.call(this, url));
        else src.set.call(this, url);
      },
    });`);
}

test("the start screen's pictures are decoded once each, ready for the game's first frame, also when it asks first", async () => {
  for (const hold of ["start", "decodes"]) {
    const page = await openPage(await site.newPlayer());
    await page.beforeLoad(watchDecodes(hold));
    await page.goto(site.url);
    await page.waitForFunction(() => window.tapdash && window.tapdash.drawn, { timeout: 30000 });
    const seen = await page.evaluate(() => {
      const mark = (name) => performance.getEntriesByName(name)[0].startTime;
      return {
        listed: document.querySelector('meta[name="tapdash-first-pictures"]').content,
        decodes: window.decodesSeen,
        main: mark("tapdash-main"),
        firstFrame: mark("tapdash-first-frame"),
        complete: mark("tapdash-first-complete-frame"),
      };
    });
    const sizes = seen.listed.split(" ").map((entry) => {
      const [, start, end] = /=(\d+)-(\d+)$/.exec(entry);
      return end - start;
    });
    const bySize = (a, b) => a - b;
    assert.ok(sizes.length > 0, "the page knows where the start screen's pictures are");
    assert.deepEqual(seen.decodes.map((decode) => decode.bytes).sort(bySize), sizes.sort(bySize),
                     `${hold} held back: each picture of the first package decoded once, no other`);
    if (hold === "start") {
      assert.ok(seen.decodes.every((decode) => decode.at < seen.main), "decoded while the game had not started");
      assert.ok(seen.complete <= seen.firstFrame, "the game's first frame is complete");
    } else {
      assert.ok(seen.firstFrame < seen.decodes[0].at + 1500, "the game asked while they decoded");
    }
    assert.deepEqual(await pageErrors(page), []);
  }
});

test("long press, double tap, pinch, scrolling and selection do nothing on the page", async () => {
  const page = await openGame(await openPage(await site.newPlayer()), site.url);
  const refused = await page.evaluate(() => {
    const canvas = document.getElementById("game");
    const tried = {};
    for (const name of ["contextmenu", "dblclick", "selectstart", "touchmove"]) {
      const event = new Event(name, { bubbles: true, cancelable: true });
      canvas.dispatchEvent(event);
      tried[name] = event.defaultPrevented;
    }
    return tried;
  });
  assert.deepEqual(refused, { contextmenu: true, dblclick: true, selectstart: true, touchmove: true });
  // The page may be zoomed by a player who needs it; the game itself refuses the gestures.
  const viewport = await page.evaluate(() => document.querySelector("meta[name=viewport]").content);
  assert.doesNotMatch(viewport, /user-scalable|maximum-scale/);
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById("game")).touchAction), "none");
  // A swipe down (pull-to-refresh) and up (scroll) leave the page where it was.
  await page.swipe([200, 300], [200, 700]);
  assert.deepEqual(await page.evaluate(() => [window.scrollX, window.scrollY, window.visualViewport.scale]), [0, 0, 1]);
  assert.deepEqual(await pageErrors(page), []);
});

test("inside an iframe, as game portals embed it, the game starts, letterboxes and plays", async () => {
  const page = await openPage(await site.newPlayer());
  // The portal's page is of another origin than the game (localhost against 127.0.0.1).
  const game = site.url.replace("127.0.0.1", "localhost") + "index.html";
  await openOrigin(page, site.url);
  await page.setContent(`<body style="margin:0;background:#333">
    <iframe id="portal" src="${game}" style="width:360px;height:400px;border:0"></iframe></body>`);
  const frame = await page.frame("#portal");
  await waitForGame(frame);
  const box = await canvasBox(frame);
  assert.deepEqual([box.viewWidth, box.viewHeight], [360, 400]);
  assertLetterboxed(box);
  const state = await frame.evaluate(() => window.tapdash.state());
  assert.equal(state.sceneType, "START");

  // Touch on a phone; the mouse and then the keys on a desktop, once clicked inside the frame.
  const offset = await page.boxOf("#portal");
  const middle = async (target) => {
    const rect = await rectOf(frame, target);
    return [offset.x + rect.x + rect.width / 2, offset.y + rect.y + rect.height / 2];
  };
  await page.tap(...await middle("UICanvas/Panel-Start/BG/Button-StartGame"));
  await waitForState(frame, (state) => state.sceneType === "MAIN");
  await page.click(...await middle("UICanvas/Panel-Main/BG/Empty-Character/Button-ClickAddSpeed"));
  await waitForState(frame, (state) => state.audio.shots === 1);
  await frame.press("Space");
  await waitForState(frame, (state) => state.audio.shots === 2);
  assert.deepEqual(await pageErrors(page), []);
});

test("window.tapdash.state() is the object tapdash-sim prints for `state`", async () => {
  const page = await openGame(await openPage(await site.newPlayer()), site.url);
  const state = await gameState(page);
  const reference = JSON.parse(execFileSync(process.execPath,
    ["--no-experimental-fetch", process.env.TAPDASH_WEB_SIM], { input: "frames 3 0.016\nstate\n" }));
  // A page also says whether the browser keeps its storage.
  assert.deepEqual(state.page, { storagePersisted: null }, "not asked before the player's first gesture");
  delete state.page;
  assert.deepEqual(Object.keys(state).sort(), Object.keys(reference).sort());
  assert.deepEqual(Object.keys(state.character).sort(), Object.keys(reference.character).sort());
  for (const key of ["sceneType", "activeScene", "panels", "texts", "images", "sliders", "platform", "managers"]) {
    assert.deepEqual(state[key], reference[key], key);
  }
  assert.ok(state.frame >= 1);
});

