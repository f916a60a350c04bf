// node bench/lighthouse.mjs [--runs N] [--pairs N] [--docs]: Lighthouse's audit of the site, as a
// phone's browser would load it (Lighthouse's mobile form factor: a phone's screen, its CPU
// slowed four times and a slow 4G network simulated), beside the bare page bench/web-page.mjs
// measures the game against (bench/bare-page.mjs). Each pair audits both pages, which goes
// first alternating, in fresh headless Chromium profiles; the machine's load is printed with
// each run. --docs writes the medians into docs/web.md (between its Lighthouse markers).
//
// Lighthouse comes from npm at the version bench/lighthouse/package-lock.json holds, installed
// into build/web/lighthouse-npm on the first run; Chromium is Debian's. Build the site first
// (scripts/web --build). A benchmark, never a test: CI does not need Lighthouse.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

import { machineLoad as load, median, option, root, writeDocs } from "./web-bench.mjs";

const install = path.join(root, "tests/web/install-packages");
execFileSync(install, [path.dirname(process.env.TAPDASH_NODE_MODULES)], { stdio: "inherit" });
const lighthouseDir = path.join(root, "build/web/lighthouse-npm");
execFileSync(install, [lighthouseDir, path.join(root, "bench/lighthouse")], { stdio: "inherit" });

const modules = path.join(lighthouseDir, "node_modules");
const { default: lighthouse } = await import(path.join(modules, "lighthouse/core/index.js"));
const chromeLauncher = await import(path.join(modules, "chrome-launcher/dist/index.js"));
const { startBrowser } = await import("../tests/web/harness.mjs");
const { startServer } = await import("../src/platform/web/tools/serve.mjs");
const { makeBarePage } = await import("./bare-page.mjs");
const { writeBetween } = await import("./docs-figures.mjs");

const runs = option("--runs", 3);
const pairs = option("--pairs", 3);
const chromium = process.env.TAPDASH_CHROMIUM || "/usr/bin/chromium";

const CATEGORIES = ["performance", "accessibility", "best-practices", "seo"];
const GOALS = { performance: null, accessibility: 0.95, "best-practices": 1, seo: 1 };
// Lighthouse gives no score it could not work out (a page drawn on a canvas alone has no
// largest contentful paint, so no performance score): null, shown as "–".

// One audit of URL in a browser of its own (a fresh profile: a first visit).
async function audit(url) {
  const asRoot = typeof process.getuid === "function" && process.getuid() === 0;
  const chrome = await chromeLauncher.launch({
    chromePath: chromium,
    chromeFlags: ["--headless=new", "--disable-dev-shm-usage", ...(asRoot ? ["--no-sandbox"] : [])],
  });
  try {
    const result = await lighthouse(url, { port: chrome.port, output: "json", logLevel: "error",
                                           onlyCategories: CATEGORIES });
    const report = result.lhr;
    if (report.runtimeError) throw new Error(`Lighthouse: ${report.runtimeError.message}`);
    const scores = Object.fromEntries(CATEGORIES.map((name) => [name, report.categories[name].score]));
    // What keeps a category below 1: the audits that count in it and did not pass.
    const failing = [];
    for (const name of CATEGORIES) {
      for (const ref of report.categories[name].auditRefs) {
        const found = report.audits[ref.id];
        if (ref.weight > 0 && found.score !== null && found.score < 1) {
          failing.push(`${name}: ${ref.id} ${found.score}${found.displayValue ? ` (${found.displayValue})` : ""}`);
        }
      }
    }
    return {
      scores,
      cls: report.audits["cumulative-layout-shift"].numericValue ?? null,
      fcp: report.audits["first-contentful-paint"].numericValue ?? null,
      lcp: report.audits["largest-contentful-paint"].numericValue ?? null,
      failing,
      version: report.lighthouseVersion,
    };
  } finally {
    await chrome.kill();
  }
}

const site = await startServer(process.env.TAPDASH_SITE);
const making = await startBrowser();
let bare;
try {
  bare = await makeBarePage(making);
} finally {
  await making.close();
}
const bareSite = await startServer(bare.dir);

const game = [];
const barePage = [];
const s = (value) => (value === null || value === undefined ? "–" : value.toFixed(2));
const cls = (value) => (value === null || value === undefined ? "–" : value.toFixed(3));
const ms = (value) => (value === null || value === undefined ? "–" : `${value.toFixed(0)} ms`);
try {
  for (let run = 1; run <= runs; ++run) {
    console.log(`run ${run} of ${runs}: machine load ${load()} (1, 5, 15 min; ${os.cpus().length} cores)`);
    for (let i = 0; i < pairs; ++i) {
      const gameFirst = (run * pairs + i) % 2 === 0;
      const first = await audit(gameFirst ? site.url : bareSite.url);
      const second = await audit(gameFirst ? bareSite.url : site.url);
      const [g, b] = gameFirst ? [first, second] : [second, first];
      game.push(g);
      barePage.push(b);
      console.log(`  pair ${i + 1} (${gameFirst ? "game" : "bare page"} first): game ` +
                  CATEGORIES.map((name) => `${name} ${s(g.scores[name])}`).join(", ") +
                  `, CLS ${cls(g.cls)}, FCP ${ms(g.fcp)}, LCP ${ms(g.lcp)}; ` +
                  `bare page performance ${s(b.scores.performance)}, FCP ${ms(b.fcp)}, LCP ${ms(b.lcp)}`);
      for (const line of g.failing) console.log(`    game, below 1: ${line}`);
    }
  }
} finally {
  await site.close();
  await bareSite.close();
  fs.rmSync(bare.dir, { recursive: true, force: true });
}

const scoreOf = (audits, name) => median(audits.map((a) => a.scores[name]));
const range = (audits, name) => {
  const values = audits.map((a) => a.scores[name]).filter((value) => value !== null);
  if (!values.length) return "–";
  return `${s(Math.min(...values))}–${s(Math.max(...values))}`;
};
const reported = [...new Set(game.flatMap((a) => a.failing.map((line) => line.replace(/ [\d.]+( \(.*\))?$/, ""))))];
const table = [
  `Lighthouse ${game[0].version} (mobile: a phone's screen, 4× slower CPU and slow 4G simulated), headless ` +
  `Chromium, ${game.length} audits of each page (${pairs} pairs in each of ${runs} runs, alternating which goes ` +
  `first; machine load ${load()}, ${os.cpus().length} cores); medians, with the lowest and highest:`,
  "",
  "| | game | bare page | goal |",
  "|---|---|---|---|",
  ...CATEGORIES.map((name) => `| ${name} | ${s(scoreOf(game, name))} (${range(game, name)}) | ` +
    `${s(scoreOf(barePage, name))} | ${GOALS[name] === null ? "" : `≥ ${GOALS[name]}`} |`),
  `| cumulative layout shift | ${cls(median(game.map((a) => a.cls)))} | ` +
    `${cls(median(barePage.map((a) => a.cls)))} | 0 |`,
  `| first contentful paint (simulated) | ${ms(median(game.map((a) => a.fcp)))} | ` +
    `${ms(median(barePage.map((a) => a.fcp)))} | |`,
  `| largest contentful paint (simulated) | ${ms(median(game.map((a) => a.lcp)))} | ` +
    `${ms(median(barePage.map((a) => a.lcp)))} | |`,
  "",
  reported.length ? `What it still reports on the game's page: ${reported.join("; ")}.`
                  : "It reports nothing on the game's page.",
].join("\n");
console.log();
console.log(table);

if (writeDocs) writeBetween("web.md", "<!-- lighthouse: node bench/lighthouse.mjs --docs -->", "<!-- end of lighthouse -->", table);
