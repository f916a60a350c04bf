// Installable and offline: the manifest and its icons, the service worker keeping every file
// of the site, and the game starting with the server gone (update.test.mjs brings a new build
// to a returning player).
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";

import {
  gameState, openGame, openPage, pageErrors, SITE, startBrowser, startPlaying, tap, waitForState,
} from "./harness.mjs";

let site;
before(async () => { site = await startBrowser(); });
after(async () => { await site.close(); });

function siteFiles(root) {
  return fs.readdirSync(root, { recursive: true, withFileTypes: true })
    .filter((entry) => entry.isFile())
    .map((entry) => path.relative(root, path.join(entry.parentPath || entry.path, entry.name)))
    .sort();
}

// What the worker keeps: the page as "" (the site's own address), the manifest, and every
// file named after its content; not itself, which the browser keeps.
function keptFiles(root) {
  return ["", ...siteFiles(root).filter((name) => name !== "index.html" && name !== "service-worker.js")].sort();
}

// Waits until the service worker controls the page and its cache is complete.
async function waitForOfflineCopy(page) {
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  return page.evaluate(async () => {
    const names = await caches.keys();
    const cache = await caches.open(names[0]);
    const keys = (await cache.keys()).map((request) => new URL(request.url).pathname.slice(1));
    return { names, keys: keys.sort() };
  });
}

test("the manifest names the game and its icons are there at 192 and 512 pixels", async () => {
  const page = await openGame(await openPage(await site.newPlayer()), site.url);
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector("link[rel=manifest]").href;
    return (await fetch(link)).json();
  });
  assert.equal(manifest.name, "极速冲刺");
  assert.equal(manifest.display, "standalone");
  assert.equal(manifest.orientation, "portrait");
  for (const icon of manifest.icons) {
    const size = await page.evaluate(async (src) => {
      const bitmap = await createImageBitmap(await (await fetch(src)).blob());
      return `${bitmap.width}x${bitmap.height}`;
    }, icon.src);
    assert.equal(size, icon.sizes);
  }
  assert.deepEqual(manifest.icons.map((icon) => icon.sizes), ["192x192", "512x512"]);
});

test("after one visit every file is kept and the game starts with no network", async () => {
  // A server of its own, so that stopping it takes the network away from this test only.
  const server = await site.serve(SITE);
  const page = await openPage(await site.newPlayer());
  try {
    await openGame(page, server.url);
    const copy = await waitForOfflineCopy(page);
    assert.equal(copy.names.length, 1);
    assert.match(copy.names[0], /^tapdash-[0-9a-f]{16}$/);
    assert.deepEqual(copy.keys, keptFiles(SITE));
  } finally {
    await server.close();
  }
  await openGame(page, server.url);
  assert.equal((await gameState(page)).sceneType, "START");
  // Drawn and played as with the network: every picture, the font, a touch, a tap.
  await page.waitForFunction(() => window.tapdash.drawn, { timeout: 20000 });
  await startPlaying(page);
  await tap(page, "UICanvas/Panel-Main/BG/Empty-Character/Button-ClickAddSpeed");
  await waitForState(page, (state) => state.character.coins >= 1);
  assert.deepEqual(await pageErrors(page), []);
});

// Chromium answers a returning player's hashed files from the site's cache itself (the
// worker's static routes), without waiting on the worker's script for each. A route the
// browser refused would be silently dropped and every file would go through the worker
// again: the resource timings say which way each file came.
test("a returning visit has its hashed files from the cache without the worker's script", async (t) => {
  if (site.engine !== "chromium") return t.skip("only Chromium has the worker's static routes");
  const player = await site.newPlayer();
  const first = await openGame(await openPage(player), site.url);
  await waitForOfflineCopy(first);
  // One tab plays at a time: the player comes back once the first is closed.
  await first.page.close();
  const again = await openGame(await openPage(player), site.url);
  const ways = await again.evaluate(() => performance.getEntriesByType("resource")
    .filter((entry) => /\.[0-9a-f]{10}\./.test(entry.name))
    .map((entry) => ({
      file: entry.name.replace(/^.*\//, ""),
      way: `${entry.workerMatchedSourceType}/${entry.workerFinalSourceType}`,
    })));
  const files = ways.map((each) => each.file);
  for (const kind of [".wasm", ".data", ".woff2", ".js"]) {
    assert.ok(files.some((file) => file.endsWith(kind)), `no ${kind} file among ${files.join(", ")}`);
  }
  assert.deepEqual(ways.filter((each) => each.way !== "cache/cache"), []);
  assert.deepEqual(await pageErrors(again), []);
});
