#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/Asset.h"

namespace sdl {

// Pictures as textures, rasterised for the pixel size they are drawn at (an SVG drawn at
// 300x120 on screen becomes a 300x120 texture, so nothing is blurred by scaling). A file is
// read once; each (file, pixel size) is rasterised once and kept while it is drawn. Sizes
// that stop being drawn (after a window resize, say) are dropped after a while.
class PictureCache {
public:
    struct Picture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };

    explicit PictureCache(SDL_Renderer* renderer);
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // The picture covering exactly width x height output pixels when drawn there (the
    // texture may be a little larger when its proportions differ; the renderer stretches it).
    // Null when the file cannot be read, which is reported once.
    const Picture* Get(const engine::Sprite& sprite, int width, int height);
    // The picture's own size (its viewBox for SVG), for drawing it in its proportions.
    bool NaturalSize(const engine::Sprite& sprite, int& width, int& height);

    // Forgets textures not drawn for a while; call once per frame.
    void EndFrame();

    std::size_t TextureCount() const { return m_textures.size(); }
    std::size_t FilesRead() const { return m_sources.size(); }
    std::size_t TextureBytes() const { return m_bytes; }

private:
    struct Source {
        std::string bytes;
        bool svg = false;
        bool broken = false;
        int width = 0, height = 0;
    };
    struct Entry {
        Picture picture;
        std::int64_t lastUsed = 0;
    };

    Source* SourceOf(const engine::Sprite& sprite);
    void Forget(std::unordered_map<std::string, Entry>::iterator entry);
    SDL_Surface* Rasterise(const Source& source, int width, int height) const;

    SDL_Renderer* m_renderer;
    std::unordered_map<std::string, Source> m_sources;
    std::unordered_map<std::string, Entry> m_textures;
    std::int64_t m_frame = 0;
    std::size_t m_bytes = 0;
};

}  // namespace sdl
