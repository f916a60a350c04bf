#pragma once

#include <memory>
#include <optional>

#include "engine/Asset.h"
#include "engine/Math.h"
#include "platform/desktop/DesktopAndroidSide.h"
#include "platform/sdl/Painter.h"

namespace sdl {

// Shows the desktop stand-in's advertisements above the game and says what a pointer hits
// on them. The rewarded and the interstitial advertisement cover the whole screen and keep
// every click from the game; the native one is a card at the bottom that only blocks itself.
class AdOverlayView {
public:
    enum class Hit { None, Close, Blocked };

    explicit AdOverlayView(DesktopAndroidSide& ads) : m_ads(ads) {}

    bool Shown() const { return m_ads.Current() != nullptr; }
    Hit HitTest(float x, float y) const;
    // Where the shown advertisement's close button is, if one is shown.
    std::optional<engine::Rect> CloseButton() const;
    void SetClosePressed(bool pressed) { m_closePressed = pressed; }
    void Close() { m_ads.CloseCurrent(); }

    void Draw(Painter& painter);

private:
    struct Layout {
        bool modal = true;
        engine::Rect card;
        engine::Rect title;
        engine::Rect subtitle;
        engine::Rect close;
        int titleSize = 48;
        int subtitleSize = 28;
        int closeSize = 34;
    };
    static Layout LayoutOf(DesktopAndroidSide::AdKind kind);
    void DrawOne(Painter& painter, const DesktopAndroidSide::Overlay& overlay, bool closePressed);
    void LoadPictures();

    DesktopAndroidSide& m_ads;
    bool m_closePressed = false;
    bool m_picturesLoaded = false;
    std::shared_ptr<engine::Sprite> m_button;
    // Identities of the overlays' captions in the text cache (the native card has its own,
    // as it can be drawn under another advertisement in the same frame).
    struct Captions {
        char title = 0, subtitle = 0, close = 0, tag = 0;
    };
    Captions m_captions, m_nativeCaptions;
};

}  // namespace sdl
