#pragma once

#include <SDL.h>

#include <string>
#include <unordered_map>

#include "engine/Asset.h"

namespace sdl {

// The desktop's picture files through SDL_image: each file is read once (an SVG is kept as
// text, to be rasterised at every size it is drawn at) and a file that cannot be read is
// reported once and drawn without.
class PictureLoader {
public:
    // The picture's own size (its viewBox for SVG); false when the file cannot be read.
    bool NaturalSize(const engine::Sprite& sprite, int& width, int& height);
    // An SVG rasterised so that it covers width x height pixels (one side exact, the other a
    // little longer when the proportions differ), a bitmap at its own size. Null when it
    // cannot be read; the caller frees the surface.
    SDL_Surface* Rasterise(const engine::Sprite& sprite, int width, int height);

    std::size_t FilesRead() const { return m_sources.size(); }

private:
    struct Source {
        std::string bytes;
        bool svg = false;
        bool broken = false;
        int width = 0, height = 0;
    };

    Source* SourceOf(const engine::Sprite& sprite);

    std::unordered_map<std::string, Source> m_sources;
};

}  // namespace sdl
