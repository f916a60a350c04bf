#pragma once

#include <filesystem>
#include <functional>
#include <vector>

#include "frontend/VideoSystem.h"
#include "platform/web/HandedFiles.h"

namespace web {

// Drawing on the page's canvas (id "game") with Canvas 2D, through the page's TapdashCanvas
// (site/tapdash-canvas.js): pictures decoded by the browser from the data package's SVGs and
// drawn into a canvas of their own at the size they are shown, labels laid out and drawn in the
// game's font by TapdashText, tints and transparency applied as they are drawn. Decoding and
// loading the font take the browser a while: until then the answers are Pending.
class WebVideo final : public frontend::VideoSystem {
public:
    WebVideo();

    // Pictures to decode without being asked, one after another, so a later screen does not
    // come up with pictures missing.
    void Preload(const std::vector<std::string>& pictures);
    // What the first screen does not need (the sounds, say), done once it has been shown whole:
    // after the animation frame that drew it, not in it.
    void AfterFirstCompleteFrame(std::function<void()> work);

    // A frame with something missing was not drawn (before the first whole one): the next
    // must be drawn whatever it shows, as if the canvas had been lost. Answers it once.
    bool FrameDropped() const { return m_frameDropped; }
    bool TakeFrameDropped();

    int OutputWidth() const override;
    int OutputHeight() const override;
    double FramePeriod() const override { return 1.0 / 60; }
    bool Minimized() const override;
    frontend::SizeAnswer PictureSize(const engine::Sprite& picture) override;
    frontend::TextureAnswer MakePictureTexture(const engine::Sprite& picture, int width,
                                               int height) override;
    // A picture of a screen not shown yet: made once decoded, but neither decoded out of its
    // turn nor counted as missing from this frame.
    frontend::TextureAnswer MakePictureTextureAhead(const engine::Sprite& picture, int width,
                                                    int height) override;
    frontend::TextureAnswer MakeTextTexture(const std::string& text,
                                            const frontend::TextStyle& style,
                                            frontend::TextureId replacing) override;
    void DestroyTexture(frontend::TextureId texture) override;
    void BeginFrame(const frontend::PixelRect& screen) override;
    // A canvas keeps its pixels until drawn over (or resized, which the painter hears of as an
    // exposed window and answers with a whole frame).
    bool KeepsFrame() const override { return true; }
    void BeginFramePart(const frontend::PixelRect& screen, const frontend::PixelRect& part,
                        bool covered) override;
    void Fill(const frontend::PixelRect& rect, engine::Color color) override;
    void DrawTexture(frontend::TextureId texture, const frontend::PixelRect* source,
                     const frontend::PixelRect& target, engine::Color tint) override;
    bool SaveScreenshot(const std::filesystem::path& file, std::string& error) override;
    void Present() override;

private:
    // A frame's drawing goes to the page in one call at Present, not one call a picture: the
    // numbers of each command follow its code (tapdash-canvas.js reads them in this order).
    enum class Command {
        BeginFrame = 1,  // x, y, width, height of the screen
        Fill = 2,        // x, y, width, height, colour 0xRRGGBBAA
        Draw = 3,        // texture, source x, y, width (-1: all), height, target x, y, w, h, tint
        BeginFramePart = 4,  // x, y, width, height of the part drawn, 1 if covered (else 0)
    };
    void DrawWaitingCommands();

    frontend::TextureAnswer MakePicture(const engine::Sprite& picture, int width, int height,
                                        bool now);
    // Counts what is not ready yet, to know when a frame is complete.
    template <typename Answer>
    Answer Counted(Answer answer) {
        if (answer.state == frontend::Readiness::Pending) ++m_pendingThisFrame;
        return answer;
    }

    static void RunAfterFirstCompleteFrame(void* video);

    HandedFiles m_pictures;
    int m_pendingThisFrame = 0;
    bool m_completeFrameShown = false;
    bool m_frameDropped = false;
    std::vector<std::function<void()>> m_afterFirstCompleteFrame;
    std::vector<int> m_commands;
};

}  // namespace web
