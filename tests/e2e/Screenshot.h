#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "GameRun.h"

namespace e2e {

struct Rgb {
    double r = 0, g = 0, b = 0;
    double Brightness() const { return (r + g + b) / 3; }
};

// A screenshot the game saved, read back for cheap checks of what a player saw: the average
// colour of a region, how much a region differs between two pictures, how many pixels of a
// region look like some colour.
class Screenshot {
public:
    explicit Screenshot(const std::filesystem::path& file);

    bool Loaded() const { return m_width > 0; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    PixelRect Whole() const { return PixelRect{0, 0, m_width, m_height}; }

    Rgb Average(const PixelRect& region) const;
    // Mean absolute difference per colour channel over the region, 0 (same) to 255.
    double Difference(const Screenshot& other, const PixelRect& region) const;
    // The share of the region's pixels that differ clearly (by more than 48 on a channel)
    // between the two pictures: a label showing another number changes a few percent of its
    // pixels, the same label drawn again none.
    double ChangedShare(const Screenshot& other, const PixelRect& region) const;
    // The share of the region's pixels within `tolerance` of the colour on every channel.
    double ShareNear(const PixelRect& region, Rgb colour, int tolerance) const;

private:
    PixelRect Clip(const PixelRect& region) const;
    const std::uint8_t* At(int x, int y) const {
        return &m_rgba[(static_cast<std::size_t>(y) * m_width + x) * 4];
    }

    int m_width = 0, m_height = 0;
    std::vector<std::uint8_t> m_rgba;
};

}  // namespace e2e
