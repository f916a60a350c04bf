// The game's sound in a real browser: the pause panel's switches silence the music's Web Audio
// gain and drop the coin sounds at once, and the choice is in localStorage and back after a
// reload; an ad break is silent too.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import {
  gameState, nextFrames, openGame, openPage, pageErrors, PROGRESS_KEY, startBrowser, startPlaying, tap, waitForAd,
  waitForGame,
  waitForState,
} from "./harness.mjs";

let site;
before(async () => { site = await startBrowser(); });
after(async () => { await site.close(); });

const PAUSE = "UICanvas/Panel-Main/BG/Button-Pause";
const MUSIC = "UICanvas/Panel-Main/Panel-Pause/BG/Button-Music";
const SOUND = "UICanvas/Panel-Main/Panel-Pause/BG/Button-Sound";
const RESUME = "UICanvas/Panel-Main/Panel-Pause/BG/Button-Cancel";
const SPEED_BUTTON = "UICanvas/Panel-Main/BG/Empty-Character/Button-ClickAddSpeed";

const report = (page) => page.evaluate(() => window.tapdash.sound());
const music = (sound) => sound.channels.find((channel) => /\/BG\.\w+$/.test(channel.file));
const stored = async (page) =>
  JSON.parse(await page.evaluate((key) => localStorage.getItem(key), PROGRESS_KEY)).values;

test("switched off, the music's gain is 0 and no coin sound plays; a reload keeps them off", async () => {
  const page = await openGame(await openPage(await site.newPlayer()), site.url);
  await startPlaying(page);
  await page.waitForFunction(() => window.tapdash.sound().state === "running");
  const first = await report(page);
  assert.ok(music(first).gain > 0, "heard at first");
  // An idle channel stays out of the audio graph: the audio thread would work on it anyway.
  assert.equal(first.joined, first.channels.filter((channel) => channel.sounding).length,
               "only the channels that sound are joined to the output");

  await tap(page, PAUSE);
  await waitForState(page, (state) => state.panels.includes("PAUSE"));
  await tap(page, MUSIC);
  await tap(page, SOUND);
  await waitForState(page, (state) => !state.audio.music && !state.audio.soundEffects);
  await page.waitForFunction(() => window.tapdash.sound().channels.every((channel) => channel.gain === 0));
  const silenced = music(await report(page));
  assert.equal(silenced.sounding, true, "the music goes on, unheard");
  const values = await stored(page);
  assert.equal(values.MusicOn, 0);
  assert.equal(values.SoundEffectsOn, 0);

  await tap(page, RESUME);
  await waitForState(page, (state) => state.panels.length === 1);
  for (let i = 0; i < 5; ++i) await tap(page, SPEED_BUTTON);
  await waitForState(page, (state) => state.audio.shots >= 5);
  assert.equal((await report(page)).shotsPlaying, 0, "no coin sound");

  await page.reload();
  await waitForGame(page);
  const state = await gameState(page);
  assert.equal(state.audio.music, false);
  assert.equal(state.audio.soundEffects, false);
  await startPlaying(page);
  await page.waitForFunction(() => window.tapdash.sound().state === "running");
  await nextFrames(page);
  assert.equal(music(await report(page)).gain, 0, "still off after the reload");

  // On again: heard at the music's own volume.
  await tap(page, PAUSE);
  await waitForState(page, (state) => state.panels.includes("PAUSE"));
  await tap(page, MUSIC);
  await page.waitForFunction(() => {
    const channel = window.tapdash.sound().channels.find((c) => /\/BG\.\w+$/.test(c.file));
    return channel && channel.gain > 0;
  });
  assert.equal((await stored(page)).MusicOn, 1);
  assert.deepEqual(await pageErrors(page), []);
});

test("while the stand-in's advertisement shows, the game is not heard", async () => {
  const page = await openGame(await openPage(await site.newPlayer()), site.url);
  await startPlaying(page);
  await page.waitForFunction(() => window.tapdash.sound().state === "running");
  const volume = music(await report(page)).gain;
  assert.ok(volume > 0);

  await tap(page, "UICanvas/Panel-Main/BG/Button-RemainCoin");
  await waitForState(page, (state) => state.panels.includes("MESSAGE"));
  await tap(page, "UICanvas/Panel-Message/BG/Button-Confirm");
  await waitForAd(page);
  await page.waitForFunction(() => window.tapdash.sound().channels.every((channel) => channel.gain === 0));
  assert.equal(music(await report(page)).sounding, true, "the music goes on, unheard");

  await waitForAd(page, { shown: false });
  await page.waitForFunction((wanted) => {
    const channel = window.tapdash.sound().channels.find((c) => /\/BG\.\w+$/.test(c.file));
    return channel && channel.gain === wanted;
  }, {}, volume);
  assert.deepEqual(await pageErrors(page), []);
});
