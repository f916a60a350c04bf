/*
 * Draws the current advertisement over the game and tells which part of it a point falls on.
 * Drawing and hit testing take the card and close button from the same fixed layouts, so the
 * clickable area stays where the button is seen. Which advertisement is up is asked of the ads
 * object on each call and not remembered here, so closing it there takes effect with the next draw
 * or hit test.
 */
#include "platform/sdl/AdOverlayView.h"

#include <algorithm>
#include <string>

#include "engine/Resources.h"

namespace sdl {
namespace {

using Kind = DesktopAndroidSide::AdKind;

const engine::Color kBackdrop{8, 10, 24, 215};
const engine::Color kFrame{255, 196, 60, 255};
const engine::Color kCard{30, 32, 52, 255};
const engine::Color kWhite{255, 255, 255, 255};
const engine::Color kSoft{196, 200, 224, 255};
const engine::Color kDark{40, 44, 66, 255};
const engine::Color kCloseRed{214, 64, 64, 255};

// Fills the whole rectangle first and the smaller inside over it, so the order matters. A 600 by
// 480 card with border 6 keeps an inside of 588 by 468.
void Framed(Painter& painter, const engine::Rect& rect, engine::Color frame, engine::Color inside,
            float border) {
    painter.Fill(rect, frame);
    painter.Fill(
        engine::Rect{rect.x + border, rect.y + border, rect.w - 2 * border, rect.h - 2 * border},
        inside);
}

}  // namespace

// Positions are in the painter's logical units. The defaults in Layout describe a modal
// advertisement, so the native card has to switch modal off and set its own three text sizes,
// while the interstitial changes only the title's.
AdOverlayView::Layout AdOverlayView::LayoutOf(Kind kind) {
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

AdOverlayView::Hit AdOverlayView::HitTest(float x, float y) const {
    const DesktopAndroidSide::Overlay* shown = m_ads.Current();
    if (!shown) return Hit::None;
    const Layout layout = LayoutOf(shown->kind);
    // The close button lies inside the card, so it must be tested first or it would come back as
    // Blocked. For the native card, (600, 1120) is Close, (100, 1100) is Blocked and (100, 500) is
    // None, which leaves the click to the game.
    if (layout.close.Contains(x, y)) return Hit::Close;
    if (layout.modal || layout.card.Contains(x, y)) return Hit::Blocked;
    return Hit::None;
}

std::optional<engine::Rect> AdOverlayView::CloseButton() const {
    const DesktopAndroidSide::Overlay* shown = m_ads.Current();
    if (!shown) return std::nullopt;
    return LayoutOf(shown->kind).close;
}

void AdOverlayView::LoadPictures() {
    if (m_picturesLoaded) return;
    // Set before loading, so there is one attempt whatever its result, not one per frame. If the
    // sprite stays null, DrawOne paints a plain button instead.
    m_picturesLoaded = true;
    m_button = engine::Resources::Load<engine::Sprite>("UI/ButtonRed");
}

void AdOverlayView::Draw(Painter& painter) {
    const DesktopAndroidSide::Overlay* shown = m_ads.Current();
    if (!shown) return;
    LoadPictures();
    // The native card lies under a full-screen advertisement (and is covered by it).
    if (m_ads.NativeShown() && shown->kind != Kind::Native) {
        // Drawn first to end up beneath, and never as pressed: hit tests look only at the current
        // advertisement, so the pressed flag belongs to that one.
        DrawOne(painter, DesktopAndroidSide::Overlay{Kind::Native, 0}, false);
    }
    DrawOne(painter, *shown, m_closePressed);
}

void AdOverlayView::DrawOne(Painter& painter, const DesktopAndroidSide::Overlay& overlay,
                            bool closePressed) {
    const DesktopAndroidSide::Overlay* shown = &overlay;
    const Layout layout = LayoutOf(shown->kind);
    const Captions& keys = shown->kind == Kind::Native ? m_nativeCaptions : m_captions;
    if (layout.modal) painter.Fill(engine::Rect{0, 0, kLogicalWidth, kLogicalHeight}, kBackdrop);

    std::string title, subtitle;
    // The reward title changes its text as the countdown runs while its caption key stays the
    // same, so the number shown is passed along as the revision.
    std::uint64_t revision = 0;
    switch (shown->kind) {
        case Kind::Reward: {
            const int left = m_ads.CountdownShown();
            title = "广告播放中 " + std::to_string(left);
            subtitle = "看完广告即可获得奖励，提前关闭没有奖励";
            revision = static_cast<std::uint64_t>(left);
            break;
        }
        case Kind::Interstitial:
            title = "插屏广告";
            subtitle = "（桌面版的模拟广告）";
            break;
        case Kind::Native:
            title = "原生广告";
            subtitle = "桌面版的模拟广告";
            break;
    }

    if (layout.modal) {
        Framed(painter, layout.card, kFrame, kCard, 6);
        // The little "ad" tag in the corner every phone advertisement has.
        const engine::Rect tag{layout.card.x + 18, layout.card.y + 18, 72, 40};
        painter.Fill(tag, engine::Color{0, 0, 0, 160});
        painter.Label(&keys.tag, 0, "广告", tag, LabelLook{24, kSoft});
    } else {
        Framed(painter, layout.card, engine::Color{150, 154, 170, 255},
               engine::Color{250, 250, 252, 245}, 3);
    }
    const engine::Color titleColour = layout.modal ? kWhite : kDark;
    const engine::Color subtitleColour = layout.modal ? kSoft : engine::Color{110, 114, 130, 255};
    const auto align = layout.modal ? engine::TextAlign::Center : engine::TextAlign::Left;
    painter.Label(&keys.title, revision, title, layout.title,
                  LabelLook{layout.titleSize, titleColour, align, true});
    painter.Label(&keys.subtitle, 0, subtitle, layout.subtitle,
                  LabelLook{layout.subtitleSize, subtitleColour, align});

    if (shown->kind == Kind::Reward) {
        // How much of the advertisement is left, as a draining bar.
        const engine::Rect bar{110, 688, 500, 14};
        painter.Fill(bar, engine::Color{70, 74, 100, 255});
        // The fraction left scales the bar's width: with a quarter of the time remaining, 125 of
        // the 500 units are filled. The clamp below keeps a negative remainder from giving a
        // negative width.
        const float left = static_cast<float>(shown->secondsLeft / m_ads.RewardSeconds());
        painter.Fill(engine::Rect{bar.x, bar.y, bar.w * std::max(0.0f, left), bar.h}, kFrame);
    }

    engine::Rect close = layout.close;
    const engine::Color tint =
        closePressed ? engine::Color{180, 180, 180, 255} : engine::Color{255, 255, 255, 255};
    // The picture is tried first, and a flat fill takes its place when there is no sprite or
    // Picture returns false. Both ways show the pressed state through a darker colour, and the
    // label follows in either case.
    if (!m_button || !painter.Picture(*m_button, close, tint)) {
        painter.Fill(close, closePressed ? engine::Color{160, 48, 48, 255} : kCloseRed);
    }
    painter.Label(&keys.close, 0, "关闭", close,
                  LabelLook{layout.closeSize, kWhite, engine::TextAlign::Center, true,
                            engine::Color{90, 20, 20, 255}});
}

}  // namespace sdl
