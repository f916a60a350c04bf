// node bench/web-start-profile.mjs [--top N] [--save FILE.cpuprofile]: what the game's wasm runs from navigation to its
// first complete frame in headless Chromium. Chromium compiles each wasm function the first
// time it is called, so every distinct function the start calls costs its compile on the
// main thread; this prints how many there are and how many bytes of code they hold, beside the
// whole module, and the functions the CPU profile found most often, by their own time.
// Names need a site linked with --profiling-funcs (TAPDASH_SITE=... to point at one); without
// them functions are shown by number.
import fs from "node:fs";
import path from "node:path";

import { option } from "./web-bench.mjs";

const { PHONE } = await import("../tests/web/harness.mjs");
const { startServer } = await import("../src/platform/web/tools/serve.mjs");
const { createRequire } = await import("node:module");
const puppeteer = createRequire(path.join(process.env.TAPDASH_NODE_MODULES, "x.js"))("puppeteer-core");

const site = process.env.TAPDASH_SITE;
const top = option("--top", 30);

// The module's functions: each one's body size in bytes and its name, if the module has them.
function readModule(bytes) {
  let at = 8;
  const leb = () => {
    let value = 0;
    let shift = 0;
    let byte;
    do {
      byte = bytes[at++];
      value += (byte & 0x7f) * 2 ** shift;
      shift += 7;
    } while (byte & 0x80);
    return value;
  };
  const text = () => {
    const length = leb();
    const value = bytes.subarray(at, at + length).toString("utf8");
    at += length;
    return value;
  };
  let imported = 0;
  const sizes = [];
  const names = new Map();
  while (at < bytes.length) {
    const id = bytes[at++];
    const size = leb();
    const end = at + size;
    if (id === 2) {
      for (let count = leb(); count > 0; count--) {
        text();
        text();
        const kind = bytes[at++];
        if (kind === 0) { leb(); imported++; }
        else if (kind === 1) { at++; const flags = leb(); leb(); if (flags & 1) leb(); }
        else if (kind === 2) { const flags = leb(); leb(); if (flags & 1) leb(); }
        else if (kind === 3) { at += 2; }
        else if (kind === 4) { at++; leb(); }
      }
    } else if (id === 10) {
      for (let count = leb(); count > 0; count--) {
        const body = leb();
        sizes.push(body);
        at += body;
      }
    } else if (id === 0 && text() === "name") {
      while (at < end) {
        const sub = bytes[at++];
        const subEnd = at + leb();
        if (sub === 1) for (let count = leb(); count > 0; count--) names.set(leb(), text());
        at = subEnd;
      }
    }
    at = end;
  }
  return { imported, sizes, names };
}

const siteNames = JSON.parse(fs.readFileSync(path.join(path.dirname(site), "site-names.json"), "utf8"));
const wasmFile = path.join(site, siteNames["tapdash.wasm"] || "tapdash.wasm");
const module = readModule(fs.readFileSync(wasmFile));
const nameOf = (index) => module.names.get(index) || `function ${index}`;

const server = await startServer(site, 0, {});
const lines = [];
const browser = await puppeteer.launch({
  executablePath: process.env.TAPDASH_CHROMIUM || "/usr/bin/chromium",
  headless: true,
  // As root (CI) Chromium's own sandbox cannot start.
  args: [...(process.getuid?.() === 0 ? ["--no-sandbox"] : []), "--no-first-run", "--disable-dev-shm-usage", "--js-flags=--trace-wasm-compilation-times"],
});
browser.process().stdout.on("data", (chunk) => lines.push(chunk.toString()));
browser.process().stderr.on("data", (chunk) => lines.push(chunk.toString()));
const context = await browser.createBrowserContext();
const page = await context.newPage();
await page.setViewport(PHONE);
const session = await page.createCDPSession();
await session.send("Profiler.enable");
await session.send("Profiler.setSamplingInterval", { interval: 100 });
await session.send("Profiler.start");
await page.goto(server.url, { waitUntil: "domcontentloaded" });
await page.waitForFunction(() => performance.getEntriesByName("tapdash-first-complete-frame").length > 0,
                           { timeout: 60000, polling: 20 });
// What V8 had printed by then: the compiles the start waited for.
const startLines = lines.join("").split("\n");
const { profile } = await session.send("Profiler.stop");
// --save FILE keeps the profile, for Chromium's DevTools (Performance, load profile).
const saveAt = process.argv.indexOf("--save");
if (saveAt > 0) fs.writeFileSync(process.argv[saveAt + 1], JSON.stringify(profile));
const marks = await page.evaluate(() => performance.getEntriesByType("mark").map((m) => [m.name, m.startTime]));
await browser.close();
await server.close();

for (const [name, at] of marks) console.log(`${at.toFixed(0).padStart(6)} ms  ${name}`);

// Each function compiled, as V8 prints it: "Compiled function 0x...#N using Liftoff, took X μs
// and ... bytes; bodysize B codesize C". Liftoff is the first, lazy compile; TurboFan's lines are
// the hot functions' later tier-up, off the main thread.
const compiled = new Map();
let tierUps = 0;
for (const line of startLines) {
  const match = line.match(/#(\d+) using (\w+), took (\d+) .s.*bodysize (\d+)/);
  if (!match) continue;
  if (match[2] !== "Liftoff") { tierUps++; continue; }
  compiled.set(Number(match[1]), { micros: Number(match[3]), bytes: Number(match[4]) });
}
const whole = module.sizes.reduce((sum, size) => sum + size, 0);
const sum = (key) => [...compiled.values()].reduce((total, each) => total + each[key], 0);
console.log(`functions compiled by the first complete frame: ${compiled.size} of ${module.sizes.length}, ` +
            `${(sum("bytes") / 1024).toFixed(0)} KiB of ${(whole / 1024).toFixed(0)} KiB of code, ` +
            `${(sum("micros") / 1000).toFixed(1)} ms of compiling (${tierUps} tier-ups besides)`);
console.log("the largest of them:");
for (const [index, each] of [...compiled].sort((a, b) => b[1].bytes - a[1].bytes).slice(0, top)) {
  console.log(`${String(each.bytes).padStart(8)} B ${(each.micros / 1000).toFixed(2).padStart(6)} ms  ${nameOf(index)}`);
}

// Self time per function of the CPU profile, the wasm's and the page's.
const interval = (profile.endTime - profile.startTime) / profile.samples.length / 1000;
const hits = new Map(profile.nodes.map((node) => [node.id, 0]));
for (const id of profile.samples) hits.set(id, hits.get(id) + 1);
const self = new Map();
for (const node of profile.nodes) {
  const { functionName, url } = node.callFrame;
  const key = `${functionName || "(anonymous)"}  ${url.replace(/^.*\//, "")}`;
  self.set(key, (self.get(key) || 0) + hits.get(node.id));
}
console.log(`\nself time by function (profile of ${(profile.endTime - profile.startTime) / 1000 | 0} ms):`);
for (const [key, count] of [...self].sort((a, b) => b[1] - a[1]).slice(0, top)) {
  console.log(`${(count * interval).toFixed(1).padStart(7)} ms  ${key}`);
}

// Time with callees, for the wasm's functions: where main and the first frames spend theirs
// (a function on the stack twice counts once).
const parentOf = new Map();
for (const node of profile.nodes) for (const child of node.children || []) parentOf.set(child, node.id);
const byId = new Map(profile.nodes.map((node) => [node.id, node]));
const total = new Map();
for (const node of profile.nodes) {
  const count = hits.get(node.id);
  if (!count) continue;
  const seen = new Set();
  for (let id = node.id; id !== undefined; id = parentOf.get(id)) {
    const { functionName, url } = byId.get(id).callFrame;
    if (!url.endsWith(".wasm") || seen.has(functionName)) continue;
    seen.add(functionName);
    total.set(functionName, (total.get(functionName) || 0) + count);
  }
}
console.log("\nthe wasm's functions by time with their callees (compiling on first call included):");
for (const [name, count] of [...total].sort((a, b) => b[1] - a[1]).slice(0, top)) {
  console.log(`${(count * interval).toFixed(1).padStart(7)} ms  ${name}`);
}
