// Two tabs of one browser (one player: they share the storage and the locks): one plays, the
// other says that the game is open elsewhere, and its button takes the game over. Whatever the
// order of earning, buying, hiding, taking over and closing, the tab that plays and the stored
// progress never lose a coin or a level that a tab had.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import {
  gameState, hidePage, openOrigin, openPage, progressDocument, PROGRESS_KEY, startBrowser,
  startPlaying, tap, waitForState,
} from "./harness.mjs";

const SPEED = "UICanvas/Panel-Main/BG/Empty-Character/Button-ClickAddSpeed";
const UPGRADE = "UICanvas/Panel-Main/BG/Button-Upgrade";
const BUY_SPEED = "UICanvas/Panel-Main/Panel-Upgrade/BG/Empty-Speed/Button-ConsumeCoin";
const CLOSE_UPGRADE = "UICanvas/Panel-Main/Panel-Upgrade/BG/Button-Close";
// Enough for every purchase below (3000 each).
const START_COINS = 14000;

let site;
before(async () => { site = await startBrowser(); });
after(async () => { await site.close(); });

// Two tabs at once need a driver of whole tabs (puppeteer's); the harness's page may wrap one.
const SKIP = process.env.TAPDASH_ENGINE === "webkit" && "WebKit's WebDriver here drives one window";
const tabPage = (page) => page.page || page;

const tabOf = (page) => page.evaluate(() => window.tapdash && window.tapdash.tab);
const waitForTab = (page, tab) =>
  page.waitForFunction((t) => window.tapdash && window.tapdash.tab === t, { polling: 50 }, tab);
const waitForPlay = (page) =>
  page.waitForFunction(() => window.tapdash && window.tapdash.tab === "playing" && window.tapdash.ready,
                       { polling: 50, timeout: 20000 });
const errorsOf = async (page) => (typeof page.record === "function" ? await page.record() : page.record).errors;

// What a player keeps: the coins and the speed level.
const progressOf = (state) => ({ coins: state.character.coins, speed: state.character.levels.speed });

// One player's tabs by name, and the progress the last playing tab had.
class Player {
  constructor(context, { withoutLocks }) {
    this.context = context;
    this.withoutLocks = withoutLocks;
    this.pages = {};
    this.played = new Set();
    this.had = { coins: START_COINS, speed: 1 };
  }

  static async start(options) {
    const player = new Player(await site.newPlayer(), options);
    const seed = await openPage(player.context);
    await openOrigin(seed, site.url);
    await seed.evaluate((key, text) => localStorage.setItem(key, text), PROGRESS_KEY,
                        progressDocument({ Coin_Dynamic: START_COINS }));
    await tabPage(seed).close();
    return player;
  }

  async open(name) {
    const page = await openPage(this.context);
    this.pages[name] = page;
    tabPage(page).setDefaultTimeout(20000);
    // As in a browser that has BroadcastChannel but no Web Locks.
    if (this.withoutLocks) await tabPage(page).evaluateOnNewDocument(() => { delete Navigator.prototype.locks; });
    await page.goto(site.url, { waitUntil: "load" });
    if (this.withoutLocks) assert.equal(await page.evaluate(() => "locks" in navigator), false);
    if (this.playingName) return waitForTab(page, "elsewhere");
    await this.nowPlays(name);
  }

  // The tab now playing starts from what the tab before it had, never less.
  async nowPlays(name) {
    const page = this.pages[name];
    await waitForPlay(page);
    this.playingName = name;
    this.played.add(name);
    const now = progressOf(await gameState(page));
    assert.ok(now.coins >= this.had.coins, `${name} plays with ${now.coins} coins, had ${this.had.coins}`);
    assert.equal(now.speed, this.had.speed, `${name} plays at speed level ${now.speed}`);
    this.had = now;
  }

  // The player looks at the tab they play in.
  async mainScreen(page) {
    await tabPage(page).bringToFront();
    const state = await gameState(page);
    if (state.sceneType === "START") await startPlaying(page);
  }

  async earn(name) {
    const page = this.pages[name];
    await this.mainScreen(page);
    const before = (await gameState(page)).character.coins;
    for (let i = 0; i < 3; ++i) await tap(page, SPEED);
    await waitForState(page, `(state) => state.character.coins >= ${before + 3}`);
    this.had = progressOf(await gameState(page));
  }

  async buy(name) {
    const page = this.pages[name];
    await this.mainScreen(page);
    const speed = (await gameState(page)).character.levels.speed;
    await tap(page, UPGRADE);
    await waitForState(page, (state) => state.panels.includes("UPGRADE"));
    await tap(page, BUY_SPEED);
    await waitForState(page, `(state) => state.character.levels.speed === ${speed + 1}`);
    await tap(page, CLOSE_UPGRADE);
    await waitForState(page, (state) => !state.panels.includes("UPGRADE"));
    this.had = progressOf(await gameState(page));
  }

  async takeOver(name) {
    const page = this.pages[name];
    const before = this.playingName && this.pages[this.playingName];
    // A tab that has played starts afresh to play again.
    const reloads = this.played.has(name) ? tabPage(page).waitForNavigation({ waitUntil: "load" }) : null;
    await tabPage(page).bringToFront();
    await tabPage(page).click("#elsewhere button");
    if (reloads) await reloads;
    await this.nowPlays(name);
    if (before && before !== page) assert.equal(await tabOf(before), "elsewhere");
  }

  async hide(name) {
    const hidden = await hidePage(this.pages[name]);
    await hidden.show();
  }

  async close(name) {
    await tabPage(this.pages[name]).close({ runBeforeUnload: true });
    delete this.pages[name];
    if (this.playingName === name) this.playingName = null;
  }

  async reload(name) {
    const page = this.pages[name];
    if (this.playingName === name) this.playingName = null;
    await page.reload();
    if (this.playingName) return waitForTab(page, "elsewhere");
    await this.nowPlays(name);
  }

  async run(step) {
    const [first, second] = step.split(" ");
    if (first === "open") return this.open(second);
    if (first === "hide") return this.hide(second);
    if (first === "close") return this.close(second);
    if (first === "reload") return this.reload(second);
    const actions = { earns: "earn", buys: "buy", "takes": "takeOver" };
    return this[actions[second]](first);
  }
}

const ORDERINGS = [
  ["open A", "A earns", "open B", "B takes over", "B buys", "A takes over", "A earns", "close A", "reload B"],
  ["open A", "A buys", "open B", "hide A", "B takes over", "B earns", "close B", "A takes over", "A buys"],
  ["open A", "open B", "B takes over", "B earns", "close A", "B buys", "reload B"],
  ["open A", "A earns", "open B", "B takes over", "hide A", "B buys", "A takes over", "close B", "A earns"],
];

const CASES = [
  ...ORDERINGS.map((ordering) => ({ ordering, withoutLocks: false })),
  { ordering: ORDERINGS[0], withoutLocks: true },
];

for (const { ordering, withoutLocks } of CASES) {
  test(ordering.join(", ") + (withoutLocks ? " (no Web Locks)" : ""), { timeout: 90000, skip: SKIP }, async () => {
    const player = await Player.start({ withoutLocks });
    for (const step of ordering) await player.run(step);

    // Hiding the playing tab saves: the stored progress is what that tab shows.
    const name = player.playingName;
    const page = player.pages[name];
    await player.hide(name);
    const shown = progressOf(await gameState(page));
    const stored = JSON.parse(await page.evaluate((key) => localStorage.getItem(key), PROGRESS_KEY)).values;
    assert.deepEqual({ coins: stored.Coin_Dynamic, speed: stored.SpeedLevel_Dynamic }, shown);
    assert.ok(shown.coins >= player.had.coins, JSON.stringify({ shown, had: player.had }));
    assert.equal(shown.speed, player.had.speed);
    for (const each of Object.values(player.pages)) assert.deepEqual(await errorsOf(each), []);
    await player.context.close();
  });
}
