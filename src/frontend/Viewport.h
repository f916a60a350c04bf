#pragma once

#include <algorithm>
#include <cmath>

#include "engine/Math.h"

namespace frontend {

// The game's portrait screen, in the logical pixels every rect of the UI uses.
inline constexpr float kLogicalWidth = 720;
inline constexpr float kLogicalHeight = 1280;

// A rectangle in a backend's output pixels.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool Empty() const { return w <= 0 || h <= 0; }
    bool operator==(const PixelRect&) const = default;
};

// Where the logical screen lands in the output: scaled to fit, centred, black bars around it.
// Everything a backend draws and every pointer position it reports is in output pixels (on a
// HiDPI screen more than the window's points), so pictures are rasterised for the pixels they
// really cover and stay sharp.
struct Viewport {
    float scale = 1;  // output pixels per logical pixel
    float offsetX = 0, offsetY = 0;
    int outputWidth = 0, outputHeight = 0;

    bool operator==(const Viewport&) const = default;

    static Viewport Fit(int outputWidth, int outputHeight) {
        Viewport v;
        v.outputWidth = outputWidth;
        v.outputHeight = outputHeight;
        v.scale = std::max(0.01f, std::min(static_cast<float>(outputWidth) / kLogicalWidth,
                                           static_cast<float>(outputHeight) / kLogicalHeight));
        v.offsetX = std::floor((static_cast<float>(outputWidth) - kLogicalWidth * v.scale) / 2);
        v.offsetY = std::floor((static_cast<float>(outputHeight) - kLogicalHeight * v.scale) / 2);
        return v;
    }

    // A logical rect in whole output pixels; edges are rounded separately so neighbouring
    // rects meet without gaps and a texture made for the result is drawn 1:1.
    PixelRect ToPixels(const engine::Rect& r) const {
        const int left = static_cast<int>(std::lround(offsetX + r.x * scale));
        const int top = static_cast<int>(std::lround(offsetY + r.y * scale));
        const int right = static_cast<int>(std::lround(offsetX + (r.x + r.w) * scale));
        const int bottom = static_cast<int>(std::lround(offsetY + (r.y + r.h) * scale));
        return PixelRect{left, top, right - left, bottom - top};
    }

    PixelRect Area() const { return ToPixels(engine::Rect{0, 0, kLogicalWidth, kLogicalHeight}); }

    // Output pixels (where a pointer is) to logical pixels, and back.
    void ToLogical(float px, float py, float& lx, float& ly) const {
        lx = (px - offsetX) / scale;
        ly = (py - offsetY) / scale;
    }
    void ToOutput(float lx, float ly, float& px, float& py) const {
        px = offsetX + lx * scale;
        py = offsetY + ly * scale;
    }
};

}  // namespace frontend
