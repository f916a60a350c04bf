#include "platform/sdl/SdlVideo.h"

#include <SDL_image.h>

#include <optional>
#include <string>
#include <utility>

#include "engine/Log.h"
#include "platform/sdl/WindowRenderer.h"

namespace sdl {
namespace {

SDL_Rect ToSdl(const frontend::PixelRect& rect) {
    return SDL_Rect{rect.x, rect.y, rect.w, rect.h};
}

// A picture at one size, as the background worker knows it.
std::string KeyOf(const engine::Sprite& picture, int width, int height) {
    std::string key = picture.File();
    key.append("@").append(std::to_string(width)).append("x").append(std::to_string(height));
    return key;
}

}  // namespace

SdlVideo::SdlVideo(SDL_Renderer* renderer, const GameWindow* window, std::optional<FontFile> font)
    : m_renderer(renderer), m_window(window), m_text(std::move(font)) {
    SDL_RendererInfo info{};
    m_keepsFrame =
        SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

std::unique_ptr<SdlVideo> SdlVideo::ForWindow(const GameWindow& window,
                                              std::optional<FontFile> font, std::string& error) {
    SDL_Renderer* renderer = MakeWindowRenderer(window.Window());
    if (!renderer) {
        error = SDL_GetError();
        return nullptr;
    }
    auto video = std::make_unique<SdlVideo>(renderer, &window, std::move(font));
    video->m_ownsRenderer = true;
    return video;
}

SdlVideo::~SdlVideo() {
    for (auto& [id, kept] : m_textures) SDL_DestroyTexture(kept.texture);
    if (m_ownsRenderer) SDL_DestroyRenderer(m_renderer);
}

int SdlVideo::OutputWidth() const {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(m_renderer, &width, &height);
    return width;
}

int SdlVideo::OutputHeight() const {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(m_renderer, &width, &height);
    return height;
}

// What a texture is best kept as: an opaque one in the output's own format, one with
// transparency in the 32-bit format with alpha laid out like it (ARGB on an XRGB output).
// Drawing then copies or blends pixel for pixel; in another layout (SDL_image gives ABGR)
// SDL's software renderer converts every pixel of every draw.
Uint32 SdlVideo::NativeFormat(bool opaque) const {
    SDL_RendererInfo info{};
    Uint32 output = SDL_PIXELFORMAT_RGB888;
    if (SDL_Window* window = SDL_RenderGetWindow(m_renderer)) {
        output = SDL_GetWindowPixelFormat(window);
    } else if (SDL_GetRendererInfo(m_renderer, &info) == 0 && info.num_texture_formats > 0) {
        output = info.texture_formats[0];
    }
    if (SDL_BITSPERPIXEL(output) != 32) return SDL_PIXELFORMAT_ARGB8888;
    if (opaque || SDL_ISPIXELFORMAT_ALPHA(output)) return output;
    return output == SDL_PIXELFORMAT_BGR888 ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_ARGB8888;
}

frontend::TextureAnswer SdlVideo::Keep(Raster raster) {
    frontend::TextureAnswer answer;
    if (!raster.surface) return answer;
    const Uint32 format = NativeFormat(raster.opaque);
    if (raster.surface->format->format != format) {
        if (SDL_Surface* converted = SDL_ConvertSurfaceFormat(raster.surface, format, 0)) {
            SDL_FreeSurface(raster.surface);
            raster.surface = converted;
        }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(m_renderer, raster.surface);
    if (texture) {
        answer = frontend::TextureAnswer{frontend::Readiness::Ready, m_nextTexture++,
                                         raster.surface->w, raster.surface->h, raster.opaque};
        m_textures[answer.texture] = Texture{texture, raster.opaque};
    }
    SDL_FreeSurface(raster.surface);
    return answer;
}

frontend::TextureAnswer SdlVideo::KeepPicture(const engine::Sprite& picture, int width, int height,
                                              Raster raster) {
    const frontend::TextureAnswer made = Keep(raster);
    if (made.state != frontend::Readiness::Ready) {
        engine::Log::Problem(picture.File() + ": picture cannot be drawn at " +
                             std::to_string(width) + "x" + std::to_string(height) + " (" +
                             SDL_GetError() + ")");
    }
    return made;
}

frontend::SizeAnswer SdlVideo::PictureSize(const engine::Sprite& picture) {
    frontend::SizeAnswer size;
    if (m_pictures.NaturalSize(picture, size.width, size.height)) {
        size.state = frontend::Readiness::Ready;
    }
    return size;
}

frontend::TextureAnswer SdlVideo::MakePictureTexture(const engine::Sprite& picture, int width,
                                                     int height) {
    // Asked for ahead and not taken yet: that one, however far it has got.
    const std::string key = KeyOf(picture, width, height);
    if (std::optional<Raster> ahead = m_worker.Take(key, true)) {
        return KeepPicture(picture, width, height, *ahead);
    }
    int naturalWidth = 0, naturalHeight = 0;
    // A file that cannot be read has been reported already.
    if (!m_pictures.NaturalSize(picture, naturalWidth, naturalHeight)) {
        return frontend::TextureAnswer{};
    }
    return KeepPicture(picture, width, height, m_pictures.Rasterise(picture, width, height));
}

frontend::TextureAnswer SdlVideo::MakePictureTextureAhead(const engine::Sprite& picture, int width,
                                                          int height) {
    const std::string key = KeyOf(picture, width, height);
    if (m_worker.Has(key)) {
        std::optional<Raster> done = m_worker.Take(key, false);
        if (!done) return frontend::TextureAnswer{frontend::Readiness::Pending};
        return KeepPicture(picture, width, height, *done);
    }
    std::optional<std::string> svg = m_pictures.SizedSvg(picture, width, height);
    // A bitmap costs no rasterising; a broken file answers Failed at once.
    if (!svg) return MakePictureTexture(picture, width, height);
    m_worker.Queue(key, std::move(*svg), width, height);
    return frontend::TextureAnswer{frontend::Readiness::Pending};
}

frontend::TextureAnswer SdlVideo::MakeTextTexture(const std::string& text,
                                                  const frontend::TextStyle& style,
                                                  frontend::TextureId replacing) {
    DestroyTexture(replacing);
    return Keep(Raster{m_text.Rasterise(text, style), false});
}

void SdlVideo::DestroyTexture(frontend::TextureId texture) {
    auto found = m_textures.find(texture);
    if (found == m_textures.end()) return;
    SDL_DestroyTexture(found->second.texture);
    m_textures.erase(found);
}

// The renderer learns of a new window size from the window's size-changed event, which some
// window systems never send for a change to or from full screen (X11 without a window manager,
// some simple ones): it would go on drawing into the old size, a strip of the new window.
// Whenever the output's size differs from the last frame's, the renderer is told.
bool SdlVideo::FollowOutputSize() {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(m_renderer, &width, &height);
    if (width == m_viewportWidth && height == m_viewportHeight) return false;
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_RenderSetViewport(m_renderer, nullptr);
    m_viewportWidth = width;
    m_viewportHeight = height;
    return true;
}

void SdlVideo::BeginFrame(const frontend::PixelRect& screen) {
    m_part.reset();
    FollowOutputSize();
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    ClipTo(screen);
}

// Clearing the whole output costs as much as drawing a picture over all of it: when the
// screen's pictures cover it, only the bars beside or above it are made black.
void SdlVideo::BeginCoveredFrame(const frontend::PixelRect& screen) {
    m_part.reset();
    FollowOutputSize();
    SDL_RenderSetClipRect(m_renderer, nullptr);
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(m_renderer, &width, &height);
    const SDL_Rect bars[] = {
        {0, 0, width, screen.y},
        {0, screen.y + screen.h, width, height - screen.y - screen.h},
        {0, screen.y, screen.x, screen.h},
        {screen.x + screen.w, screen.y, width - screen.x - screen.w, screen.h},
    };
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    for (const SDL_Rect& bar : bars) {
        if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(m_renderer, &bar);
    }
    ClipTo(screen);
}

void SdlVideo::BeginFramePart(const frontend::PixelRect& screen, const frontend::PixelRect& part,
                              bool covered) {
    // The output has just changed its size: what it kept is gone, it is drawn whole.
    if (FollowOutputSize() || !m_keepsFrame) {
        if (covered) {
            BeginCoveredFrame(screen);
        } else {
            BeginFrame(screen);
        }
        return;
    }
    const SDL_Rect area = ToSdl(part);
    m_part = area;
    SDL_RenderSetClipRect(m_renderer, &area);
    if (covered) return;
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderFillRect(m_renderer, &area);
}

// Only a screen with bars around it needs drawing kept off them; clipping to the whole
// output would cost every draw a test for nothing.
void SdlVideo::ClipTo(const frontend::PixelRect& screen) {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(m_renderer, &width, &height);
    if (screen.x <= 0 && screen.y <= 0 && screen.x + screen.w >= width &&
        screen.y + screen.h >= height) {
        return;
    }
    const SDL_Rect area = ToSdl(screen);
    SDL_RenderSetClipRect(m_renderer, &area);
}

void SdlVideo::Fill(const frontend::PixelRect& rect, engine::Color color) {
    SDL_SetRenderDrawBlendMode(m_renderer,
                               color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(m_renderer, color.r, color.g, color.b, color.a);
    const SDL_Rect pixels = ToSdl(rect);
    SDL_RenderFillRect(m_renderer, &pixels);
}

SDL_Texture* SdlVideo::Prepared(frontend::TextureId texture, engine::Color tint) {
    auto found = m_textures.find(texture);
    if (found == m_textures.end()) return nullptr;
    SDL_Texture* kept = found->second.texture;
    // An opaque picture drawn without transparency replaces what is under it; not blending
    // it spares reading that back.
    const bool replaces = found->second.opaque && tint.a == 255;
    SDL_SetTextureBlendMode(kept, replaces ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(kept, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(kept, tint.a);
    return kept;
}

void SdlVideo::DrawTexture(frontend::TextureId texture, const frontend::PixelRect* source,
                           const frontend::PixelRect& target, engine::Color tint) {
    SDL_Texture* kept = Prepared(texture, tint);
    if (!kept) return;
    const SDL_Rect to = ToSdl(target);
    if (source) {
        const SDL_Rect from = ToSdl(*source);
        SDL_RenderCopy(m_renderer, kept, &from, &to);
    } else {
        SDL_RenderCopy(m_renderer, kept, nullptr, &to);
    }
}

void SdlVideo::DrawTextureTurned(frontend::TextureId texture, const frontend::PixelRect& target,
                                 engine::Color tint, double degrees) {
    SDL_Texture* kept = Prepared(texture, tint);
    if (!kept) return;
    const SDL_Rect to = ToSdl(target);
    SDL_RenderCopyEx(m_renderer, kept, nullptr, &to, degrees, nullptr, SDL_FLIP_NONE);
}

bool SdlVideo::SaveScreenshot(const std::filesystem::path& file, std::string& error) {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(m_renderer, &width, &height);
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    // Read the whole output, not just the clipped screen.
    SDL_Rect clip;
    SDL_RenderGetClipRect(m_renderer, &clip);
    const bool clipped = SDL_RenderIsClipEnabled(m_renderer);
    SDL_RenderSetClipRect(m_renderer, nullptr);
    bool ok = SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels,
                                   surface->pitch) == 0;
    if (clipped) SDL_RenderSetClipRect(m_renderer, &clip);
    if (ok) {
        std::error_code ignored;
        if (file.has_parent_path())
            std::filesystem::create_directories(file.parent_path(), ignored);
        ok = IMG_SavePNG(surface, file.string().c_str()) == 0;
    }
    if (!ok) error = SDL_GetError();
    SDL_FreeSurface(surface);
    return ok;
}

// A part of the window is handed to the window system by itself: on X11 only those pixels
// travel to the display. Without a window (drawing into memory) there is nothing to hand on.
void SdlVideo::Present() {
    SDL_Window* window = m_part ? SDL_RenderGetWindow(m_renderer) : nullptr;
    const bool partShown = window && SDL_RenderFlush(m_renderer) == 0 &&
                           SDL_UpdateWindowSurfaceRects(window, &*m_part, 1) == 0;
    if (!partShown) SDL_RenderPresent(m_renderer);
    m_part.reset();
}

}  // namespace sdl
