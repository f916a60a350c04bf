// The progress on localStorage in a real browser: restored on the next visit, saved when the
// page is hidden or left (all ten keys, one setItem), a damaged value kept aside, and storage
// that is refused costing one console line while the game goes on.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import {
  consoleLines, gameState, hidePage, openGame, openOrigin, openPage, pageErrors, progressDocument,
  PROGRESS_KEY, PROGRESS_KEYS, startBrowser, startPlaying, tap, waitForGame, waitForState,
} from "./harness.mjs";

let site;
before(async () => { site = await startBrowser(); });
after(async () => { await site.close(); });

const stored = (page, key = PROGRESS_KEY) => page.evaluate((k) => localStorage.getItem(k), key);

test("progress from an earlier visit is restored, and leaving the page saves all ten keys", async () => {
  const page = await openPage(await site.newPlayer());
  await openOrigin(page, site.url);
  await page.evaluate((key, text) => localStorage.setItem(key, text), PROGRESS_KEY,
                      progressDocument({ Coin_Dynamic: 6500, SpeedLevel_Dynamic: 3, CurRunLevel: 2 }));
  await openGame(page, site.url);
  const character = (await gameState(page)).character;
  assert.equal(character.coins, 6500);
  assert.equal(character.levels.speed, 3);
  assert.equal(character.runLevel, 2);

  // Leaving (pagehide) saves: every key now, the restored values kept.
  await openOrigin(page, site.url);
  const saved = JSON.parse(await stored(page));
  assert.deepEqual(Object.keys(saved.values).sort(), [...PROGRESS_KEYS].sort());
  assert.equal(saved.values.Coin_Dynamic, 6500);
  assert.equal(saved.values.SpeedLevel_Dynamic, 3);
  assert.deepEqual(await pageErrors(page), []);
});

test("hiding the page saves the progress in one setItem, and showing it goes on playing", async () => {
  const page = await openPage(await site.newPlayer());
  await page.beforeLoad(() => {
    window.setItemCalls = [];
    const setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function (key, value) {
      window.setItemCalls.push(key);
      return setItem.call(this, key, value);
    };
  });
  await openGame(page, site.url);
  assert.equal(await stored(page), null, "a first visit has nothing saved yet");
  const hidden = await hidePage(page);
  assert.deepEqual(await page.evaluate(() => window.setItemCalls), [PROGRESS_KEY]);
  assert.deepEqual(Object.keys(JSON.parse(await stored(page)).values).sort(), [...PROGRESS_KEYS].sort());
  await hidden.show();
  const before = (await gameState(page)).frame;
  await page.waitForFunction((frame) => window.tapdash.state().frame > frame, {}, before);
  assert.deepEqual(await pageErrors(page), []);
});

test("coins earned by touch are saved when the page is hidden, silent meanwhile, and back after a reload", async () => {
  const page = await openPage(await site.newPlayer());
  await openGame(page, site.url);
  await startPlaying(page);
  for (let i = 0; i < 4; ++i) await tap(page, "UICanvas/Panel-Main/BG/Empty-Character/Button-ClickAddSpeed");
  await waitForState(page, (state) => state.character.coins >= 4);
  const earned = (await gameState(page)).character.coins;

  const hidden = await hidePage(page);
  assert.equal(JSON.parse(await stored(page)).values.Coin_Dynamic, earned, "saved when hidden");
  assert.equal(await page.evaluate(() => window.tapdash.sound().state), "suspended", "silent when hidden");
  await hidden.show();
  await page.waitForFunction(() => window.tapdash.sound().state === "running");

  await page.reload();
  await waitForGame(page);
  assert.equal((await gameState(page)).character.coins, earned);
  assert.deepEqual(await pageErrors(page), []);
});

test("a damaged saved value is kept aside; the game starts afresh and says so once", async () => {
  const page = await openPage(await site.newPlayer());
  await openOrigin(page, site.url);
  await page.evaluate((key) => localStorage.setItem(key, '{"values": {"Coin_Dynamic": 65'), PROGRESS_KEY);
  await openGame(page, site.url);
  assert.equal((await gameState(page)).character.coins, 0);
  const aside = await page.evaluate((key) => Object.keys(localStorage).filter((k) => k.startsWith(key + ".damaged-")),
                                    PROGRESS_KEY);
  assert.equal(aside.length, 1);
  assert.equal(await stored(page, aside[0]), '{"values": {"Coin_Dynamic": 65');
  assert.equal((await consoleLines(page, "cannot be read")).length, 1);
  assert.deepEqual(await pageErrors(page), []);
});

test("storage the browser refuses costs one console line and the game goes on", async () => {
  const page = await openPage(await site.newPlayer());
  // As in a sandboxed frame or with site data blocked: touching localStorage throws.
  await page.beforeLoad(() => {
    Object.defineProperty(window, "localStorage", {
      get() { throw new DOMException("The page may not use storage", "SecurityError"); },
    });
  });
  await openGame(page, site.url);
  const hidden = await hidePage(page);
  await hidden.show();
  assert.equal((await gameState(page)).sceneType, "START");
  const lines = (await page.record()).console.filter((line) => line.text.includes("progress"));
  assert.equal(lines.length, 1, JSON.stringify(lines));
  assert.match(lines[0].text, /SecurityError/);
  assert.match(await page.evaluate(() => document.getElementById("note").textContent), /无法保存进度/,
               "the player is told the progress is not saved");
  assert.equal(await banner(page), null, "refused for good: a note, not the banner of failing saves");
  assert.deepEqual(await pageErrors(page), []);
});

// The failed-save banner's text, or null while it is not shown.
const banner = (page) => page.evaluate(() => {
  const shown = document.getElementById("unsaved");
  return shown.hidden ? null : shown.textContent;
});

test("a full storage shows the banner while saves fail; the next save that succeeds takes it away", async () => {
  const page = await openPage(await site.newPlayer());
  await page.beforeLoad(() => {
    window.storageFull = false;
    const setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function (key, value) {
      if (window.storageFull) throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
      return setItem.call(this, key, value);
    };
  });
  await openGame(page, site.url);
  // What fills a storage: another page's data (an empty storage that refuses is a quota of 0).
  await page.evaluate(() => localStorage.setItem("another.game", "its progress"));
  await startPlaying(page);
  assert.equal(await banner(page), null, "nothing to tell while saves succeed");
  await page.evaluate(() => { window.storageFull = true; });
  await tap(page, "UICanvas/Panel-Main/BG/Empty-Character/Button-ClickAddSpeed");
  await waitForState(page, (state) => state.character.coins >= 1);
  let hidden = await hidePage(page);
  assert.match(await banner(page), /^进度无法保存…/);
  await hidden.show();

  await page.evaluate(() => { window.storageFull = false; });
  hidden = await hidePage(page);
  assert.equal(await banner(page), null, "gone once a save succeeds");
  assert.equal(JSON.parse(await stored(page)).values.Coin_Dynamic, (await gameState(page)).character.coins);
  await hidden.show();
  // The first touch asked the browser to keep the storage, and the page says what it answered.
  assert.equal(typeof (await gameState(page)).page.storagePersisted, "boolean");
  assert.deepEqual(await pageErrors(page), []);
});
