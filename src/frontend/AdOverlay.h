#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/Asset.h"
#include "engine/Math.h"
#include "frontend/AndroidStandIn.h"
#include "frontend/Control.h"
#include "frontend/DrawList.h"

namespace frontend {

// Shows the stand-in's advertisements above the game, as ordinary draw-list items, with
// their close button as a control in the same list. The rewarded and the interstitial
// advertisement cover the whole screen and keep every pointer from the game; the native one
// is a card at the bottom that only blocks itself.
class AdOverlay final : public Control {
public:
    explicit AdOverlay(AndroidStandIn& ads) : m_ads(ads) {}

    bool Shown() const { return m_ads.Current() != nullptr; }
    // Where the shown advertisement's close button is, if one is shown.
    std::optional<engine::Rect> CloseButton() const;
    // The player closes the topmost advertisement.
    void Close() { m_ads.CloseCurrent(); }

    // Adds what is shown (if anything) on top of `list`.
    void AddTo(DrawList& list);

    // The close button, as the pointer presses it.
    void SetPressed(bool pressed) override { m_closePressed = pressed; }
    void Activate() override { Close(); }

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
    // One advertisement's captions; their addresses identify the labels from frame to frame
    // (the native card has its own, as it can be drawn under another advertisement).
    struct Captions {
        std::string title, subtitle;
        char tag = 0, close = 0;
    };

    static Layout LayoutOf(AndroidStandIn::AdKind kind);
    void AddOne(DrawList& list, AndroidStandIn::AdKind kind, double secondsLeft, bool topmost);
    void LoadPictures();

    AndroidStandIn& m_ads;
    bool m_closePressed = false;
    bool m_picturesLoaded = false;
    std::shared_ptr<engine::Sprite> m_button;
    Captions m_captions, m_nativeCaptions;
};

}  // namespace frontend
