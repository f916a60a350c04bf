// Every screen a phone player meets, played by touch and photographed at the phone's own
// pixels (390x844 at 3x) into TAPDASH_SCREENSHOTS, to be looked at as a player would: the start
// screen, the main screen while tapping, the upgrade panel, the car panel, the pause panel
// with the keyboard's focus ring, the coin offer and its rewarded advertisement, a run, the
// interstitial advertisement after it, and the ended screen. With TAPDASH_SCREEN_SIZES
// ("360x640,844x390", CSS pixels at 1x) it photographs each size into a folder of its own,
// with a seven-digit coin count (scripts/screenshots).
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";

import {
  nextFrames, openGame, openOrigin, openPage, pageErrors, PHONE, progressDocument, PROGRESS_KEY,
  startBrowser, startPlaying, tap, waitForAd, waitForState,
} from "./harness.mjs";

const SHOTS = process.env.TAPDASH_SCREENSHOTS;
const SIZES = process.env.TAPDASH_SCREEN_SIZES;

let site;
before(async () => { site = await startBrowser(); });
after(async () => { await site.close(); });

// The phone of the other tests, or each size asked for, at one device pixel a CSS pixel.
const screens = SIZES
  ? SIZES.split(",").map((size) => {
    const [width, height] = size.split("x").map(Number);
    return { folder: path.join(SHOTS || ".", size), rich: true,
             viewport: { ...PHONE, width, height, deviceScaleFactor: 1 } };
  })
  : [{ folder: SHOTS, rich: false, viewport: PHONE }];

async function playAndShoot(screen) {
  fs.mkdirSync(screen.folder, { recursive: true });
  let page = await openPage(await site.newPlayer());
  await page.setViewport(screen.viewport);
  if (screen.rich) {
    await openOrigin(page, site.url);
    await page.evaluate((key, text) => localStorage.setItem(key, text), PROGRESS_KEY,
                        progressDocument({ Coin_Dynamic: 1234567 }));
  }
  page = await openGame(page, site.url);
  const shoot = async (name) => {
    // Past any panel's short fade.
    await new Promise((resolve) => setTimeout(resolve, 250));
    await nextFrames(page);
    await page.waitForFunction(() => window.tapdash.drawn);
    await page.screenshot(path.join(screen.folder, `${name}.png`));
  };
  await page.waitForFunction(() => window.tapdash.drawn, { timeout: 20000 });
  await shoot("1-start");

  await startPlaying(page);
  for (let i = 0; i < 12; ++i) await tap(page, "UICanvas/Panel-Main/BG/Empty-Character/Button-ClickAddSpeed");
  await shoot("2-main");

  await tap(page, "UICanvas/Panel-Main/BG/Button-Upgrade");
  await waitForState(page, (state) => state.panels.includes("UPGRADE"));
  await shoot("3-upgrade");
  await tap(page, "UICanvas/Panel-Main/Panel-Upgrade/BG/Button-Close");

  await tap(page, "UICanvas/Panel-Main/BG/Button-Car");
  await waitForState(page, (state) => state.panels.includes("CAR"));
  await shoot("4-car");
  await tap(page, "UICanvas/Panel-Main/Panel-Car/BG/Button-Close");

  await tap(page, "UICanvas/Panel-Main/BG/Button-Pause");
  await waitForState(page, (state) => state.panels.includes("PAUSE"));
  await page.press("Tab");
  await waitForState(page, (state) => state.focus !== null);
  await shoot("5-pause-focused");
  await page.press("Escape");
  await waitForState(page, (state) => state.panels.join() === "MAIN");

  await tap(page, "UICanvas/Panel-Main/BG/Button-RemainCoin");
  await waitForState(page, (state) => state.panels.includes("MESSAGE"));
  await shoot("6-offer");
  await tap(page, "UICanvas/Panel-Message/BG/Button-Confirm");
  await waitForAd(page);
  await shoot("7-rewarded-ad");
  await tap(page, "ad:close");
  await tap(page, "UICanvas/Panel-Message/BG/Button-Cancel");

  await tap(page, "UICanvas/Panel-Main/BG/Button-Run");
  await waitForState(page, (state) => state.panels.includes("MESSAGE"));
  await tap(page, "UICanvas/Panel-Message/BG/Button-Confirm");
  await waitForState(page, (state) => state.sceneType === "RUN");
  for (let i = 0; i < 15; ++i) await tap(page, "UICanvas/Panel-Run/BG/Button-ClickToSpeedUp");
  await shoot("8-run");

  // Giving up ends the run: its result, and an interstitial advertisement over it.
  await tap(page, "UICanvas/Panel-Run/BG/Button-Abandon");
  await waitForAd(page);
  await shoot("9-interstitial-ad");
  assert.ok((await page.record()).console.some((line) => line.text === "android: ADShowChaPing"));
  await tap(page, "ad:close");
  await tap(page, "UICanvas/Panel-Message/BG/Button-Confirm");
  await waitForState(page, (state) => state.sceneType === "MAIN");

  await tap(page, "UICanvas/Panel-Main/BG/Button-Pause");
  await waitForState(page, (state) => state.panels.includes("PAUSE"));
  await tap(page, "UICanvas/Panel-Main/Panel-Pause/BG/Button-Confirm");
  await page.waitForFunction(() => window.tapdash.ended);
  await new Promise((resolve) => setTimeout(resolve, 250));
  await page.screenshot(path.join(screen.folder, "10-ended.png"));
  assert.deepEqual(await pageErrors(page), []);
}

for (const screen of screens) {
  test(`the screens at ${screen.viewport.width}x${screen.viewport.height}, from the start screen to the ended screen`, async () => {
    assert.ok(SHOTS, "TAPDASH_SCREENSHOTS names the folder the pictures go to");
    await playAndShoot(screen);
  });
}
