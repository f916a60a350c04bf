#include "platform/sdl/SdlVideo.h"

#include <SDL_image.h>

#include <string>

#include "engine/Log.h"

namespace sdl {
namespace {

SDL_Rect ToSdl(const frontend::PixelRect& rect) {
    return SDL_Rect{rect.x, rect.y, rect.w, rect.h};
}

}  // namespace

SdlVideo::SdlVideo(SDL_Renderer* renderer, const GameWindow* window, std::optional<FontFile> font)
    : m_renderer(renderer), m_window(window), m_text(std::move(font)) {}

SdlVideo::~SdlVideo() {
    for (auto& [id, texture] : m_textures) SDL_DestroyTexture(texture);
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

frontend::TextureAnswer SdlVideo::Keep(SDL_Surface* surface) {
    frontend::TextureAnswer answer;
    if (!surface) return answer;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(m_renderer, surface);
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        answer = frontend::TextureAnswer{frontend::Readiness::Ready, m_nextTexture++, surface->w,
                                         surface->h};
        m_textures[answer.texture] = texture;
    }
    SDL_FreeSurface(surface);
    return answer;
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
    int naturalWidth = 0, naturalHeight = 0;
    // A file that cannot be read has been reported already.
    if (!m_pictures.NaturalSize(picture, naturalWidth, naturalHeight)) {
        return frontend::TextureAnswer{};
    }
    const frontend::TextureAnswer made = Keep(m_pictures.Rasterise(picture, width, height));
    if (made.state != frontend::Readiness::Ready) {
        engine::Log::Problem(picture.File().string() + ": picture cannot be drawn at " +
                             std::to_string(width) + "x" + std::to_string(height) + " (" +
                             SDL_GetError() + ")");
    }
    return made;
}

frontend::TextureAnswer SdlVideo::MakeTextTexture(const std::string& text,
                                                  const frontend::TextStyle& style,
                                                  frontend::TextureId replacing) {
    DestroyTexture(replacing);
    return Keep(m_text.Rasterise(text, style));
}

void SdlVideo::DestroyTexture(frontend::TextureId texture) {
    auto found = m_textures.find(texture);
    if (found == m_textures.end()) return;
    SDL_DestroyTexture(found->second);
    m_textures.erase(found);
}

void SdlVideo::BeginFrame(const frontend::PixelRect& screen) {
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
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

void SdlVideo::DrawTexture(frontend::TextureId texture, const frontend::PixelRect* source,
                           const frontend::PixelRect& target, engine::Color tint) {
    auto found = m_textures.find(texture);
    if (found == m_textures.end()) return;
    SDL_SetTextureColorMod(found->second, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(found->second, tint.a);
    const SDL_Rect to = ToSdl(target);
    if (source) {
        const SDL_Rect from = ToSdl(*source);
        SDL_RenderCopy(m_renderer, found->second, &from, &to);
    } else {
        SDL_RenderCopy(m_renderer, found->second, nullptr, &to);
    }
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

void SdlVideo::Present() {
    SDL_RenderPresent(m_renderer);
}

}  // namespace sdl
