/*
 * Turns picture files into SDL surfaces at the size asked for. The public methods that take a
 * sprite go through SourceOf, which reads the file on first use and answers from m_sources
 * afterwards. From there an SVG's text is sized and rasterised afresh for each call, while a
 * bitmap is duplicated from its one decoded surface. m_sources is used without a lock, so these
 * calls must not overlap; RasteriseSvg touches no member and can run beside them.
 */
#include "platform/sdl/PictureLoader.h"

#include <SDL_image.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/Log.h"

namespace sdl {
namespace {

// Whether no pixel lets anything through: a picture that covers what is under it entirely.
bool Opaque(SDL_Surface* surface) {
    const SDL_PixelFormat* format = surface->format;
    if (format->Amask == 0) return true;
    // The loop below reads whole 32-bit pixels. For other layouts false is the careful answer: it
    // only means that what lies underneath is drawn too.
    if (format->BytesPerPixel != 4) return false;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    bool opaque = true;
    for (int y = 0; y < surface->h && opaque; ++y) {
        // The pitch counts bytes and may include padding, so the row is found in bytes before the
        // cast.
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            // With an alpha mask of 0xFF000000, the pixel 0xFE102030 leaves 0xFE000000, and that
            // one pixel settles the answer.
            if ((row[x] & format->Amask) != format->Amask) {
                opaque = false;
                break;
            }
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return opaque;
}

}  // namespace

PictureLoader::~PictureLoader() {
    for (auto& [file, source] : m_sources) {
        if (source.bitmap) SDL_FreeSurface(source.bitmap);
    }
}

PictureLoader::Source* PictureLoader::SourceOf(const engine::Sprite& sprite) {
    const std::string file = sprite.File();
    auto found = m_sources.find(file);
    if (found != m_sources.end()) return found->second.broken ? nullptr : &found->second;

    // Entered before reading, so a failure is remembered as well. The returned pointer stays good
    // when later files are added, as an unordered_map does not move its elements.
    Source& source = m_sources[file];
    std::ifstream in(sprite.File(), std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    // Stands when no bytes come, whether the file is missing or empty.
    std::string why = "the file cannot be read";
    if (!bytes.empty() && sprite.IsSvg()) {
        source.svg = SvgText::Parse(std::move(bytes));
        why = "its <svg> element gives no size";
    } else if (!bytes.empty()) {
        source.bitmap =
            IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        why = SDL_GetError();
    }
    if (!source.svg && !source.bitmap) {
        engine::Log::Problem(file + ": picture cannot be read (" + why + "); drawn without it");
        source.broken = true;
        return nullptr;
    }
    return &source;
}

bool PictureLoader::NaturalSize(const engine::Sprite& sprite, int& width, int& height) {
    const Source* source = SourceOf(sprite);
    if (!source) return false;
    width = source->svg ? source->svg->Width() : source->bitmap->w;
    height = source->svg ? source->svg->Height() : source->bitmap->h;
    return true;
}

std::optional<std::string> PictureLoader::SizedSvg(const engine::Sprite& sprite, int width,
                                                   int height) {
    const Source* source = SourceOf(sprite);
    if (!source || !source->svg) return std::nullopt;
    return source->svg->SizedTo(width, height);
}

Raster PictureLoader::Rasterise(const engine::Sprite& sprite, int width, int height) {
    const Source* source = SourceOf(sprite);
    if (!source) return Raster{};
    ++m_rasterisations;
    if (source->svg) return RasteriseSvg(source->svg->SizedTo(width, height), width, height);
    // The receiver frees what it gets, so it is given a copy; the decoded original stays until the
    // destructor.
    SDL_Surface* copy = SDL_DuplicateSurface(source->bitmap);
    return Raster{copy, copy && Opaque(copy)};
}

Raster PictureLoader::RasteriseSvg(const std::string& svg, int width, int height) {
    SDL_RWops* text = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!text) return Raster{};
    // The text is sized already: asked for that size, the rasteriser draws it at scale 1.
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(text, width, height);
    // IMG_LoadSizedSVG_RW leaves the stream open, unlike IMG_Load_RW above, which is told to close
    // its own.
    SDL_RWclose(text);
    return Raster{surface, surface && Opaque(surface)};
}

}  // namespace sdl
