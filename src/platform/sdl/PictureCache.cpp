#include "platform/sdl/PictureCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "engine/Log.h"

namespace sdl {
namespace {

// A texture this big is already more than any screen shows of one picture.
constexpr int kMaxSide = 4096;
// Frames a texture survives without being drawn: long enough that a panel shown now and then
// does not rasterise again, short enough that a resized window lets go of the old sizes.
constexpr std::int64_t kKeepFrames = 600;
// Texture memory kept for pictures not on screen any more.
constexpr std::size_t kBudgetBytes = std::size_t{128} << 20;

std::size_t BytesOf(const PictureCache::Picture& picture) {
    return static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4;
}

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

PictureCache::PictureCache(SDL_Renderer* renderer) : m_renderer(renderer) {}

PictureCache::~PictureCache() {
    for (auto& [key, entry] : m_textures) SDL_DestroyTexture(entry.picture.texture);
}

PictureCache::Source* PictureCache::SourceOf(const engine::Sprite& sprite) {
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

bool PictureCache::NaturalSize(const engine::Sprite& sprite, int& width, int& height) {
    const Source* source = SourceOf(sprite);
    if (!source) return false;
    width = source->width;
    height = source->height;
    return true;
}

SDL_Surface* PictureCache::Rasterise(const Source& source, int width, int height) const {
    if (!source.svg) return IMG_Load_RW(ReadFrom(source.bytes), 1);
    // The SVG loader keeps the proportions. Rasterise so the picture covers the whole target
    // (one side exact, the other a little longer) and let the renderer squeeze that side:
    // shrinking stays sharp, stretching would not.
    const float byWidth = static_cast<float>(width) / static_cast<float>(source.width);
    const float byHeight = static_cast<float>(height) / static_cast<float>(source.height);
    if (std::abs(byWidth - byHeight) * static_cast<float>(std::max(source.width, source.height)) <
        1) {
        return LoadSvg(source.bytes, width, height);
    }
    if (byWidth > byHeight) return LoadSvg(source.bytes, width, 0);
    return LoadSvg(source.bytes, 0, height);
}

const PictureCache::Picture* PictureCache::Get(const engine::Sprite& sprite, int width,
                                               int height) {
    if (width <= 0 || height <= 0) return nullptr;
    const Source* source = SourceOf(sprite);
    if (!source) return nullptr;
    // Keep within the texture limit, in the target's proportions.
    const int longest = std::max(width, height);
    if (longest > kMaxSide) {
        width = std::max(1, width * kMaxSide / longest);
        height = std::max(1, height * kMaxSide / longest);
    }
    // A bitmap is one texture whatever the size; the renderer scales it.
    std::string key = sprite.File().string();
    if (source->svg) key += "@" + std::to_string(width) + "x" + std::to_string(height);
    auto found = m_textures.find(key);
    if (found != m_textures.end()) {
        found->second.lastUsed = m_frame;
        return &found->second.picture;
    }

    SDL_Surface* surface = Rasterise(*source, width, height);
    SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(m_renderer, surface) : nullptr;
    Entry entry;
    entry.lastUsed = m_frame;
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        entry.picture = Picture{texture, surface->w, surface->h};
        m_bytes += BytesOf(entry.picture);
    } else {
        engine::Log::Problem(sprite.File().string() + ": picture cannot be drawn at " +
                             std::to_string(width) + "x" + std::to_string(height) + " (" +
                             SDL_GetError() + ")");
    }
    if (surface) SDL_FreeSurface(surface);
    // A failure is remembered too, so it is reported once and not retried every frame.
    Entry& stored = m_textures[key] = entry;
    return stored.picture.texture ? &stored.picture : nullptr;
}

void PictureCache::Forget(std::unordered_map<std::string, Entry>::iterator entry) {
    m_bytes -= BytesOf(entry->second.picture);
    SDL_DestroyTexture(entry->second.picture.texture);
    m_textures.erase(entry);
}

void PictureCache::EndFrame() {
    ++m_frame;
    // Failures stay, so a picture that cannot be drawn is reported only once.
    for (auto entry = m_textures.begin(); entry != m_textures.end();) {
        auto next = std::next(entry);
        if (entry->second.picture.texture && m_frame - entry->second.lastUsed > kKeepFrames) {
            Forget(entry);
        }
        entry = next;
    }
    if (m_bytes <= kBudgetBytes) return;
    // Over budget (a window being resized makes every picture at every size on the way):
    // the pictures not on screen in the frame just drawn go first, the longest unused first.
    std::vector<std::pair<std::int64_t, std::string>> idle;
    for (const auto& [key, entry] : m_textures) {
        if (entry.picture.texture && entry.lastUsed < m_frame - 1)
            idle.emplace_back(entry.lastUsed, key);
    }
    std::sort(idle.begin(), idle.end());
    for (const auto& [lastUsed, key] : idle) {
        if (m_bytes <= kBudgetBytes) break;
        Forget(m_textures.find(key));
    }
}

}  // namespace sdl
