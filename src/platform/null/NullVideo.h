#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "frontend/VideoSystem.h"

namespace null {

// A video system that draws nothing and records every request: the textures it made (of
// which picture or text, at what size) and, for each frame, what was drawn where. Pictures
// can be made slow (answered Pending) or broken, as a browser or a damaged file would.
class NullVideo final : public frontend::VideoSystem {
public:
    struct Texture {
        std::string picture;  // the picture's resource path, or empty for a text
        std::string text;
        frontend::TextStyle style;
        int width = 0, height = 0;
    };
    struct Draw {
        frontend::TextureId texture = frontend::kNoTexture;  // none: a fill
        std::optional<frontend::PixelRect> source;
        frontend::PixelRect target;
        engine::Color color;  // the fill's colour or the texture's tint
    };

    NullVideo(int width = 720, int height = 1280) : m_width(width), m_height(height) {}

    void SetOutputSize(int width, int height) {
        m_width = width;
        m_height = height;
    }
    void SetMinimized(bool minimized) { m_minimized = minimized; }
    void SetFramePeriod(double seconds) { m_framePeriod = seconds; }
    // By resource path ("UI/ButtonRed").
    void SetPicturePending(const std::string& picture, bool pending);
    void SetPictureBroken(const std::string& picture) { m_broken.insert(picture); }
    void SetPictureSize(const std::string& picture, int width, int height);
    // Its textures say that no pixel of them lets anything through.
    void SetPictureOpaque(const std::string& picture) { m_opaque.insert(picture); }

    // What the frame begun last has drawn so far.
    const std::vector<Draw>& Frame() const { return m_frame; }
    // Whether it was begun as a frame whose pictures cover the whole screen.
    bool FrameCovered() const { return m_frameCovered; }
    const Texture* TextureOf(frontend::TextureId texture) const;
    std::size_t LiveTextures() const { return m_textures.size(); }
    // Every request to make a picture's texture, by resource path.
    const std::vector<std::string>& PictureRequests() const { return m_pictureRequests; }
    int Presented() const { return m_presented; }
    const std::vector<std::filesystem::path>& Screenshots() const { return m_screenshots; }

    int OutputWidth() const override { return m_width; }
    int OutputHeight() const override { return m_height; }
    double FramePeriod() const override { return m_framePeriod; }
    bool Minimized() const override { return m_minimized; }
    frontend::SizeAnswer PictureSize(const engine::Sprite& picture) override;
    frontend::TextureAnswer MakePictureTexture(const engine::Sprite& picture, int width,
                                               int height) override;
    frontend::TextureAnswer MakeTextTexture(const std::string& text,
                                            const frontend::TextStyle& style,
                                            frontend::TextureId replacing) override;
    void DestroyTexture(frontend::TextureId texture) override { m_textures.erase(texture); }
    void BeginFrame(const frontend::PixelRect& screen) override;
    void BeginCoveredFrame(const frontend::PixelRect& screen) override;
    void Fill(const frontend::PixelRect& rect, engine::Color color) override;
    void DrawTexture(frontend::TextureId texture, const frontend::PixelRect* source,
                     const frontend::PixelRect& target, engine::Color tint) override;
    bool SaveScreenshot(const std::filesystem::path& file, std::string& error) override;
    void Present() override { ++m_presented; }

private:
    frontend::TextureAnswer Made(Texture texture);

    int m_width, m_height;
    bool m_minimized = false;
    double m_framePeriod = 1.0 / 60;
    std::set<std::string> m_pending, m_broken, m_opaque;
    std::map<std::string, std::pair<int, int>> m_sizes;
    std::map<frontend::TextureId, Texture> m_textures;
    frontend::TextureId m_nextTexture = 1;
    std::vector<std::string> m_pictureRequests;
    std::vector<Draw> m_frame;
    bool m_frameCovered = false;
    int m_presented = 0;
    std::vector<std::filesystem::path> m_screenshots;
};

}  // namespace null
