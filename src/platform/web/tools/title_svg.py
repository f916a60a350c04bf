#!/usr/bin/env python3
"""title_svg.py FONT TITLE OUTPUT

Writes the loading screen's title as an <img> of an SVG drawing (a data: URL): the outlines of
TITLE's glyphs, taken from FONT (the game's own font subset) and laid out as the page's bold,
letter-spaced title would be, with its two shadows. Drawn as paths, the title needs no font at
all: a title in the system's sans-serif made the browser look for and load a CJK system font
before the first paint, on every visit. The image's alt keeps the words for screen readers. An
image, not an inline <svg>: the browser counts an image's paint as the page's largest
contentful paint, and a page with none has no such measure (Lighthouse then gives no score).

The drawing is 1000 units wide, the loading screen's width, and the letters are 140 units high
(14 % of it), so it scales with the screen. Below the line it has room for the shadows, which
an image does not draw outside itself.
"""
import base64
import sys

from fontTools.pens.basePen import BasePen
from fontTools.ttLib import TTFont

WIDTH = 1000
SIZE = 140  # the letters' em, in the drawing's units
LINE = 1.2  # the heading's line height, in em: the drawing is one line high
SPACING = 0.06  # letter spacing, in em, after every letter as CSS adds it
# Bold from a regular face, as the browser makes it: the outline grows by 1/32 em in all.
EMBOLDEN = 1 / 32
SHADOW = 0.06  # the orange edge under the letters, in em
HAZE_DROP = 0.12  # the soft shadow's drop and blur, in em
HAZE_BLUR = 0.2
# The room below the line for the shadows, in em: the soft one's drop and three of its
# deviations (a CSS blur radius is two).
BELOW = HAZE_DROP + 1.5 * HAZE_BLUR


class PathPen(BasePen):
    """An SVG path in the drawing's units (y down), coordinates to a tenth of a unit."""

    def __init__(self, glyphs, scale, dx, dy):
        super().__init__(glyphs)
        self.scale, self.dx, self.dy = scale, dx, dy
        self.parts = []

    def point(self, p):
        x = round(self.dx + p[0] * self.scale, 1)
        y = round(self.dy - p[1] * self.scale, 1)
        return f"{x:g} {y:g}"

    def _moveTo(self, p):
        self.parts.append("M" + self.point(p))

    def _lineTo(self, p):
        self.parts.append("L" + self.point(p))

    def _curveToOne(self, a, b, c):
        self.parts.append("C" + " ".join(self.point(p) for p in (a, b, c)))

    def _qCurveToOne(self, a, b):
        self.parts.append("Q" + " ".join(self.point(p) for p in (a, b)))

    def _closePath(self):
        self.parts.append("Z")


def title_paths(font, title):
    glyphs = font.getGlyphSet()
    cmap = font.getBestCmap()
    scale = SIZE / font["head"].unitsPerEm
    missing = [c for c in title if ord(c) not in cmap]
    if missing:
        raise SystemExit(f"title_svg: the font has no {''.join(missing)}")
    names = [cmap[ord(c)] for c in title]
    advance = sum(glyphs[name].width * scale + SPACING * SIZE for name in names)
    # The letters hang from the top of the line, one ascent down to their baseline: where the
    # browser drew the title when it was text (matched against a screenshot of it, to the
    # device pixel). The line is centred across the screen.
    baseline = font["hhea"].ascent * scale
    x = (WIDTH - advance) / 2
    pen = PathPen(glyphs, scale, 0, baseline)
    for name in names:
        pen.dx = x
        glyphs[name].draw(pen)
        x += glyphs[name].width * scale + SPACING * SIZE
    return "".join(pen.parts)


def title_svg(font, title):
    height = round((LINE + BELOW) * SIZE)
    bold = round(EMBOLDEN * SIZE, 2)
    blur = round(HAZE_BLUR * SIZE / 2, 2)  # a CSS blur radius is twice the deviation
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {WIDTH} {height}">'
        f'<defs><path id="l" d="{title_paths(font, title)}" stroke-width="{bold}" '
        f'stroke-linejoin="round"/>'
        f'<filter id="h" x="-10%" y="-50%" width="120%" height="250%">'
        f'<feGaussianBlur stdDeviation="{blur}"/></filter></defs>'
        f'<use href="#l" y="{round(HAZE_DROP * SIZE, 2)}" fill="#000" stroke="#000" '
        f'opacity="0.3" filter="url(#h)"/>'
        f'<use href="#l" y="{round(SHADOW * SIZE, 2)}" fill="#e8962e" stroke="#e8962e"/>'
        f'<use href="#l" fill="#fff" stroke="#fff"/></svg>')


def title_img(font, title):
    drawing = base64.b64encode(title_svg(font, title).encode("utf-8")).decode("ascii")
    height = round((LINE + BELOW) * SIZE)
    return (f'<img src="data:image/svg+xml;base64,{drawing}" alt="{title}" '
            f'width="{WIDTH}" height="{height}">')


def main(font_file, title, output):
    font = TTFont(font_file)
    with open(output, "w", encoding="utf-8") as out:
        out.write(title_img(font, title))


if __name__ == "__main__":
    if len(sys.argv) != 4:
        raise SystemExit(__doc__)
    main(*sys.argv[1:])
