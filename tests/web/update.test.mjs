// A first visit downloads each file once, and a new build reaches a returning player on the
// next visit, behind each kind of static server a site is put on; offline the player then
// plays the new build. Build A is the site as built; build B is the same with a difference the
// test can read, in the page and in one of its scripts (a file named after its content), named
// by the build's own last step.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";

import {
  ENGINE, openGame, openPage, pageErrors, SITE, startBrowser, startPlaying, tap, waitForState,
} from "./harness.mjs";

const STAGE = process.env.TAPDASH_SITE_STAGE;
const PYTHON = process.env.TAPDASH_PYTHON || "python3";
const FINISH = new URL("../../src/platform/web/tools/finish_site.py", import.meta.url).pathname;
const WORKER_TEMPLATE = new URL("../../src/platform/web/site/service-worker.js.in", import.meta.url).pathname;

let site;
let buildB;
const folders = [];

function scratch() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "tapdash-update-"));
  folders.push(folder);
  return folder;
}

// Build B from the build's own files before naming: the page says so in a meta, a page script
// in a global of its own.
function makeBuildB() {
  const stage = scratch();
  fs.cpSync(STAGE, stage, { recursive: true });
  fs.appendFileSync(path.join(stage, "tapdash-page.js"), '\nwindow.tapdashBuild = "B";\n');
  const page = path.join(stage, "index.html");
  fs.writeFileSync(page, fs.readFileSync(page, "utf8")
    .replace("<title>", '<meta name="tapdash-build" content="B">\n<title>'));
  const out = scratch();
  execFileSync(PYTHON, [FINISH, stage, out, WORKER_TEMPLATE, path.join(stage, "names.json")]);
  return out;
}

// Puts a build where the server serves from, as an upload would: the old files go, and every
// file carries the time it was put there.
function deploy(root, build, time) {
  fs.rmSync(root, { recursive: true, force: true });
  fs.cpSync(build, root, { recursive: true });
  for (const entry of fs.readdirSync(root, { recursive: true, withFileTypes: true })) {
    if (entry.isFile()) fs.utimesSync(path.join(entry.parentPath || entry.path, entry.name), time, time);
  }
}

// The name of the cache a build's worker keeps its files in.
function cacheOf(build) {
  return fs.readFileSync(path.join(build, "service-worker.js"), "utf8").match(/const CACHE = "([^"]+)"/)[1];
}

// Which build the page shows: the page's own word and its script's.
async function buildOf(page) {
  return page.evaluate(() => {
    const meta = document.querySelector('meta[name="tapdash-build"]');
    return { page: meta ? meta.content : "A", script: window.tapdashBuild || "A" };
  });
}

// Waits until the build's worker is the one in charge with its cache complete and alone.
async function waitForWorkerOf(page, build) {
  await page.waitForFunction(async (cache) => {
    const names = await caches.keys();
    const registration = await navigator.serviceWorker.getRegistration();
    return names.length === 1 && names[0] === cache && navigator.serviceWorker.controller !== null &&
      registration.active !== null && registration.active.state === "activated" &&
      registration.installing === null && registration.waiting === null;
  }, { timeout: 30000 }, cacheOf(build));
}

// The files of a build, as the server names them ("/" is the page).
function filesOf(build) {
  return new Set(["/", ...fs.readdirSync(build, { recursive: true, withFileTypes: true })
    .filter((entry) => entry.isFile())
    .map((entry) => "/" + path.relative(build, path.join(entry.parentPath || entry.path, entry.name)))]);
}

// The files the loading bar counts (the wasm, the data, the font: nearly all the bytes), as
// the page's "tapdash-bytes" meta names them.
function countedOf(build) {
  const page = fs.readFileSync(path.join(build, "index.html"), "utf8");
  const meta = page.match(/<meta name="tapdash-bytes" content="([^"]*)">/)[1];
  return meta.split(" ").map((entry) => "/" + entry.split("=")[0]);
}

// WebKitGTK's automation session (WebKitWebDriver driving MiniBrowser) keeps no HTTP cache: a
// fetch with "force-cache" of a file the page has just loaded asks the server again. Its worker
// so downloads the page and its scripts a second time there.
const HTTP_CACHE = ENGINE !== "webkit";

// What a first visit asked the server for: every request a file of the build, and each file
// downloaded (a 200) once, the page's downloads handed to the service worker. Without an HTTP
// cache the worker downloads the page and its scripts a second time (the page cannot hand
// those over); everything else, the game's big files first, only once.
function assertDownloadedOnce(requests, build) {
  const files = filesOf(build);
  const downloads = new Map();
  for (const { path: file, status } of requests) {
    assert.ok(files.has(file) && (status === 200 || status === 304), `${file}: ${status}`);
    if (status === 200) downloads.set(file, (downloads.get(file) || 0) + 1);
  }
  const counted = countedOf(build);
  for (const [file, times] of downloads) {
    const most = HTTP_CACHE || !(file === "/" || file.endsWith(".js")) ? 1 : 2;
    assert.ok(times <= most, `${file} was downloaded ${times} times`);
  }
  for (const file of counted) assert.equal(downloads.get(file), 1, file);
}

before(async () => {
  site = await startBrowser();
  buildB = makeBuildB();
});
after(async () => {
  await site.close();
  for (const folder of folders) fs.rmSync(folder, { recursive: true, force: true });
});

// The kinds of server: ours (always asked again), one that only dates its files (browsers then
// keep a file a while without asking, as behind `python3 -m http.server`), and one that says
// to keep every file an hour.
for (const caching of ["no-cache", "last-modified", "max-age"]) {
  test(`behind a ${caching} server a first visit downloads each file once, the next shows the new build, ` +
       "and offline it plays", async () => {
    const root = path.join(scratch(), "site");
    const now = Date.now() / 1000;
    deploy(root, SITE, now - 3600);
    const server = await site.serve(root, { caching, record: true });
    const page = await openPage(await site.newPlayer());
    try {
      await openGame(page, server.url);
      await waitForWorkerOf(page, SITE);
      assert.deepEqual(await buildOf(page), { page: "A", script: "A" });
      assertDownloadedOnce(server.requests, SITE);

      deploy(root, buildB, now);
      await openGame(page, server.url);
      assert.deepEqual(await buildOf(page), { page: "B", script: "B" });
      await waitForWorkerOf(page, buildB);
    } finally {
      await server.close();
    }
    await openGame(page, server.url);
    assert.deepEqual(await buildOf(page), { page: "B", script: "B" });
    await startPlaying(page);
    await tap(page, "UICanvas/Panel-Main/BG/Empty-Character/Button-ClickAddSpeed");
    await waitForState(page, (state) => state.character.coins >= 1);
    assert.deepEqual(await pageErrors(page), []);
  });
}
