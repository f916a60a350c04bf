// The bare page the web benchmarks measure the game's page beside: what the game's start screen
// needs and nothing else, made from what the game's page itself rasterises for that screen.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

import { openGame, openPage } from "../tests/web/harness.mjs";

const site = () => process.env.TAPDASH_SITE;
let names = null;

// Where the file the build first called NAME (tapdash.js) is in the site: its files carry
// names made from their contents, and the build says which is which.
export function builtFile(name) {
  names ||= JSON.parse(fs.readFileSync(path.join(site(), "..", "site-names.json"), "utf8"));
  return path.join(site(), names[name] || name);
}

// Every file the site's data packages hold, as { name, bytes }: the first package (its files
// listed in the loader in tapdash.js) and the one that comes after the first frame (its own
// index first: four bytes of length, little-endian, then that much JSON).
export function packagedFiles() {
  const loader = fs.readFileSync(builtFile("tapdash.js"), "utf8");
  const listed = JSON.parse(loader.match(/loadPackage\((\{"files":.*?\})\)/)[1]).files;
  const data = fs.readFileSync(builtFile("tapdash.data"));
  const files = listed.map((f) => ({ name: f.filename, bytes: data.subarray(f.start, f.end), later: false }));
  const laterFile = builtFile("tapdash-later.data");
  if (fs.existsSync(laterFile)) {
    const later = fs.readFileSync(laterFile);
    const length = later.readUInt32LE(0);
    const index = JSON.parse(later.subarray(4, 4 + length).toString("utf8"));
    const base = 4 + length;
    for (const f of index.files) {
      files.push({ name: f.name, bytes: later.subarray(base + f.start, base + f.end), later: true });
    }
  }
  return files;
}

// What the start screen rasterises before its first complete frame, read from a game page: each
// picture of the data package (found by its size) and the pixels it is made at.
export function watchRasters() {
  // The page hands each picture's bytes to its image as a data: URL.
  const bytesOf = (url) => (/^data:[^,]*;base64,/.test(url) ? atob(url.slice(url.indexOf(",") + 1)).length : null);
  window.benchRasters = [];
  const drawImage = CanvasRenderingContext2D.prototype.drawImage;
  CanvasRenderingContext2D.prototype.drawImage = function (image, ...rest) {
    if (image instanceof HTMLImageElement && !(window.tapdash && window.tapdash.drawn)) {
      window.benchRasters.push({ bytes: bytesOf(image.src), width: rest[2], height: rest[3] });
    }
    return drawImage.call(this, image, ...rest);
  };
}

// The bare page: what the game's start screen needs and nothing else. It loads the same font
// subset and rasterises the same pictures at the same sizes, draws them and a label on a
// canvas of the phone's size, and marks "bare-complete": a page that could not be faster at
// showing that screen.
export async function makeBarePage(browser) {
  const page = await openPage(await browser.newPlayer());
  await page.beforeLoad(watchRasters);
  await openGame(page, browser.url);
  await page.waitForFunction(() => window.tapdash.drawn, { timeout: 20000 });
  const rasters = await page.evaluate(() => window.benchRasters);
  await page.page.browserContext().close();
  const files = packagedFiles();
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "tapdash-bare-"));
  const pictures = [];
  for (const raster of rasters) {
    const file = files.find((f) => f.bytes.length === raster.bytes && /\.(svg|png)$/.test(f.name));
    if (!file) continue;
    const name = path.basename(file.name);
    fs.writeFileSync(path.join(dir, name), file.bytes);
    pictures.push({ file: name, width: raster.width, height: raster.height });
  }
  console.log(`The bare page: ${pictures.length} pictures of the start screen ` +
              `(${pictures.map((p) => `${p.file} ${p.width}x${p.height}`).join(", ")}) and the font`);
  fs.copyFileSync(builtFile("fonts/tapdash-cjk.woff2"), path.join(dir, "font.woff2"));
  fs.writeFileSync(path.join(dir, "index.html"), `<!doctype html>
<html lang="zh-CN"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<link rel="preload" href="font.woff2" as="font" type="font/woff2" crossorigin>
${pictures.map((p) => `<link rel="preload" href="${p.file}" as="fetch" crossorigin>`).join("\n")}
<style>html, body { margin: 0; background: #000; } canvas { display: block; width: 390px; }</style>
</head><body><canvas id="screen" width="1170" height="2080"></canvas><script>
const pictures = ${JSON.stringify(pictures)};
const screen = document.getElementById("screen").getContext("2d", { alpha: false });
const face = new FontFace("Bare", "url(font.woff2)");
document.fonts.add(face);
const made = pictures.map((p) => fetch(p.file).then((r) => r.blob()).then((blob) => new Promise((done, failed) => {
  const image = new Image();
  image.onload = () => {
    const canvas = document.createElement("canvas");
    canvas.width = p.width;
    canvas.height = p.height;
    canvas.getContext("2d").drawImage(image, 0, 0, p.width, p.height);
    done(canvas);
  };
  image.onerror = failed;
  image.src = URL.createObjectURL(blob);
})));
Promise.all([face.load(), ...made]).then(([, ...canvases]) => requestAnimationFrame(() => {
  for (const canvas of canvases) screen.drawImage(canvas, 0, 0);
  screen.font = "bold 48px Bare";
  screen.fillStyle = "#fff";
  screen.fillText("开始游戏", 400, 1600);
  performance.mark("bare-complete");
}));
</script></body></html>
`);
  return { dir, pictures };
}

