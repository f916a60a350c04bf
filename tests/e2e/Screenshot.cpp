/*
 * Loads a saved picture into a tightly packed RGBA array and measures regions of it, alone or
 * against a second picture. Each measurement first cuts its region to the picture through Clip,
 * then walks the pixels through At, leaving alpha out. A picture that fails to load keeps zero
 * size, so its regions come out empty. Comparisons check for equal sizes first, because the
 * clipped region is then valid in both pictures.
 */
#include "Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace e2e {

Screenshot::Screenshot(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) return;
    // This format puts the bytes in the order R, G, B, A on any machine, which is what the indexes
    // 0 to 2 on At rely on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return;
    m_width = rgba->w;
    m_height = rgba->h;
    m_rgba.resize(static_cast<std::size_t>(m_width) * m_height * 4);
    // Copied row by row because a surface's rows may be padded: pitch can be larger than width
    // times 4.
    for (int y = 0; y < m_height; ++y) {
        std::memcpy(&m_rgba[static_cast<std::size_t>(y) * m_width * 4],
                    static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<std::size_t>(m_width) * 4);
    }
    SDL_FreeSurface(rgba);
}

// Clamps the edges, not the size: in a picture 360 wide, x 350 with w 40 becomes x 350 with w 10.
// A region wholly outside ends up with no width or height, which callers must check before
// dividing.
PixelRect Screenshot::Clip(const PixelRect& region) const {
    const int left = std::clamp(region.x, 0, m_width), top = std::clamp(region.y, 0, m_height);
    const int right = std::clamp(region.x + region.w, 0, m_width);
    const int bottom = std::clamp(region.y + region.h, 0, m_height);
    return PixelRect{left, top, right - left, bottom - top};
}

Rgb Screenshot::Average(const PixelRect& region) const {
    const PixelRect r = Clip(region);
    Rgb sum;
    if (r.w <= 0 || r.h <= 0) return sum;
    for (int y = r.y; y < r.y + r.h; ++y) {
        for (int x = r.x; x < r.x + r.w; ++x) {
            sum.r += At(x, y)[0];
            sum.g += At(x, y)[1];
            sum.b += At(x, y)[2];
        }
    }
    const double count = static_cast<double>(r.w) * r.h;
    return Rgb{sum.r / count, sum.g / count, sum.b / count};
}

double Screenshot::Difference(const Screenshot& other, const PixelRect& region) const {
    // Unequal sizes count as the largest possible difference.
    if (other.m_width != m_width || other.m_height != m_height) return 255;
    const PixelRect r = Clip(region);
    if (r.w <= 0 || r.h <= 0) return 0;
    double sum = 0;
    for (int y = r.y; y < r.y + r.h; ++y) {
        for (int x = r.x; x < r.x + r.w; ++x) {
            for (int c = 0; c < 3; ++c) sum += std::abs(At(x, y)[c] - other.At(x, y)[c]);
        }
    }
    return sum / (static_cast<double>(r.w) * r.h * 3);
}

double Screenshot::ChangedShare(const Screenshot& other, const PixelRect& region) const {
    if (other.m_width != m_width || other.m_height != m_height) return 1;
    const PixelRect r = Clip(region);
    if (r.w <= 0 || r.h <= 0) return 0;
    int changed = 0;
    for (int y = r.y; y < r.y + r.h; ++y) {
        for (int x = r.x; x < r.x + r.w; ++x) {
            bool differs = false;
            for (int c = 0; c < 3; ++c)
                differs = differs || std::abs(At(x, y)[c] - other.At(x, y)[c]) > 48;
            // A pixel counts once, however many of its channels differ: 30 such pixels in a region
            // of 100 by 20 give 0.015.
            changed += differs ? 1 : 0;
        }
    }
    return static_cast<double>(changed) / (static_cast<double>(r.w) * r.h);
}

// The tolerance is inclusive and must hold on all three channels: with 10, a wanted red of 200
// accepts 190 to 210.
double Screenshot::ShareNear(const PixelRect& region, Rgb colour, int tolerance) const {
    const PixelRect r = Clip(region);
    if (r.w <= 0 || r.h <= 0) return 0;
    const double wanted[3] = {colour.r, colour.g, colour.b};
    int near = 0;
    for (int y = r.y; y < r.y + r.h; ++y) {
        for (int x = r.x; x < r.x + r.w; ++x) {
            bool close = true;
            for (int c = 0; c < 3; ++c)
                close = close && std::abs(At(x, y)[c] - wanted[c]) <= tolerance;
            near += close ? 1 : 0;
        }
    }
    return static_cast<double>(near) / (static_cast<double>(r.w) * r.h);
}

}  // namespace e2e
