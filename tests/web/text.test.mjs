// The labels' text in the browser: where lines break (the browser's own line breaker, strict),
// the outline and bold, and the font the site ships, waited for before anything is drawn.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { openGame, openPage, pageErrors, siteName, startBrowser } from "./harness.mjs";

let site;
let page;
before(async () => {
  site = await startBrowser();
  page = await openGame(await openPage(await site.newPlayer()), site.url);
  await page.waitForFunction(() => window.tapdash.drawn, { timeout: 20000 });
});
after(async () => { await site.close(); });

// Texts the game shows, each broken at widths from six characters to the whole line.
const TEXTS = [
  "看完广告即可获得奖励，提前关闭没有奖励",
  "观看广告来获取1000金币",
  "是否接受3000米挑战获取6000金币",
  "挑战成功！获得2500金币",
  "小提示: 体力不足时停下来休息",
  "速度每级增加0.2米/秒，最高1.2米/秒",
];
const CLOSING = /^[，。、；：？！）」』》…,.!?:;)]/;

test("lines break where the Unicode rules allow, and a number keeps its unit as on the desktop", async () => {
  const broken = await page.evaluate(async (texts) => {
    const measure = document.createElement("canvas").getContext("2d");
    measure.font = `30px "Tapdash CJK"`;
    const cases = [];
    for (const each of texts) {
      for (let width = 180; width <= 600; width += 15) {
        const lines = window.tapdash.lines(each, 30, width);
        cases.push({ text: each, width, lines, widths: lines.map((line) => measure.measureText(line).width) });
      }
    }
    return cases;
  }, TEXTS);
  let wrapped = 0;
  for (const { text, width, lines, widths } of broken) {
    const where = `${text} at ${width}px: ${lines.join(" | ")}`;
    assert.equal(lines.join("").replace(/ /g, ""), text.replace(/ /g, ""), `nothing lost: ${where}`);
    widths.forEach((lineWidth) => assert.ok(lineWidth <= width + 0.5, `fits: ${where}`));
    lines.slice(1).forEach((line) => assert.doesNotMatch(line, CLOSING, `punctuation: ${where}`));
    // A number, and a number with its unit or counted word, stays on one line.
    for (const number of text.match(/\d+(米\/秒|\/秒|米|秒|金币)?/g) || []) {
      assert.ok(lines.some((line) => line.includes(number)), `${number} whole: ${where}`);
    }
    // A paragraph does not end in one lonely character ("...1000金" / "币").
    if (lines.length > 1) assert.ok([...lines.at(-1)].length > 1, `last line: ${where}`);
    if (lines.length > 1) ++wrapped;
  }
  assert.ok(wrapped > broken.length / 2, "most of the cases wrap");
});

test("labels are drawn outlined and bold as asked, and wait for the font", async () => {
  const drawn = await page.evaluate(async (font) => {
    const text = new TapdashText(new TapdashLoading(null, {}).bytes(font).then(TapdashLoading.fontFace));
    const style = (more) => ({ pixelSize: 48, wrapWidth: 0, color: 0xffffffff, outline: 0, bold: false,
                               align: 1, ...more });
    const waiting = text.draw("加速", style({}), document.createElement("canvas"));
    while (!text.loaded) await new Promise((resolve) => setTimeout(resolve, 10));
    // How much of the label is light (the letters) and how much dark (an outline).
    const ink = (canvas) => {
      const pixels = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
      let light = 0;
      let dark = 0;
      for (let i = 0; i < pixels.length; i += 4) {
        if (pixels[i + 3] < 128) continue;
        if (pixels[i] > 200) ++light; else if (pixels[i] < 60) ++dark;
      }
      return { light, dark, width: canvas.width, height: canvas.height };
    };
    const plain = ink(text.draw("加速", style({}), document.createElement("canvas")));
    const bold = ink(text.draw("加速", style({ bold: true }), document.createElement("canvas")));
    const outlined = ink(text.draw("加速", style({ outline: 0x000000ff }), document.createElement("canvas")));
    const nothing = text.draw("", style({}), document.createElement("canvas"));
    return { waiting, plain, bold, outlined, nothing };
  }, siteName("fonts/tapdash-cjk.woff2"));
  assert.equal(drawn.waiting, null, "nothing is drawn before the font is there");
  assert.equal(drawn.plain.dark, 0);
  assert.ok(drawn.bold.light > drawn.plain.light * 1.1, JSON.stringify(drawn));
  // The outline is a sixteenth of the size on every side (3 pixels at 48).
  assert.equal(drawn.outlined.width, drawn.plain.width + 6);
  assert.equal(drawn.outlined.height, drawn.plain.height + 6);
  assert.ok(drawn.outlined.dark > drawn.plain.light / 2, JSON.stringify(drawn));
  assert.equal(drawn.nothing, false, "an empty text makes no texture");
});

test("a font that cannot be loaded costs one console line, and the labels use the browser's letters", async () => {
  const drawn = await page.evaluate(async () => {
    const text = new TapdashText(new TapdashLoading(null, {}).bytes("fonts/no-such-font.woff2").then(TapdashLoading.fontFace));
    while (!text.loaded) await new Promise((resolve) => setTimeout(resolve, 10));
    const canvas = text.draw("开始游戏", { pixelSize: 40, wrapWidth: 0, color: 0xffffffff, outline: 0,
                                          bold: false, align: 1 }, document.createElement("canvas"));
    return canvas && canvas.width > 0;
  });
  assert.equal(drawn, true);
  const lines = (await page.record()).console.filter((line) => line.text.includes("font cannot be loaded"));
  assert.equal(lines.length, 1);
  assert.deepEqual(await pageErrors(page), []);
});
