#include "platform/sdl/PictureLoader.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/Log.h"

namespace sdl {
namespace {

SDL_RWops* ReadFrom(const std::string& bytes) {
    return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
}

// The SVG loader leaves its source open, unlike IMG_Load_RW(..., 1).
SDL_Surface* LoadSvg(const std::string& bytes, int width, int height) {
    SDL_RWops* source = ReadFrom(bytes);
    if (!source) return nullptr;
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(source, width, height);
    SDL_RWclose(source);
    return surface;
}

}  // namespace

PictureLoader::Source* PictureLoader::SourceOf(const engine::Sprite& sprite) {
    const std::string file = sprite.File().string();
    auto found = m_sources.find(file);
    if (found != m_sources.end()) return found->second.broken ? nullptr : &found->second;

    Source& source = m_sources[file];
    std::ifstream in(sprite.File(), std::ios::binary);
    source.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::string extension = sprite.File().extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    source.svg = extension == ".svg";
    // The natural size: the SVG's own size at scale 1, or the bitmap's.
    SDL_Surface* natural =
        source.bytes.empty()
            ? nullptr
            : (source.svg ? LoadSvg(source.bytes, 0, 0) : IMG_Load_RW(ReadFrom(source.bytes), 1));
    if (!natural || natural->w <= 0 || natural->h <= 0) {
        engine::Log::Problem(file + ": picture cannot be read (" + SDL_GetError() +
                             "); drawn without it");
        if (natural) SDL_FreeSurface(natural);
        source.broken = true;
        source.bytes.clear();
        return nullptr;
    }
    source.width = natural->w;
    source.height = natural->h;
    SDL_FreeSurface(natural);
    if (!source.svg) source.bytes.shrink_to_fit();
    return &source;
}

bool PictureLoader::NaturalSize(const engine::Sprite& sprite, int& width, int& height) {
    const Source* source = SourceOf(sprite);
    if (!source) return false;
    width = source->width;
    height = source->height;
    return true;
}

SDL_Surface* PictureLoader::Rasterise(const engine::Sprite& sprite, int width, int height) {
    const Source* source = SourceOf(sprite);
    if (!source) return nullptr;
    if (!source->svg) return IMG_Load_RW(ReadFrom(source->bytes), 1);
    // The SVG loader keeps the proportions. Rasterise so the picture covers the whole target
    // (one side exact, the other a little longer) and let the renderer squeeze that side:
    // shrinking stays sharp, stretching would not.
    const float byWidth = static_cast<float>(width) / static_cast<float>(source->width);
    const float byHeight = static_cast<float>(height) / static_cast<float>(source->height);
    if (std::abs(byWidth - byHeight) * static_cast<float>(std::max(source->width, source->height)) <
        1) {
        return LoadSvg(source->bytes, width, height);
    }
    if (byWidth > byHeight) return LoadSvg(source->bytes, width, 0);
    return LoadSvg(source->bytes, 0, height);
}

}  // namespace sdl
