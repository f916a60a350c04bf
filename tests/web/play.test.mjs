// The game played as a phone player plays it: by touch on the buttons where the game draws
// them, with the sound unlocked by the first touch, the labels redrawn as they change, every
// finger counting, the simulated advertisements paying or not, the desktop's keys, and the
// ended screen after quitting.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import {
  CAN, gameState, nextFrames, openGame, openPage, pageErrors, pixelsOf, PROGRESS_KEY, rectOf, startBrowser,
  startPlaying, tap, waitForAd, waitForGame, waitForState,
} from "./harness.mjs";

let site;
before(async () => { site = await startBrowser(); });
after(async () => { await site.close(); });

const SPEED_BUTTON = "UICanvas/Panel-Main/BG/Empty-Character/Button-ClickAddSpeed";
const COIN_LABEL = "UICanvas/Panel-Main/BG/Button-RemainCoin/Text-RemainCoin";
const COIN_BUTTON = "UICanvas/Panel-Main/BG/Button-RemainCoin";
const CONFIRM = "UICanvas/Panel-Message/BG/Button-Confirm";

async function newGame() {
  const page = await openGame(await openPage(await site.newPlayer()), site.url);
  await page.waitForFunction(() => window.tapdash.drawn, { timeout: 20000 });
  return page;
}

const coins = async (page) => (await gameState(page)).character.coins;
const music = (report) => report.channels.find((channel) => /\/BG\.\w+$/.test(channel.file));

test("a touch starts the game and its music, and taps raise the coins and redraw their label", async () => {
  const page = await newGame();
  const locked = await page.evaluate(() => window.tapdash.sound());
  assert.notEqual(locked.state, "running", "no sound before the player's first gesture");
  assert.equal(music(locked).sounding, false);
  assert.equal(music(locked).loop, true, "the game has asked for its music already");

  await startPlaying(page);
  const unlocked = await page.evaluate(() => window.tapdash.sound());
  assert.equal(unlocked.state, "running");
  assert.equal(music(unlocked).sounding, true, "the music starts with the first touch");

  const before = await pixelsOf(page, COIN_LABEL);
  for (let i = 0; i < 5; ++i) await tap(page, SPEED_BUTTON);
  await waitForState(page, (state) => state.character.coins >= 5);
  const state = await gameState(page);
  assert.equal(state.texts[COIN_LABEL], String(state.character.coins));
  // The next frame shows the new count.
  await nextFrames(page);
  assert.notEqual(await pixelsOf(page, COIN_LABEL), before, "the coin label is drawn anew");
  assert.deepEqual(await pageErrors(page), []);
});

test("two fingers tapping the speed button together are two taps", { skip: CAN.fingers < 2 && "one finger at most here" }, async () => {
  const page = await newGame();
  await startPlaying(page);
  const button = await rectOf(page, SPEED_BUTTON);
  const y = button.y + button.height / 2;
  const left = button.x + button.width / 3;
  const right = button.x + 2 * button.width / 3;
  const before = await gameState(page);
  await page.tapTogether([[left, y], [right, y]]);
  // Each tap makes its own coin effect with its coin sound.
  await waitForState(page, (state) => state.audio.shots >= 2);
  await new Promise((resolve) => setTimeout(resolve, 200));
  const after = await gameState(page);
  assert.equal(after.audio.shots - before.audio.shots, 2);
  assert.ok(after.character.coins >= before.character.coins + 2, JSON.stringify(after.character));
  assert.deepEqual(await pageErrors(page), []);
});

test("the rewarded advertisement pays 1000 coins when watched, nothing when closed early", async () => {
  const page = await newGame();
  await startPlaying(page);
  await tap(page, COIN_BUTTON);
  await waitForState(page, (state) => state.panels.includes("MESSAGE"));
  await tap(page, CONFIRM);
  await waitForAd(page);
  await waitForState(page, (state) => state.character.coins === 1000, { timeout: 10000 });
  await assert.rejects(rectOf(page, "ad:close"), /no advertisement is shown/);

  // The offer stays up: again, and closed before its end.
  await tap(page, CONFIRM);
  await waitForAd(page);
  await tap(page, "ad:close");
  await waitForAd(page, { shown: false });
  await new Promise((resolve) => setTimeout(resolve, 3500));
  assert.equal(await coins(page), 1000, "closed early pays nothing");
  const said = (await page.record()).console.map((line) => line.text);
  assert.ok(said.includes('android: answers ReceiveRewardFromAndroid "Reward"'), said.join("\n"));
  assert.ok(said.includes('android: answers ReceiveRewardFromAndroid "fail: closed early"'), said.join("\n"));
  assert.deepEqual(await pageErrors(page), []);
});

test("Space and Enter tap for speed and Esc goes back, as on the desktop", async () => {
  const page = await newGame();
  await startPlaying(page);
  await page.press("Space");
  await page.press("Enter");
  await waitForState(page, (state) => state.audio.shots >= 2);
  await page.press("Escape");
  await waitForState(page, (state) => state.panels.includes("PAUSE"));
  await page.press("Escape");
  await waitForState(page, (state) => state.panels.join() === "MAIN");
  assert.deepEqual(await pageErrors(page), []);
});

test("退出游戏 saves and ends the game on a plain screen, and 再玩一次 plays again", async () => {
  const page = await newGame();
  await tap(page, "UICanvas/Panel-Start/BG/Button-ExitGame");
  await page.waitForFunction(() => window.tapdash.ended);
  const ended = await page.evaluate(() => {
    const screen = document.querySelector("#ended");
    return {
      text: screen.querySelector("p").textContent,
      button: screen.querySelector("button").textContent,
      shown: getComputedStyle(screen).display !== "none",
    };
  });
  assert.deepEqual(ended, { text: "游戏已结束", button: "再玩一次", shown: true });
  const saved = await page.evaluate((key) => localStorage.getItem(key), PROGRESS_KEY);
  assert.ok(saved && JSON.parse(saved).values.Coin_Dynamic === 0, "the progress was saved");
  assert.ok((await page.record()).console.some((line) => line.text === "android: ADShowQuit"));

  // The page is loaded again: the old document's mark is gone once the new one runs.
  await page.evaluate(() => { window.before = true; });
  await page.tapElement("#ended button");
  await page.waitForFunction(() => !window.before && window.tapdash && window.tapdash.ready);
  assert.equal((await gameState(page)).sceneType, "START");
  assert.deepEqual(await pageErrors(page), []);
});
