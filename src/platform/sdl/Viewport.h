#pragma once

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/Math.h"

namespace sdl {

// The game's portrait screen, in the logical pixels every rect of the UI uses.
inline constexpr float kLogicalWidth = 720;
inline constexpr float kLogicalHeight = 1280;

// Where the logical screen lands in the window: scaled to fit, centred, black bars around it.
// Drawing happens in the renderer's output pixels (the drawable size, which is larger than
// the window's size in points on a HiDPI screen), so pictures are rasterised for the pixels
// they really cover and stay sharp.
struct Viewport {
    float scale = 1;  // output pixels per logical pixel
    float offsetX = 0, offsetY = 0;
    float pixelsPerPoint = 1;  // output pixels per window coordinate (HiDPI)
    int outputWidth = 0, outputHeight = 0;

    static Viewport Fit(int outputWidth, int outputHeight, int windowWidth) {
        Viewport v;
        v.outputWidth = outputWidth;
        v.outputHeight = outputHeight;
        v.scale = std::max(0.01f, std::min(static_cast<float>(outputWidth) / kLogicalWidth,
                                           static_cast<float>(outputHeight) / kLogicalHeight));
        v.offsetX = std::floor((static_cast<float>(outputWidth) - kLogicalWidth * v.scale) / 2);
        v.offsetY = std::floor((static_cast<float>(outputHeight) - kLogicalHeight * v.scale) / 2);
        v.pixelsPerPoint =
            windowWidth > 0 ? static_cast<float>(outputWidth) / static_cast<float>(windowWidth) : 1;
        return v;
    }

    // A logical rect in whole output pixels; edges are rounded separately so neighbouring
    // rects meet without gaps and a texture made for the result is drawn 1:1.
    SDL_Rect ToPixels(const engine::Rect& r) const {
        const int left = static_cast<int>(std::lround(offsetX + r.x * scale));
        const int top = static_cast<int>(std::lround(offsetY + r.y * scale));
        const int right = static_cast<int>(std::lround(offsetX + (r.x + r.w) * scale));
        const int bottom = static_cast<int>(std::lround(offsetY + (r.y + r.h) * scale));
        return SDL_Rect{left, top, right - left, bottom - top};
    }

    SDL_Rect Area() const { return ToPixels(engine::Rect{0, 0, kLogicalWidth, kLogicalHeight}); }

    // Window coordinates (mouse events) to logical pixels.
    void WindowToLogical(float wx, float wy, float& lx, float& ly) const {
        lx = (wx * pixelsPerPoint - offsetX) / scale;
        ly = (wy * pixelsPerPoint - offsetY) / scale;
    }
    void LogicalToWindow(float lx, float ly, float& wx, float& wy) const {
        wx = (offsetX + lx * scale) / pixelsPerPoint;
        wy = (offsetY + ly * scale) / pixelsPerPoint;
    }
    // Touch positions come normalised to the window (0..1).
    void TouchToLogical(float nx, float ny, float& lx, float& ly) const {
        lx = (nx * static_cast<float>(outputWidth) - offsetX) / scale;
        ly = (ny * static_cast<float>(outputHeight) - offsetY) / scale;
    }
};

}  // namespace sdl
