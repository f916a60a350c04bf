#include "frontend/Painter.h"

#include <algorithm>
#include <cmath>

namespace frontend {

void Painter::Draw(const DrawList& list, const Viewport& viewport) {
    m_viewport = viewport;
    for (const DrawItem& item : list.Items()) {
        switch (item.kind) {
            case DrawItem::Kind::Fill: Fill(item.rect, item.color); break;
            case DrawItem::Kind::Picture: Picture(item); break;
            case DrawItem::Kind::PictureLeftPart: PictureLeftPart(item); break;
            case DrawItem::Kind::Label: Label(item); break;
            case DrawItem::Kind::WorldSprite: WorldSprite(item); break;
        }
    }
}

void Painter::FillAt(const PixelRect& pixels, engine::Color color) {
    if (color.a == 0 || pixels.Empty()) return;
    m_video.Fill(pixels, color);
}

void Painter::Fill(const engine::Rect& rect, engine::Color color) {
    FillAt(m_viewport.ToPixels(rect), color);
}

Readiness Painter::PictureAt(const engine::Sprite& picture, const PixelRect& pixels,
                             engine::Color tint) {
    if (pixels.Empty()) return Readiness::Ready;
    const TextureAnswer texture = m_pictures.Get(picture, pixels.w, pixels.h);
    if (texture.state != Readiness::Ready) return texture.state;
    if (tint.a == 0) return Readiness::Ready;
    m_video.DrawTexture(texture.texture, nullptr, pixels, tint);
    return Readiness::Ready;
}

void Painter::Picture(const DrawItem& item) {
    engine::Rect target = item.rect;
    if (item.keepProportions) {
        const SizeAnswer natural = m_pictures.NaturalSize(*item.picture);
        if (natural.state == Readiness::Pending) return;
        if (natural.state == Readiness::Ready) {
            const float scale = std::min(item.rect.w / static_cast<float>(natural.width),
                                         item.rect.h / static_cast<float>(natural.height));
            target.w = static_cast<float>(natural.width) * scale;
            target.h = static_cast<float>(natural.height) * scale;
            target.x = item.rect.x + (item.rect.w - target.w) / 2;
            target.y = item.rect.y + (item.rect.h - target.h) / 2;
        }
    }
    if (PictureAt(*item.picture, m_viewport.ToPixels(target), item.color) == Readiness::Failed) {
        Fill(item.rect, item.fallback);
    }
}

void Painter::PictureLeftPart(const DrawItem& item) {
    const float fraction = std::clamp(item.fraction, 0.0f, 1.0f);
    const PixelRect whole = m_viewport.ToPixels(item.rect);
    if (whole.Empty()) return;
    const TextureAnswer texture = m_pictures.Get(*item.picture, whole.w, whole.h);
    if (texture.state == Readiness::Pending) return;
    if (texture.state == Readiness::Failed) {
        Fill(engine::Rect{item.rect.x, item.rect.y, item.rect.w * item.fraction, item.rect.h},
             item.fallback);
        return;
    }
    const int shownWidth = static_cast<int>(std::lround(static_cast<float>(whole.w) * fraction));
    if (shownWidth <= 0 || item.color.a == 0) return;
    const PixelRect source{
        0, 0,
        std::max(1, static_cast<int>(std::lround(static_cast<float>(texture.width) * fraction))),
        texture.height};
    const PixelRect target{whole.x, whole.y, shownWidth, whole.h};
    m_video.DrawTexture(texture.texture, &source, target, item.color);
}

void Painter::Label(const DrawItem& item) {
    const LabelLook& look = item.look;
    if (!item.text || item.text->empty() || look.color.a == 0) return;
    const PixelRect box = m_viewport.ToPixels(item.rect);
    TextStyle style;
    style.pixelSize = std::max(1, static_cast<int>(std::lround(look.fontSize * m_viewport.scale)));
    style.wrapWidth = std::max(1, box.w);
    style.color = look.color;
    style.outline = look.outline;
    style.bold = look.bold;
    style.align = look.align;
    const TextureAnswer label = m_texts.Get(item.owner, item.revision, *item.text, style);
    if (label.state != Readiness::Ready) return;
    int x = box.x + (box.w - label.width) / 2;
    if (look.align == engine::TextAlign::Left) x = box.x;
    if (look.align == engine::TextAlign::Right) x = box.x + box.w - label.width;
    const PixelRect target{x, box.y + (box.h - label.height) / 2, label.width, label.height};
    // The label's colours are in its texture; only its transparency is applied here.
    m_video.DrawTexture(label.texture, nullptr, target, engine::Color{255, 255, 255, look.color.a});
}

// World units to the screen: the camera's orthographic size is half the screen's height,
// y grows upwards, and the camera's position is the screen's centre.
void Painter::WorldSprite(const DrawItem& item) {
    const float pixelsPerUnit = kLogicalHeight * m_viewport.scale / (2 * item.orthographicSize);
    const float centreX = m_viewport.offsetX + kLogicalWidth * m_viewport.scale / 2;
    const float centreY = m_viewport.offsetY + kLogicalHeight * m_viewport.scale / 2;
    const float x = centreX + (item.worldPosition.x - item.eye.x) * pixelsPerUnit;
    const float y = centreY - (item.worldPosition.y - item.eye.y) * pixelsPerUnit;
    const float halfWidth = item.worldWidth * pixelsPerUnit / 2;
    const float halfHeight = item.worldHeight * pixelsPerUnit / 2;
    const int left = static_cast<int>(std::lround(x - halfWidth));
    const int top = static_cast<int>(std::lround(y - halfHeight));
    const PixelRect pixels{left, top, static_cast<int>(std::lround(x + halfWidth)) - left,
                           static_cast<int>(std::lround(y + halfHeight)) - top};
    PictureAt(*item.picture, pixels, item.color);
}

}  // namespace frontend
