#include "frontend/AdOverlay.h"

#include <algorithm>
#include <string>

#include "engine/Resources.h"
#include "frontend/Viewport.h"

namespace frontend {
namespace {

using Kind = AndroidStandIn::AdKind;

const engine::Color kBackdrop{8, 10, 24, 215};
const engine::Color kFrame{255, 196, 60, 255};
const engine::Color kCard{30, 32, 52, 255};
const engine::Color kWhite{255, 255, 255, 255};
const engine::Color kSoft{196, 200, 224, 255};
const engine::Color kDark{40, 44, 66, 255};
const engine::Color kCloseRed{214, 64, 64, 255};
const std::string kTagText = "广告";
const std::string kCloseText = "关闭";
// Serves as both the backdrop's area and the pointer area of a full-screen advertisement.
const engine::Rect kScreen{0, 0, kLogicalWidth, kLogicalHeight};

void Fill(DrawList& list, const engine::Rect& rect, engine::Color color) {
    DrawItem item;
    item.kind = DrawItem::Kind::Fill;
    item.rect = rect;
    item.color = color;
    list.Add(item);
}

// Two fills, the frame first and the inside over it: a 600 x 480 card with a border of 6 leaves
// 588 x 468 inside.
void Framed(DrawList& list, const engine::Rect& rect, engine::Color frame, engine::Color inside,
            float border) {
    Fill(list, rect, frame);
    Fill(list,
         engine::Rect{rect.x + border, rect.y + border, rect.w - 2 * border, rect.h - 2 * border},
         inside);
}

// The item keeps the address of `text`, so the string must outlive the list's use; a temporary
// would leave it dangling. Owner and revision together tell a label and its current content apart
// from others.
void Label(DrawList& list, const void* owner, std::uint64_t revision, const std::string& text,
           const engine::Rect& rect, const LabelLook& look) {
    DrawItem item;
    item.kind = DrawItem::Kind::Label;
    item.rect = rect;
    item.color = look.color;
    item.owner = owner;
    item.revision = revision;
    item.text = &text;
    item.look = look;
    list.Add(item);
}

}  // namespace

// Rectangles are in logical screen units, not window pixels. The text areas span the card's width
// on the two full-screen kinds; on the native card they end at x 510, leaving room for the close
// button that starts at 530.
AdOverlay::Layout AdOverlay::LayoutOf(Kind kind) {
    Layout layout;
    switch (kind) {
        case Kind::Reward:
            layout.card = {60, 400, 600, 480};
            layout.title = {60, 500, 600, 100};
            layout.subtitle = {60, 610, 600, 60};
            layout.close = {250, 740, 220, 84};
            break;
        case Kind::Interstitial:
            layout.card = {60, 360, 600, 560};
            layout.title = {60, 480, 600, 110};
            layout.subtitle = {60, 600, 600, 60};
            layout.close = {250, 780, 220, 84};
            layout.titleSize = 60;
            break;
        case Kind::Native:
            // The one kind that is not modal: it gets no backdrop, and the game around the card
            // still receives the pointer.
            layout.modal = false;
            layout.card = {40, 1040, 640, 180};
            layout.title = {70, 1062, 440, 70};
            layout.subtitle = {70, 1132, 440, 60};
            layout.close = {530, 1088, 130, 72};
            layout.titleSize = 38;
            layout.subtitleSize = 24;
            layout.closeSize = 28;
            break;
    }
    return layout;
}

std::optional<engine::Rect> AdOverlay::CloseButton() const {
    const AndroidStandIn::Overlay* shown = m_ads.Current();
    if (!shown) return std::nullopt;
    // The same layout that AddOne draws from, so the rectangle given out matches the button on
    // screen.
    return LayoutOf(shown->kind).close;
}

void AdOverlay::LoadPictures() {
    if (m_picturesLoaded) return;
    // Set before loading, so a picture that is missing is asked for once and not again every
    // frame.
    m_picturesLoaded = true;
    m_button = engine::Resources::Load<engine::Sprite>("UI/ButtonRed");
}

void AdOverlay::AddTo(DrawList& list) {
    const AndroidStandIn::Overlay* shown = m_ads.Current();
    if (!shown) return;
    LoadPictures();
    // The native card lies under a full-screen advertisement (and is covered by it).
    if (m_ads.NativeShown() && shown->kind != Kind::Native) {
        // The time left is 0 because only the reward kind draws a bar from it.
        AddOne(list, Kind::Native, 0, false);
    }
    AddOne(list, shown->kind, shown->secondsLeft, true);
}

// Only the topmost advertisement takes the pointer; one under it is covered anyway.
void AdOverlay::AddOne(DrawList& list, Kind kind, double secondsLeft, bool topmost) {
    const Layout layout = LayoutOf(kind);
    // Both cards can be in one list, and their labels point into these strings. With shared
    // captions the second card's text would replace the first's before anything is drawn.
    Captions& captions = kind == Kind::Native ? m_nativeCaptions : m_captions;
    // A native card lying underneath never shows its button pressed, even while the one on top
    // does.
    const bool closePressed = topmost && m_closePressed;
    if (layout.modal) Fill(list, kScreen, kBackdrop);

    std::uint64_t revision = 0;
    switch (kind) {
        case Kind::Reward: {
            const int left = m_ads.CountdownShown();
            captions.title = "广告播放中 " + std::to_string(left);
            captions.subtitle = "看完广告即可获得奖励，提前关闭没有奖励";
            // The number shown doubles as the revision, so the title counts as changed only when
            // the countdown moves to another number. The other kinds stay at 0.
            revision = static_cast<std::uint64_t>(left);
            break;
        }
        case Kind::Interstitial:
            captions.title = "插屏广告";
            captions.subtitle = "（" + m_ads.Note() + "）";
            break;
        case Kind::Native:
            captions.title = "原生广告";
            captions.subtitle = m_ads.Note();
            break;
    }

    if (layout.modal) {
        Framed(list, layout.card, kFrame, kCard, 6);
        // The little "ad" tag in the corner every phone advertisement has.
        const engine::Rect tag{layout.card.x + 18, layout.card.y + 18, 72, 40};
        Fill(list, tag, engine::Color{0, 0, 0, 160});
        // The text is a shared constant, so the address of captions.tag serves only as this
        // label's own identity.
        Label(list, &captions.tag, 0, kTagText, tag, LabelLook{24, kSoft});
    } else {
        Framed(list, layout.card, engine::Color{150, 154, 170, 255},
               engine::Color{250, 250, 252, 245}, 3);
    }
    const engine::Color titleColour = layout.modal ? kWhite : kDark;
    const engine::Color subtitleColour = layout.modal ? kSoft : engine::Color{110, 114, 130, 255};
    const auto align = layout.modal ? engine::TextAlign::Center : engine::TextAlign::Left;
    Label(list, &captions.title, revision, captions.title, layout.title,
          LabelLook{layout.titleSize, titleColour, align, true});
    Label(list, &captions.subtitle, 0, captions.subtitle, layout.subtitle,
          LabelLook{layout.subtitleSize, subtitleColour, align});

    if (kind == Kind::Reward) {
        // How much of the advertisement is left, as a draining bar.
        const engine::Rect bar{110, 688, 500, 14};
        Fill(list, bar, engine::Color{70, 74, 100, 255});
        // With 3 of 15 seconds left this is 0.2, and the bar is 100 of its 500 units wide. The max
        // below keeps a time past the end from giving a negative width.
        const float left = static_cast<float>(secondsLeft / m_ads.RewardSeconds());
        Fill(list, engine::Rect{bar.x, bar.y, bar.w * std::max(0.0f, left), bar.h}, kFrame);
    }

    DrawItem close;
    close.kind = DrawItem::Kind::Picture;
    close.rect = layout.close;
    // The colour tints the picture: white leaves it as it is, grey darkens it while pressed. The
    // fallback does the same for a plain fill.
    close.color =
        closePressed ? engine::Color{180, 180, 180, 255} : engine::Color{255, 255, 255, 255};
    close.fallback = closePressed ? engine::Color{160, 48, 48, 255} : kCloseRed;
    // A borrowed pointer; m_button keeps the sprite alive, and is null if the load gave nothing.
    close.picture = m_button.get();
    if (close.picture) {
        list.Add(close);
    } else {
        // Without the picture the button is still drawn, as a flat red rectangle under the same
        // label.
        Fill(list, close.rect, close.fallback);
    }
    Label(list, &captions.close, 0, kCloseText, layout.close,
          LabelLook{layout.closeSize, kWhite, engine::TextAlign::Center, true,
                    engine::Color{90, 20, 20, 255}});

    // A card underneath is drawn but adds no hit areas, so its close button cannot be pressed
    // through the one above.
    if (!topmost) return;
    // A full-screen advertisement keeps the pointer from everything under it; the card
    // only from itself.
    list.AddHit(HitRegion{layout.modal ? kScreen : layout.card, nullptr, nullptr});
    // Added after the area that covers the card, which has this button inside it. Only this region
    // carries `this`, so a press on it can be told from one on the rest of the advertisement.
    list.AddHit(HitRegion{layout.close, nullptr, this});
}

}  // namespace frontend
