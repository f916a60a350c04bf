// Every screen a phone player meets, played by touch and photographed at the phone's own
// pixels (390x844 at 3x) into TAPDASH_SCREENSHOTS, to be looked at as a player would: the start
// screen, the main screen while tapping, the upgrade panel, the coin offer and its rewarded
// advertisement, a run, and the interstitial advertisement after it.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";

import {
  openGame, openPage, startBrowser, startPlaying, tap, waitForAd, waitForState,
} from "./harness.mjs";

const SHOTS = process.env.TAPDASH_SCREENSHOTS;

let site;
before(async () => { site = await startBrowser(); });
after(async () => { await site.close(); });

test("the phone's screens, from the start screen to an advertisement after a run", async () => {
  assert.ok(SHOTS, "TAPDASH_SCREENSHOTS names the folder the pictures go to");
  fs.mkdirSync(SHOTS, { recursive: true });
  const page = await openGame(await openPage(await site.newPlayer()), site.url);
  const frames = () => page.evaluate(() => new Promise((resolve) =>
    requestAnimationFrame(() => requestAnimationFrame(resolve))));
  const shoot = async (name) => {
    await frames();
    await page.waitForFunction(() => window.tapdash.drawn);
    await page.screenshot({ path: path.join(SHOTS, `${name}.png`) });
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

  await tap(page, "UICanvas/Panel-Main/BG/Button-RemainCoin");
  await waitForState(page, (state) => state.panels.includes("MESSAGE"));
  await shoot("4-offer");
  await tap(page, "UICanvas/Panel-Message/BG/Button-Confirm");
  await waitForAd(page);
  await shoot("5-rewarded-ad");
  await tap(page, "ad:close");
  await tap(page, "UICanvas/Panel-Message/BG/Button-Cancel");

  await tap(page, "UICanvas/Panel-Main/BG/Button-Run");
  await waitForState(page, (state) => state.panels.includes("MESSAGE"));
  await tap(page, "UICanvas/Panel-Message/BG/Button-Confirm");
  await waitForState(page, (state) => state.sceneType === "RUN");
  for (let i = 0; i < 15; ++i) await tap(page, "UICanvas/Panel-Run/BG/Button-ClickToSpeedUp");
  await shoot("6-run");

  // Giving up ends the run: its result, and an interstitial advertisement over it.
  await tap(page, "UICanvas/Panel-Run/BG/Button-Abandon");
  await waitForAd(page);
  await shoot("7-interstitial-ad");
  assert.ok(page.record.console.some((line) => line.text === "android: ADShowChaPing"));
  assert.deepEqual(page.record.errors, []);
});
