// Where a game portal puts the game: a frame sandboxed without allow-same-origin (an origin of
// nobody's, with no storage, no service worker and no tab lock), served with or without the
// CORS headers such a frame needs; and storage the browser refuses on the game's own page. The
// game plays with its progress in memory and says so once, or, where it cannot start at all,
// says that on the page; never a blank frame, never an uncaught exception.
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";

import {
  gameState, hidePage, openPage, pageErrors, progressDocument, PROGRESS_KEY, startBrowser, tap, waitForGame,
  waitForState,
} from "./harness.mjs";

const TAP = "UICanvas/Panel-Main/BG/Empty-Character/Button-ClickAddSpeed";
const START = "UICanvas/Panel-Start/BG/Button-StartGame";

// Put first in every page the game's servers send: what the page's own listeners hear of its
// uncaught errors, and its console's warnings and errors. A sandboxed frame's reach no
// driver's events everywhere, so the test asks the frame.
const LISTENER = () => `(function () {
  window.__uncaught = [];
  window.__warned = [];
  ["warn", "error"].forEach(function (type) {
    var original = console[type];
    console[type] = function () {
      __warned.push(Array.prototype.map.call(arguments, String).join(" "));
      return original.apply(console, arguments);
    };
  });
  addEventListener("error", function (event) {
    __uncaught.push(String(event.error && event.error.message || event.message));
  });
  addEventListener("unhandledrejection", function (event) {
    __uncaught.push(String(event.reason && event.reason.message || event.reason));
  });
})();`;

let site;
let host;
let withCors;
let withoutCors;
let hostDir;
before(async () => {
  site = await startBrowser();
  withCors = await site.serve(process.env.TAPDASH_SITE, { cors: true, inject: LISTENER });
  withoutCors = await site.serve(process.env.TAPDASH_SITE, { inject: LISTENER });
  // The portal: a page of its own origin (another port) that frames the game and listens to
  // what the game tells it.
  hostDir = fs.mkdtempSync(path.join(os.tmpdir(), "tapdash-portal-"));
  fs.writeFileSync(path.join(hostDir, "index.html"), `<!doctype html>
<html><head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1"></head>
<body style="margin:0;background:#333">
<iframe id="portal" sandbox="allow-scripts" style="width:360px;height:640px;border:0"></iframe>
<script>
  window.told = [];
  addEventListener("message", function (event) { told.push(event.data); });
  document.getElementById("portal").src = new URLSearchParams(location.search).get("game");
</script></body></html>`);
  host = await site.serve(hostDir);
});
after(async () => {
  await site.close();
  fs.rmSync(hostDir, { recursive: true, force: true });
});

// The portal's page with the game served by SERVER in its sandboxed frame.
async function openPortal(server) {
  const page = await openPage(await site.newPlayer());
  await page.goto(`${host.url}?game=${encodeURIComponent(server.url)}`);
  return { page, frame: await page.frame("#portal") };
}

// What the page says about the storage: the note's text while it is shown, null when not.
const note = (frame) => frame.evaluate(() => {
  const shown = document.getElementById("note");
  return shown && !shown.hidden ? shown.textContent : null;
});

const uncaught = (frame) => frame.evaluate(() => window.__uncaught);

// The game plays with its progress in memory: the note is shown once, from the moment the
// page knows (at the start where storage cannot even be read, at the first save where writes
// are refused) until a while after the player's first touch, and not again; coins earned stay
// through hiding and showing the page. TO_FRAME: where the frame lies on the page.
async function playsInMemory(page, frame, toFrame = { x: 0, y: 0 }) {
  await waitForGame(frame);
  let seen = (await frame.evaluate(() => window.tapdash.storage)) === "memory";
  if (seen) assert.match(await note(frame), /进度/);
  const touch = async (target) => {
    const rect = await frame.evaluate((t) => window.tapdash.rect(t), target);
    await page.tap(toFrame.x + rect.x + rect.width / 2, toFrame.y + rect.y + rect.height / 2);
  };
  await waitForState(frame, (state) => state.sceneType === "START");
  await touch(START);
  await waitForState(frame, (state) => state.sceneType === "MAIN");
  for (let i = 0; i < 3; ++i) await touch(TAP);
  await waitForState(frame, (state) => state.character.coins >= 3);
  // Hiding saves: by now every kind of refusal has been met.
  let hidden = await hidePage(page);
  await hidden.show();
  assert.equal(await frame.evaluate(() => window.tapdash.storage), "memory");
  if (!seen) assert.match(await note(frame), /进度/);
  await frame.waitForFunction(() => document.getElementById("note").hidden, { timeout: 20000 });
  const coins = (await gameState(frame)).character.coins;
  hidden = await hidePage(page);
  await hidden.show();
  assert.equal(await note(frame), null, "said once, not at every save");
  assert.equal(await frame.evaluate(() => document.querySelectorAll("#note, #unsaved:not([hidden])").length), 1,
               "one note, and no failed-save banner");
  assert.equal((await gameState(frame)).character.coins, coins, "the progress lives on in memory");
  assert.equal(await frame.evaluate(() => window.tapdash.failed), false);
}

test("in a sandboxed frame whose host sends CORS headers the game plays, its progress in memory", async () => {
  const { page, frame } = await openPortal(withCors);
  assert.equal(await frame.evaluate(() => window.origin), "null", "the frame's origin is opaque");
  await playsInMemory(page, frame, await page.boxOf("#portal"));
  // Quietly: no tab lock or offline copy asked for in vain; one line for the progress.
  const warned = await frame.evaluate(() => window.__warned);
  assert.deepEqual(warned.filter((line) => /tabs cannot agree|offline copy/.test(line)), [], JSON.stringify(warned));
  assert.equal(warned.filter((line) => /progress/.test(line)).length, 1, JSON.stringify(warned));
  assert.deepEqual(await uncaught(frame), []);
  assert.deepEqual(await pageErrors(page), []);
});

test("in a sandboxed frame whose host sends no CORS headers the page says the game cannot load here", async () => {
  const { page, frame } = await openPortal(withoutCors);
  await frame.waitForFunction(() => window.tapdash && window.tapdash.failed, { timeout: 20000 });
  const shown = await frame.evaluate(() => {
    const problem = document.querySelector("#loading .problem");
    return { text: problem && problem.textContent, visible: !!problem && problem.getBoundingClientRect().height > 0,
             reason: window.tapdash.reason };
  });
  assert.match(shown.text, /游戏无法在这个页面中加载/);
  assert.ok(shown.visible, "drawn on the page, not a blank frame");
  assert.match(shown.reason, /Access-Control-Allow-Origin/);
  // The host page hears of it too: its own script cannot read an opaque frame's window.
  await page.waitForFunction(() => window.told.some((said) => said && said.tapdash === "failed"));
  const told = await page.evaluate(() => window.told.find((said) => said.tapdash === "failed"));
  assert.equal(told.reason, shown.reason);
  assert.deepEqual(await uncaught(frame), []);
  assert.deepEqual(await pageErrors(page), []);
});

test("a site whose wasm is missing says on its page that the game cannot load, and why", async () => {
  // The site as a host that lost a file would serve it.
  const broken = fs.mkdtempSync(path.join(os.tmpdir(), "tapdash-broken-"));
  try {
    fs.cpSync(process.env.TAPDASH_SITE, broken, { recursive: true });
    for (const file of fs.readdirSync(broken)) if (file.endsWith(".wasm")) fs.rmSync(path.join(broken, file));
    const server = await site.serve(broken, { inject: LISTENER });
    const page = await openPage(await site.newPlayer());
    await page.goto(server.url);
    await page.waitForFunction(() => window.tapdash && window.tapdash.failed, { timeout: 20000 });
    const shown = await page.evaluate(() => ({
      text: document.querySelector("#loading .problem").textContent, reason: window.tapdash.reason,
    }));
    assert.equal(shown.text, "游戏无法加载，请检查网络后刷新页面");
    assert.match(shown.reason, /404/);
    assert.deepEqual(await uncaught(page), []);
  } finally {
    fs.rmSync(broken, { recursive: true, force: true });
  }
});

// The game's own page, storage refused as a browser's setting or a private window refuses it.
const REFUSALS = [
  ["touching localStorage throws", () => {
    Object.defineProperty(window, "localStorage", {
      get() { throw new DOMException("The page may not use storage", "SecurityError"); },
    });
  }],
  ["localStorage reads but refuses every write", () => {
    Storage.prototype.setItem = function () {
      throw new DOMException("The page may not store data", "SecurityError");
    };
  }],
  ["a quota of 0: an empty storage with no room", () => {
    Storage.prototype.setItem = function () {
      throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
    };
  }],
];

for (const [refusal, refuse] of REFUSALS) {
  test(`storage refused (${refusal}): the game plays in memory and says so once`, async () => {
    const page = await openPage(await site.newPlayer());
    await page.beforeLoad(refuse);
    await page.beforeLoad(new Function(LISTENER()));
    await page.goto(site.url);
    await playsInMemory(page, page);
    const lines = (await page.record()).console.filter((line) => line.text.includes("progress"));
    assert.equal(lines.length, 1, JSON.stringify(lines));
    assert.deepEqual(await uncaught(page), []);
    assert.deepEqual(await pageErrors(page), []);
  });
}

test("storage refused after an earlier visit saved: that progress is played, in memory", async () => {
  const page = await openPage(await site.newPlayer());
  // Reading works and writing is refused (a browser's setting changed since the last visit).
  await page.beforeLoad(() => {
    Storage.prototype.setItem = function () { throw new DOMException("refused", "SecurityError"); };
  });
  await page.beforeLoad(new Function(`const seeded = ${JSON.stringify(progressDocument({ Coin_Dynamic: 700 }))};
    Storage.prototype.getItem = function (key) { return key === ${JSON.stringify(PROGRESS_KEY)} ? seeded : null; };`));
  await page.goto(site.url);
  await waitForGame(page);
  assert.equal((await gameState(page)).character.coins, 700);
  await waitForState(page, (state) => state.sceneType === "START");
  await tap(page, START);
  await waitForState(page, (state) => state.sceneType === "MAIN");
  await tap(page, TAP);
  await waitForState(page, (state) => state.character.coins === 701);
  const hidden = await hidePage(page);
  await hidden.show();
  assert.equal(await page.evaluate(() => window.tapdash.storage), "memory");
  assert.equal((await gameState(page)).character.coins, 701);
  assert.deepEqual(await pageErrors(page), []);
});
