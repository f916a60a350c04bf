// The game without a pointer in the browser: the keys the page hands over through the game's
// own table of bindings (the desktop's), a whole game played by them; panels without their
// fade for a player who asks for less motion; and the ended screen's button, which appears
// under the finger that ended the game, ignoring that finger's click.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import {
  gameState, nextFrames, openGame, openOrigin, openPage, pageErrors, progressDocument, PROGRESS_KEY, startBrowser, startPlaying,
  tap, waitForGame, waitForState,
} from "./harness.mjs";

let site;
before(async () => { site = await startBrowser(); });
after(async () => { await site.close(); });

const MAIN = "UICanvas/Panel-Main/BG/";
const UPGRADE = "UICanvas/Panel-Main/Panel-Upgrade/BG/";
const CAR = "UICanvas/Panel-Main/Panel-Car/BG/";

// A new player with 14000 coins, on the start screen.
async function richGame() {
  const page = await openOrigin(await openPage(await site.newPlayer()), site.url);
  await page.evaluate((key, text) => localStorage.setItem(key, text), PROGRESS_KEY,
                      progressDocument({ Coin_Dynamic: 14000 }));
  return openGame(page, site.url);
}

// A key pressed and let go, then the focus (or whatever `test` waits for) as the game has it.
async function press(page, key, test) {
  await page.press(key);
  if (test) await waitForState(page, test);
}
async function focusAfter(page, key, path, modifiers = {}) {
  await page.press(key, modifiers);
  await waitForState(page, new Function("state", `return state.focus === ${JSON.stringify(path)};`));
}

test("a whole game by keys: start, an upgrade, a car and a challenge won", async () => {
  const page = await richGame();
  await focusAfter(page, "Tab", "UICanvas/Panel-Start/BG/Button-StartGame");
  await press(page, "Enter", (state) => state.panels.join() === "MAIN");
  assert.equal((await gameState(page)).focus, null, "a new screen starts without a focus");

  await focusAfter(page, "Tab", MAIN + "Button-RemainCoin");
  await focusAfter(page, "ArrowDown", MAIN + "Button-Upgrade");
  await press(page, "Enter", (state) => state.panels.join() === "MAIN,UPGRADE");
  await focusAfter(page, "Tab", UPGRADE + "Empty-Speed/Button-ConsumeCoin");
  await press(page, "Enter", (state) => state.character.levels.speed === 2);
  await press(page, "Escape", (state) => state.panels.join() === "MAIN");

  await focusAfter(page, "Tab", MAIN + "Button-RemainCoin");
  await focusAfter(page, "ArrowDown", MAIN + "Button-Upgrade");
  await focusAfter(page, "ArrowRight", MAIN + "Button-Car");
  await press(page, " ", (state) => state.panels.join() === "MAIN,CAR");
  await focusAfter(page, "Tab", CAR + "Empty-Car1/Button-Buy");
  await press(page, "Enter", (state) => state.character.car === 1);
  await press(page, "Escape", (state) => state.panels.join() === "MAIN");

  // Shift+Tab walks back from the coins to the last button of the screen and on to the run.
  await focusAfter(page, "Tab", MAIN + "Button-RemainCoin");
  await focusAfter(page, "Tab", MAIN + "Button-Pause");
  await focusAfter(page, "Tab", MAIN + "Button-Run");
  await press(page, "Enter", (state) => state.panels.join() === "MAIN,MESSAGE");
  await focusAfter(page, "Tab", "UICanvas/Panel-Message/BG/Button-Confirm");
  await press(page, "Enter", (state) => state.sceneType === "RUN");
  // Nothing is focused on the run screen: Space taps for speed until the challenge is won.
  const won = async () => (await gameState(page)).panels.join() === "RUN,MESSAGE";
  for (let i = 0; i < 400 && !(await won()); ++i) await page.press(" ");
  await waitForState(page, (state) => state.character.runLevel === 1);
  await focusAfter(page, "Tab", "UICanvas/Panel-Message/BG/Button-Confirm");
  await press(page, "Enter", (state) => state.panels.join() === "MAIN");
  assert.deepEqual(await pageErrors(page), []);
});

test("Shift+Tab walks back and a touch takes the focus away", async () => {
  const page = await richGame();
  await focusAfter(page, "Tab", "UICanvas/Panel-Start/BG/Button-StartGame");
  await focusAfter(page, "Tab", "UICanvas/Panel-Start/BG/Button-ExitGame");
  await focusAfter(page, "Tab", "UICanvas/Panel-Start/BG/Button-StartGame", { shift: true });
  await startPlaying(page);
  assert.equal((await gameState(page)).focus, null);
  assert.deepEqual(await pageErrors(page), []);
});

test("with prefers-reduced-motion a panel is drawn whole in its first frame", async () => {
  const page = await openPage(await site.newPlayer());
  await page.reduceMotion();
  await openGame(page, site.url);
  await startPlaying(page);
  // Esc, and the canvas two animation frames later: without the wish, the panel would be
  // fading in then. The keys are sent in the page so no time passes on the way.
  const shown = () => document.getElementById("game").toDataURL();
  const first = await page.evaluate(async () => {
    window.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape" }));
    window.dispatchEvent(new KeyboardEvent("keyup", { key: "Escape" }));
    for (let i = 0; i < 2; ++i) await new Promise((resolve) => requestAnimationFrame(resolve));
    return document.getElementById("game").toDataURL();
  });
  await waitForState(page, (state) => state.panels.includes("PAUSE"));
  await new Promise((resolve) => setTimeout(resolve, 400));
  assert.equal(await page.evaluate(shown), first, "nothing moved after the panel's first frame");
  assert.deepEqual(await pageErrors(page), []);
});

// A gamepad as the Gamepad API gives it (a standard layout's buttons and axes), here a
// stand-in the test moves: the page reads it every animation frame with the game's table.
test("a gamepad plays as on the desktop: d-pad and stick move the focus, A presses, B backs out, RT taps", async () => {
  const page = await openPage(await site.newPlayer());
  await page.beforeLoad(() => {
    const pad = { index: 0, connected: true, mapping: "standard", axes: [0, 0, 0, 0],
                  buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
    navigator.getGamepads = () => [pad];
    window.testPad = {
      set(button, value) { pad.buttons[button] = { pressed: value > 0.5, value }; },
      axis(axis, value) { pad.axes[axis] = value; },
      plugIn() { window.dispatchEvent(Object.assign(new Event("gamepadconnected"), { gamepad: pad })); },
    };
  });
  await openGame(page, site.url);
  const frames = () => nextFrames(page);
  const button = async (number, test) => {
    await page.evaluate((b) => window.testPad.set(b, 1), number);
    await frames();
    await page.evaluate((b) => window.testPad.set(b, 0), number);
    await frames();
    if (test) await waitForState(page, test);
  };
  await page.evaluate(() => window.testPad.plugIn());
  await button(13, (state) => state.focus === "UICanvas/Panel-Start/BG/Button-StartGame");
  await button(0, (state) => state.sceneType === "MAIN");
  // The loading screen leaves a moment after the main screen is there.
  await new Promise((resolve) => setTimeout(resolve, 500));
  const coins = (await gameState(page)).character.coins;
  await button(7, new Function("state", `return state.character.coins === ${coins + 1};`));
  await page.evaluate(() => window.testPad.axis(1, 0.9));
  await waitForState(page, (state) => state.focus === "UICanvas/Panel-Main/BG/Button-RemainCoin");
  await page.evaluate(() => window.testPad.axis(1, 0.4));  // not let go yet: no second move
  await frames();
  assert.equal((await gameState(page)).focus, MAIN + "Button-RemainCoin");
  await page.evaluate(() => window.testPad.axis(1, 0));
  await frames();
  await button(1, (state) => state.panels.join() === "MAIN,PAUSE");
  assert.deepEqual(await pageErrors(page), []);
});

// Pause → 退出游戏: the page shows 再玩一次 just where the finger was, and the browser's click
// that ends that very tap may arrive after it has appeared. It must not start a new game.
test("再玩一次 ignores the click of the tap that ended the game and plays on a tap of its own", async () => {
  const page = await openGame(await openPage(await site.newPlayer()), site.url);
  await startPlaying(page);
  await tap(page, MAIN + "Button-Pause");
  await waitForState(page, (state) => state.panels.includes("PAUSE"));
  await tap(page, "UICanvas/Panel-Main/Panel-Pause/BG/Button-Confirm");
  await page.waitForFunction(() => window.tapdash.ended);
  // The tap's click, arriving late, lands on the button now under the finger.
  const { x, y } = await page.evaluate(() => {
    const button = document.querySelector("#ended button");
    const box = button.getBoundingClientRect();
    const cx = box.x + box.width / 2, cy = box.y + box.height / 2;
    button.dispatchEvent(new MouseEvent("click", { bubbles: true, clientX: cx, clientY: cy }));
    return { x: cx, y: cy };
  });
  await new Promise((resolve) => setTimeout(resolve, 500));
  assert.equal(await page.evaluate(() => window.tapdash.ended), true, "still the ended screen");

  // The page is loaded again: the old document's mark is gone once the new one runs.
  await page.evaluate(() => { window.before = true; });
  await page.tap(x, y);
  await page.waitForFunction(() => !window.before && window.tapdash && window.tapdash.ready);
  assert.deepEqual(await pageErrors(page), []);
});
