#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <unordered_map>

#include "engine/Asset.h"
#include "platform/sdl/SvgText.h"

namespace sdl {

// A rasterised picture and whether every one of its pixels is opaque (then whatever lies
// under it on screen need not be drawn).
struct Raster {
    SDL_Surface* surface = nullptr;  // the receiver frees it
    bool opaque = false;
};

// The desktop's picture files through SDL_image: each file is read once, an SVG kept as text
// to be rasterised at exactly each size it is drawn at (its own size read from the text, not
// learned by rasterising it), a bitmap decoded at its own size. A file that cannot be read is
// reported once and drawn without.
class PictureLoader {
public:
    ~PictureLoader();

    // The picture's own size; false when the file cannot be read.
    bool NaturalSize(const engine::Sprite& sprite, int& width, int& height);
    // An SVG's text sized to width x height, for rasterising elsewhere (RasteriseSvg); none for
    // a bitmap or a file that cannot be read.
    std::optional<std::string> SizedSvg(const engine::Sprite& sprite, int width, int height);
    // The picture at exactly width x height pixels (stretched to them), a bitmap at its own
    // size. No surface when it cannot be read.
    Raster Rasterise(const engine::Sprite& sprite, int width, int height);

    // An SVG text rasterised at its own size; on any thread.
    static Raster RasteriseSvg(const std::string& svg, int width, int height);

    std::size_t FilesRead() const { return m_sources.size(); }
    // Pictures rasterised here (not counting those made elsewhere from SizedSvg).
    std::size_t Rasterisations() const { return m_rasterisations; }

private:
    struct Source {
        std::optional<SvgText> svg;
        SDL_Surface* bitmap = nullptr;  // decoded once, copied for each texture
        bool broken = false;
    };

    Source* SourceOf(const engine::Sprite& sprite);

    std::unordered_map<std::string, Source> m_sources;
    std::size_t m_rasterisations = 0;
};

}  // namespace sdl
