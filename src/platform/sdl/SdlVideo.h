#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "frontend/VideoSystem.h"
#include "platform/sdl/FontFinder.h"
#include "platform/sdl/GameWindow.h"
#include "platform/sdl/PictureLoader.h"
#include "platform/sdl/PictureWorker.h"
#include "platform/sdl/TextRasteriser.h"

namespace sdl {

// Drawing with SDL's renderer: pictures through SDL_image (those of screens not shown yet
// rasterised on a thread of their own), text through SDL_ttf, textures blended unless they
// are opaque. The renderer is the desktop window's, or (without a window: tests) one that
// draws into memory.
class SdlVideo final : public frontend::VideoSystem {
public:
    // Drawing into the window with a renderer of its own (MakeWindowRenderer: accelerated
    // where a graphics card draws, SDL's software renderer otherwise). Null (with `error`
    // saying why) when neither can draw there.
    static std::unique_ptr<SdlVideo> ForWindow(const GameWindow& window,
                                               std::optional<FontFile> font, std::string& error);
    // Drawing with a renderer someone else owns (tests: one that draws into memory).
    SdlVideo(SDL_Renderer* renderer, const GameWindow* window, std::optional<FontFile> font);
    ~SdlVideo() override;
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

    std::size_t FilesRead() const { return m_pictures.FilesRead(); }
    // Pictures rasterised so far, here and in the background.
    std::size_t PictureRasterisations() const {
        return m_pictures.Rasterisations() + m_worker.Rasterisations();
    }
    const TextRasteriser& Text() const { return m_text; }

    int OutputWidth() const override;
    int OutputHeight() const override;
    double FramePeriod() const override { return m_window ? m_window->FramePeriod() : 1.0 / 60; }
    bool Minimized() const override { return m_window && m_window->Minimized(); }
    frontend::SizeAnswer PictureSize(const engine::Sprite& picture) override;
    frontend::TextureAnswer MakePictureTexture(const engine::Sprite& picture, int width,
                                               int height) override;
    frontend::TextureAnswer MakePictureTextureAhead(const engine::Sprite& picture, int width,
                                                    int height) override;
    frontend::TextureAnswer MakeTextTexture(const std::string& text,
                                            const frontend::TextStyle& style,
                                            frontend::TextureId replacing) override;
    void DestroyTexture(frontend::TextureId texture) override;
    void BeginFrame(const frontend::PixelRect& screen) override;
    void BeginCoveredFrame(const frontend::PixelRect& screen) override;
    bool KeepsFrame() const override { return m_keepsFrame; }
    void BeginFramePart(const frontend::PixelRect& screen, const frontend::PixelRect& part,
                        bool covered) override;
    void Fill(const frontend::PixelRect& rect, engine::Color color) override;
    void DrawTexture(frontend::TextureId texture, const frontend::PixelRect* source,
                     const frontend::PixelRect& target, engine::Color tint) override;
    void DrawTextureTurned(frontend::TextureId texture, const frontend::PixelRect& target,
                           engine::Color tint, double degrees) override;
    bool SaveScreenshot(const std::filesystem::path& file, std::string& error) override;
    void Present() override;

private:
    struct Texture {
        SDL_Texture* texture = nullptr;
        bool opaque = false;
    };

    Uint32 NativeFormat(bool opaque) const;
    // Takes the surface (frees it) and keeps its texture.
    frontend::TextureAnswer Keep(Raster raster);
    frontend::TextureAnswer KeepPicture(const engine::Sprite& picture, int width, int height,
                                        Raster raster);
    // True when the output's size has changed since the last frame.
    bool FollowOutputSize();
    // Keeps drawing within the screen, when there are bars beside or above it.
    void ClipTo(const frontend::PixelRect& screen);
    // Sets how the texture mixes with what is under it, for this tint.
    SDL_Texture* Prepared(frontend::TextureId texture, engine::Color tint);

    SDL_Renderer* m_renderer;
    bool m_ownsRenderer = false;
    const GameWindow* m_window;
    PictureLoader m_pictures;
    PictureWorker m_worker;
    TextRasteriser m_text;
    std::unordered_map<frontend::TextureId, Texture> m_textures;
    frontend::TextureId m_nextTexture = 1;
    int m_viewportWidth = 0, m_viewportHeight = 0;  // what the renderer was last told
    // SDL's software renderer draws into a surface that keeps every pixel until drawn over;
    // a renderer on a graphics card swaps buffers whose contents are lost.
    bool m_keepsFrame = false;
    // The part the frame being drawn changes, when it changes only a part.
    std::optional<SDL_Rect> m_part;
};

}  // namespace sdl
