// TapdashCanvas: what the game's WebVideo (src/platform/web/WebVideo.cpp) asks of the page's
// canvas, with Canvas 2D. Textures are canvases of their own: pictures decoded by the browser
// from the data package's SVGs and drawn at the size they are shown, and labels drawn by
// TapdashText. Everything is in the canvas's own pixels.
//
// Answers the game reads: a picture's state is 1 when decoded, 0 while decoding, -1 when it
// cannot be decoded; a texture is its number (from 1), 0 while not ready, -1 when it cannot be
// made. Colours come as one number, 0xRRGGBBAA.
"use strict";

class TapdashCanvas {
  // `later`: the TapdashLater of the package that comes after the first screen (none: every
  // picture comes with its bytes).
  constructor(canvas, text, later) {
    this.canvas = canvas;
    this.context = canvas.getContext("2d", { alpha: false });
    this.text = text;
    this.later = later || null;
    this.pictures = [];
    this.waiting = [];
    this.decoding = null;
    // The start screen's pictures begun from the first data package before the game asked for
    // them (beginFirstPictures), by file, until the game hands each over.
    this.begun = new Map();
    // Pictures drawn at their sizes as they were decoded, until the next frame takes them.
    this.drawnEarly = new Set();
    this.textures = new Map();
    this.nextTexture = 1;
    this.colours = new Map();
  }

  outputWidth() { return this.canvas.width; }
  outputHeight() { return this.canvas.height; }

  // A picture file's bytes. Answers its handle. The browser decodes it as soon as the game
  // asks for it; one handed over ahead of time waits its turn, one at a time, so decoding the
  // whole package never holds up a frame for long.
  // A picture begun from the package ahead of the game is the one the game gets, decoded or
  // still decoding: its bytes (the same file's) are not decoded a second time.
  addPicture(bytes, file) {
    const begun = this.begun.get(file);
    if (begun) {
      this.begun.delete(file);
      begun.handed = true;
      this.pictures.push(begun);
      return this.pictures.length - 1;
    }
    const picture = TapdashCanvas.picture(bytes, file);
    this.pictures.push(picture);
    this.waiting.push(picture);
    this.decodeNextWaiting();
    return this.pictures.length - 1;
  }

  static picture(bytes, file) {
    return { file, bytes, svg: /\.svg$/i.test(file), state: 0, image: null, width: 0, height: 0 };
  }

  // "/assets/Resources/UI/Logo.svg=72746-75477 ..." (the page's "tapdash-first-pictures" meta,
  // which the build writes) as [{ file, start, end }]: where the start screen's pictures lie in
  // the first data package.
  static firstPictures(text) {
    const pictures = [];
    for (const entry of (text || "").split(/\s+/)) {
      const found = /^(.+)=(\d+)-(\d+)$/.exec(entry);
      if (found) pictures.push({ file: found[1], start: Number(found[2]), end: Number(found[3]) });
    }
    return pictures;
  }

  // The start screen's pictures, made ready as soon as their bytes are here (`bytes`: as much
  // of the first data package as has arrived): decoded, and one of the screen's shape (a
  // background) drawn at the canvas's size as well. Begun at once, not in some idle moment
  // later: the page is busy from its scripts to the game's first frame, so an idle moment comes
  // only after that frame, which would then find them missing, be thrown away and be drawn
  // again. Their decodes fall between the page's other tasks, and the game's first frame finds
  // them ready and whole. A picture the game asks for before it was begun is decoded then, as
  // any other.
  beginFirstPictures(bytes, pictures) {
    for (const { file, start, end } of pictures) {
      if (end > bytes.length || this.begun.has(file)) continue;
      const picture = TapdashCanvas.picture(bytes.slice(start, end), file);
      picture.firstScreen = true;
      this.begun.set(file, picture);
      this.decode(picture);
    }
  }

  decode(picture) {
    if (picture.image || picture.fetching) return;
    // No bytes: the picture comes in the later package, asked for now if it is not on its way.
    if (picture.bytes.length === 0 && this.later && !picture.fetched) {
      picture.fetching = true;
      this.later.bytesOf(picture.file, picture.bytes).then((bytes) => {
        picture.fetching = false;
        picture.fetched = true;
        picture.bytes = bytes;
        this.decode(picture);
      });
      return;
    }
    const type = picture.svg ? "image/svg+xml" : "image/png";
    const url = TapdashCanvas.dataUrl(picture.bytes, type);
    picture.bytes = null;
    picture.image = new Image();
    picture.image.onload = () => this.loaded(picture);
    picture.image.onerror = () => this.settle(picture, -1, "picture cannot be decoded");
    picture.image.src = url;
  }

  // The picture's bytes as a data: URL. The page reads it without asking anyone: a blob: URL
  // has the browser register the blob and fetch it back, which cost the start screen's five
  // pictures 5-11 ms of the main thread before their decodes could begin, a data: URL 1-1.5 ms.
  static dataUrl(bytes, type) {
    let text = "";
    const CHUNK = 0x2000;  // fromCharCode takes its arguments on the stack
    for (let at = 0; at < bytes.length; at += CHUNK) {
      text += String.fromCharCode.apply(null, bytes.subarray(at, at + CHUNK));
    }
    return `data:${type};base64,${btoa(text)}`;
  }

  // The picture's image has its pixels: measured, and drawn at the sizes already asked for.
  // Called from its load event, or sooner, when the game wants it (see `wanted`); only once.
  loaded(picture) {
    if (picture.state !== 0) return;
    picture.width = picture.image.naturalWidth;
    picture.height = picture.image.naturalHeight;
    if (picture.width <= 0 || picture.height <= 0) {
      this.settle(picture, -1, "picture has no size");
      return;
    }
    if (picture.firstScreen) this.drawAtScreenSize(picture);
    this.rasteriseAsked(picture);
    this.settle(picture, 1);
  }

  // The picture's decode is over, with its state (1 decoded, -1 not), and the next picture
  // waiting may begin.
  settle(picture, state, problem) {
    picture.state = state;
    if (problem) console.warn(`tapdash: ${picture.file}: ${problem}; drawn without it`);
    if (this.decoding === picture) this.decoding = null;
    this.decodeNextWaiting();
  }

  // The next picture handed over ahead of time, once the one before it is decoded.
  decodeNextWaiting() {
    if (this.decoding) return;
    while (this.waiting.length > 0) {
      const next = this.waiting.shift();
      if (next.image) continue;
      this.decoding = next;
      this.decode(next);
      return;
    }
  }

  // The game wants the picture now: it is decoded at once, ahead of the waiting ones. One the
  // browser has read already is taken as it is: the browser queues its load event behind the
  // very frame that wants it, which would then be drawn without it and drawn again.
  wanted(handle) {
    const picture = this.pictures[handle];
    this.decode(picture);
    if (picture.state === 0 && picture.image && picture.image.complete && picture.image.naturalWidth > 0) {
      this.loaded(picture);
    }
    return picture;
  }

  pictureSize(handle) {
    const picture = this.wanted(handle);
    return { state: picture.state, width: picture.width, height: picture.height };
  }

  // An SVG drawn at exactly width x height pixels, as the front end asks (it has fitted the
  // picture's proportions already), so drawing it squeezes nothing; a bitmap at its own size.
  makePicture(handle, width, height) {
    const picture = this.wanted(handle);
    return this.madePicture(picture, width, height);
  }

  // The same for a picture of a screen not shown yet: made once it is decoded, but it keeps its
  // turn in the queue of pictures handed over ahead of time.
  makePictureAhead(handle, width, height) {
    return this.madePicture(this.pictures[handle], width, height);
  }

  madePicture(picture, width, height) {
    if (picture.state !== 1) {
      // Still decoding: it is drawn at the sizes asked for the moment it is decoded, between
      // frames, and the frame that first shows it has only to draw it.
      if (picture.state === 0) (picture.asked ||= new Set()).add(`${width}x${height}`);
      return { texture: picture.state, width: 0, height: 0 };
    }
    const [w, h] = this.rasterSize(picture, width, height);
    const size = `${w}x${h}`;
    const early = picture.early && picture.early.get(size);
    if (early) picture.early.delete(size);
    return this.keep(early || this.rasterise(picture, w, h));
  }

  rasterSize(picture, width, height) {
    return picture.svg ? [width, height] : [picture.width, picture.height];
  }

  rasterise(picture, width, height) {
    const canvas = document.createElement("canvas");
    canvas.width = width;
    canvas.height = height;
    // An SVG is drawn as vectors at this size, not scaled from a bitmap.
    canvas.getContext("2d").drawImage(picture.image, 0, 0, width, height);
    return canvas;
  }

  // A start-screen picture of the screen's own shape is the screen's background, which the
  // game draws over the whole canvas: it is drawn at that size before the game asks for it
  // (once the game has, it is drawn at the sizes the game asks). Drawn in vain, it goes back
  // with the first frame (forgetEarly).
  drawAtScreenSize(picture) {
    const { width, height } = this.canvas;
    if (picture.handed || !picture.svg || width <= 0 || picture.width * height !== picture.height * width) return;
    this.drawEarly(picture, width, height);
  }

  // The picture drawn at w×h between frames, once; the next frame that shows it at that size
  // takes it (madePicture), and the first frame after lets go of what no frame took.
  drawEarly(picture, w, h) {
    const size = `${w}x${h}`;
    picture.early ||= new Map();
    if (picture.early.has(size)) return;
    picture.early.set(size, this.rasterise(picture, w, h));
    this.drawnEarly.add(picture);
  }

  // A picture just decoded that the game has asked for: drawn now at the sizes it asked.
  // The game takes each as a texture in its next frame.
  rasteriseAsked(picture) {
    const asked = picture.asked;
    picture.asked = null;
    if (!asked) return;
    for (const size of asked) {
      const [w, h] = this.rasterSize(picture, ...size.split("x").map(Number));
      if (w > 0 && h > 0) this.drawEarly(picture, w, h);
    }
  }

  // The text in the style, replacing the texture `replacing` (whose canvas is reused) unless
  // the font is still loading. A text with nothing to draw makes no texture.
  makeText(text, style, replacing) {
    const old = this.textures.get(replacing);
    const canvas = this.text.draw(text, style, old ? old.canvas : document.createElement("canvas"));
    if (canvas === null) return { texture: 0, width: 0, height: 0 };
    if (!canvas) {
      this.destroy(replacing);
      return { texture: -1, width: 0, height: 0 };
    }
    if (!old) return this.keep(canvas);
    for (const tinted of old.tints.values()) tinted.width = 0;
    old.tints.clear();
    return { texture: replacing, width: canvas.width, height: canvas.height };
  }

  keep(canvas) {
    const texture = this.nextTexture++;
    this.textures.set(texture, { canvas, tints: new Map() });
    return { texture, width: canvas.width, height: canvas.height };
  }

  destroy(texture) {
    const kept = this.textures.get(texture);
    if (!kept) return;
    // Let the browser have the pixels back now, not when the collector runs.
    kept.canvas.width = 0;
    for (const tinted of kept.tints.values()) tinted.width = 0;
    this.textures.delete(texture);
  }

  // A frame's drawing as the game hands it over, in one call: `count` numbers of `heap` from
  // `at`, each command its code and then its numbers (WebVideo::Command).
  run(heap, at, count) {
    const end = at + count;
    while (at < end) {
      switch (heap[at]) {
        case 1:
          this.beginFrame(heap[at + 1], heap[at + 2], heap[at + 3], heap[at + 4]);
          at += 5;
          break;
        case 2:
          this.fill(heap[at + 1], heap[at + 2], heap[at + 3], heap[at + 4], heap[at + 5] >>> 0);
          at += 6;
          break;
        case 3:
          this.draw(heap[at + 1], heap[at + 2], heap[at + 3], heap[at + 4], heap[at + 5], heap[at + 6],
                    heap[at + 7], heap[at + 8], heap[at + 9], heap[at + 10] >>> 0);
          at += 11;
          break;
        case 4:
          this.beginFramePart(heap[at + 1], heap[at + 2], heap[at + 3], heap[at + 4], heap[at + 5] !== 0);
          at += 6;
          break;
        default:
          throw new Error(`tapdash: drawing command ${heap[at]} is not known`);
      }
    }
  }

  // What the frame being drawn did not take of the pictures drawn early is no longer wanted
  // at that size (the canvas was resized meanwhile, say): its pixels go back now.
  forgetEarly() {
    for (const picture of this.drawnEarly) {
      for (const canvas of picture.early.values()) canvas.width = 0;
      picture.early = null;
    }
    this.drawnEarly.clear();
  }

  // Black all over (the bars around the screen), then drawing only inside the screen.
  beginFrame(x, y, width, height) {
    this.forgetEarly();
    const context = this.context;
    context.restore();
    context.save();
    context.globalAlpha = 1;
    context.fillStyle = "#000";
    context.fillRect(0, 0, this.canvas.width, this.canvas.height);
    context.beginPath();
    context.rect(x, y, width, height);
    context.clip();
  }

  // Drawing only inside the part that changed, over what the canvas still shows: made black
  // first unless the frame's opaque pictures cover it all.
  beginFramePart(x, y, width, height, covered) {
    this.forgetEarly();
    const context = this.context;
    context.restore();
    context.save();
    context.globalAlpha = 1;
    context.beginPath();
    context.rect(x, y, width, height);
    context.clip();
    if (covered) return;
    context.fillStyle = "#000";
    context.fillRect(x, y, width, height);
  }

  fill(x, y, width, height, colour) {
    const context = this.context;
    context.globalAlpha = 1;
    context.fillStyle = this.colourText(colour);
    context.fillRect(x, y, width, height);
  }

  // The texture (or its part sx, sy, sw, sh; sw < 0: all of it) over the target, its colours
  // multiplied by the tint, alpha included.
  draw(texture, sx, sy, sw, sh, x, y, width, height, tint) {
    const kept = this.textures.get(texture);
    const alpha = tint & 255;
    if (!kept || alpha === 0) return;
    const rgb = tint >>> 8;
    const source = rgb === 0xffffff ? kept.canvas : this.tinted(kept, rgb);
    const context = this.context;
    context.globalAlpha = alpha / 255;
    if (sw < 0) {
      context.drawImage(source, x, y, width, height);
    } else {
      context.drawImage(source, sx, sy, sw, sh, x, y, width, height);
    }
  }

  // A tinted copy of a texture, made once per tint and kept with it (a pressed button's grey,
  // say). Only a few tints of one texture are kept.
  tinted(kept, rgb) {
    const found = kept.tints.get(rgb);
    if (found) return found;
    if (kept.tints.size >= TapdashCanvas.TINTS_KEPT) {
      const oldest = kept.tints.keys().next().value;
      kept.tints.get(oldest).width = 0;
      kept.tints.delete(oldest);
    }
    const canvas = document.createElement("canvas");
    canvas.width = kept.canvas.width;
    canvas.height = kept.canvas.height;
    const context = canvas.getContext("2d");
    context.drawImage(kept.canvas, 0, 0);
    context.globalCompositeOperation = "multiply";
    context.fillStyle = "#" + rgb.toString(16).padStart(6, "0");
    context.fillRect(0, 0, canvas.width, canvas.height);
    // Multiplying coloured the transparent parts too: keep only where the texture is.
    context.globalCompositeOperation = "destination-in";
    context.drawImage(kept.canvas, 0, 0);
    kept.tints.set(rgb, canvas);
    return canvas;
  }

  colourText(colour) {
    let text = this.colours.get(colour);
    if (text === undefined) {
      if (this.colours.size >= TapdashCanvas.COLOURS_KEPT) this.colours.clear();
      text = TapdashText.colour(colour, (colour & 255) / 255);
      this.colours.set(colour, text);
    }
    return text;
  }
}

TapdashCanvas.TINTS_KEPT = 4;
TapdashCanvas.COLOURS_KEPT = 256;
