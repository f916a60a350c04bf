// Installable and offline: the manifest and its icons, the service worker keeping every file
// of the site, the game starting with the server gone, and a new build replacing the old cache.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";

import {
  gameState, openGame, openPage, pageErrors, SITE, startBrowser, startPlaying, tap, waitForState,
} from "./harness.mjs";

const WORKER_MAKER = new URL("../../src/platform/web/tools/MakeServiceWorker.cmake", import.meta.url).pathname;
const WORKER_TEMPLATE = new URL("../../src/platform/web/site/service-worker.js.in", import.meta.url).pathname;

let site;
before(async () => { site = await startBrowser(); });
after(async () => { await site.close(); });

function siteFiles(root) {
  return fs.readdirSync(root, { recursive: true, withFileTypes: true })
    .filter((entry) => entry.isFile())
    .map((entry) => path.relative(root, path.join(entry.parentPath || entry.path, entry.name)))
    .filter((name) => name !== "service-worker.js")
    .sort();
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
    assert.deepEqual(copy.keys, ["", ...siteFiles(SITE)].sort());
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

test("a new build replaces the old cache", async () => {
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), "tapdash-site-"));
  fs.cpSync(SITE, copy, { recursive: true });
  const server = await site.serve(copy);
  try {
    const page = await openPage(await site.newPlayer());
    await openGame(page, server.url);
    const first = await waitForOfflineCopy(page);
    // The next build changes one file; the build writes its service worker again.
    fs.appendFileSync(path.join(copy, "tapdash-page.js"), "\n// the next build\n");
    execFileSync("cmake", [`-DSITE=${copy}`, `-DTEMPLATE=${WORKER_TEMPLATE}`,
                           `-DOUTPUT=${path.join(copy, "service-worker.js")}`, "-P", WORKER_MAKER]);
    await openGame(page, server.url);
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    await page.waitForFunction((old) => caches.keys().then((names) =>
      names.length === 1 && names[0] !== old), { timeout: 20000 }, first.names[0]);
    assert.deepEqual(await pageErrors(page), []);
  } finally {
    await server.close();
    fs.rmSync(copy, { recursive: true, force: true });
  }
});
