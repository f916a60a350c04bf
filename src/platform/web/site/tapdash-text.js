// TapdashText: the game's labels drawn in the font the site ships (a subset of the CJK font the
// desktop uses, handed to the FontFace API), bold and outlined as on the desktop. Where a
// label wraps is the browser's own line breaker's business, following the Unicode line
// breaking rules strictly (never inside a number, never before closing punctuation): a label
// too wide for one line is laid out once in a hidden element of its width, and its lines are
// read back from where each character landed. On top of those rules, as on the desktop, a
// number holds on to the unit after it (the game's own list: "1000金币", "100米"), by word
// joiners between them that the browser does not break at.
"use strict";

class TapdashText {
  // `face`: a promise of the game's font face (TapdashLoading.fontFace makes it from the font
  // file's bytes, the moment they are here).
  constructor(face) {
    // Anything the subset lacks falls back to the browser's own letters.
    this.family = "\"Tapdash CJK\", sans-serif";
    this.loaded = false;
    face.catch((error) => {
      console.warn(`tapdash: the game's font cannot be loaded (${error && error.message}); ` +
                   "texts are drawn in the browser's own");
    }).finally(() => { this.loaded = true; });
    this.measure = document.createElement("canvas").getContext("2d");
    this.layout = null;
    this.units = [];
  }

  // The units a number holds on to (the game gives them: text::GameUnits).
  setUnitsAfterNumbers(units) {
    // "米/秒" must win over "米": the longer unit is looked for first.
    this.units = units.filter((unit) => unit.length > 0).sort((a, b) => b.length - a.length);
  }

  // The text with a word joiner after each number that a unit follows, and inside the unit.
  joined(text) {
    let out = "";
    for (let i = 0; i < text.length; ++i) {
      out += text[i];
      if (text[i] < "0" || text[i] > "9") continue;
      const unit = this.units.find((each) => text.startsWith(each, i + 1));
      if (!unit) continue;
      out += TapdashText.JOINER + [...unit].join(TapdashText.JOINER);
      i += unit.length;
    }
    return out;
  }

  // The hidden element lines are laid out in: out of sight, out of the page's flow, never
  // in the way of a touch. A piece that cannot be broken and is wider than the label (a long
  // number with its unit) keeps a line of its own, wider, rather than being cut, as on the
  // desktop; a paragraph's last line is not left with one lonely character (keepCompany).
  layoutBox() {
    if (this.layout) return this.layout;
    const box = document.createElement("div");
    box.setAttribute("aria-hidden", "true");
    box.lang = "zh-CN";
    Object.assign(box.style, {
      position: "fixed", left: "0", top: "0", visibility: "hidden", pointerEvents: "none",
      whiteSpace: "pre-wrap", lineBreak: "strict", wordBreak: "normal",
      overflowWrap: "normal", textWrap: "wrap", lineHeight: "normal", padding: "0", margin: "0",
      border: "0", contain: "layout style",
    });
    document.body.appendChild(box);
    this.layout = box;
    return box;
  }

  static fontOf(style, family) {
    return `${style.bold ? "bold " : ""}${style.pixelSize}px ${family}`;
  }

  // The lines of `text` in `font` (of pixelSize) at most `width` pixels wide (0: only its own
  // line breaks).
  lines(text, font, width, pixelSize) {
    const paragraphs = text.replace(/\r/g, "").split("\n");
    this.measure.font = font;
    if (width <= 0 || paragraphs.every((line) => this.measure.measureText(line).width <= width)) {
      return paragraphs;
    }
    const box = this.layoutBox();
    box.style.font = font;
    box.style.width = `${width}px`;
    const laidOut = this.joined(paragraphs.join("\n"));
    box.textContent = laidOut;
    const node = box.firstChild;
    const range = document.createRange();
    const lines = [];
    let line = "";
    let lineTop = null;
    let paragraph = 0;
    for (let i = 0; i < laidOut.length;) {
      const length = laidOut.codePointAt(i) > 0xffff ? 2 : 1;
      const character = laidOut.slice(i, i + length);
      if (character === "\n") {
        lines.push(line);
        TapdashText.keepCompany(lines, paragraph);
        paragraph = lines.length;
        line = "";
        lineTop = null;
      } else if (character === TapdashText.JOINER) {
        line += character;  // kept until the lines are known: keepCompany() must not part a unit
      } else {
        range.setStart(node, i);
        range.setEnd(node, i + length);
        // WebKit also gives a character that starts a line an empty box at the end of the
        // line before: the one that has ink is where it is drawn.
        const rects = [...range.getClientRects()];
        const drawn = rects.filter((rect) => rect.width > 0).at(-1) || rects.at(-1);
        if (drawn) {
          const top = drawn.top;
          if (lineTop !== null && top > lineTop + pixelSize / 2) {
            lines.push(line);
            line = "";
          }
          if (lineTop === null || top > lineTop + pixelSize / 2) lineTop = top;
        }
        line += character;
      }
      i += length;
    }
    lines.push(line);
    TapdashText.keepCompany(lines, paragraph);
    box.textContent = "";
    // Spaces where a line was broken hang at its end and are not drawn; a joiner is only for
    // the line breaker.
    return lines.map((each) => each.replaceAll(TapdashText.JOINER, "").replace(/ +$/, ""));
  }

  // A paragraph (its lines from `first` on) whose last line is one lonely character takes the
  // character before it along, where that may start a line: not a mark, not a digit or a
  // letter of a word, and not joined to the one before it (a number's unit). We do this
  // ourselves rather than ask for `text-wrap: pretty`: Firefox has none, and WebKit's breaks
  // before closing punctuation.
  static keepCompany(lines, first) {
    const last = lines.length - 1;
    if (last <= first || [...lines[last].replaceAll(TapdashText.JOINER, "")].length !== 1) return;
    const before = [...lines[last - 1].replace(/ +$/, "")];
    const moved = before.at(-1);
    if (before.length < 2 || before.at(-2) === TapdashText.JOINER ||
        /[\p{P}\p{N}\p{Script=Latin}]/u.test(moved)) return;
    lines[last - 1] = before.slice(0, -1).join("");
    lines[last] = moved + lines[last];
  }

  // The text drawn into `canvas` (resized to fit it) in the style: its colour, size, bold,
  // outline, alignment, wrapped at its width. Null while the font is still loading (the
  // canvas is then untouched); false when there is nothing to draw.
  draw(text, style, canvas) {
    if (!this.loaded) return null;
    const font = TapdashText.fontOf(style, this.family);
    const outlineAlpha = style.outline & 255;
    // As thick as the desktop's outline: a sixteenth of the size, at least one pixel.
    const outline = outlineAlpha > 0 ? Math.max(1, Math.round(style.pixelSize / 16)) : 0;
    const wrap = style.wrapWidth > 0 ? Math.max(1, style.wrapWidth - 2 * outline) : 0;
    const lines = this.lines(text, font, wrap, style.pixelSize);
    this.measure.font = font;
    const widths = lines.map((line) => this.measure.measureText(line).width);
    const widest = Math.ceil(Math.max(0, ...widths));
    if (widest === 0) return false;
    const metrics = this.measure.measureText("国");
    const ascent = metrics.fontBoundingBoxAscent ?? style.pixelSize * 0.88;
    const descent = metrics.fontBoundingBoxDescent ?? style.pixelSize * 0.12;
    const lineHeight = Math.ceil(ascent + descent) + 2 * outline;
    canvas.width = widest + 2 * outline;
    canvas.height = lineHeight * lines.length;
    const context = canvas.getContext("2d");
    context.font = font;
    context.textBaseline = "alphabetic";
    context.lineJoin = "round";
    context.lineWidth = 2 * outline;
    context.strokeStyle = TapdashText.colour(style.outline, outlineAlpha / 255);
    // The label's own transparency is applied when it is drawn.
    context.fillStyle = TapdashText.colour(style.color, 1);
    lines.forEach((line, index) => {
      let x = outline;
      if (style.align === 1) x = (canvas.width - widths[index]) / 2;
      if (style.align === 2) x = canvas.width - outline - widths[index];
      const y = index * lineHeight + outline + ascent;
      if (outline > 0) context.strokeText(line, x, y);
      context.fillText(line, x, y);
    });
    return canvas;
  }

  static colour(rgba, alpha) {
    return `rgba(${rgba >>> 24},${(rgba >>> 16) & 255},${(rgba >>> 8) & 255},${alpha})`;
  }
}

TapdashText.JOINER = "\u2060";
