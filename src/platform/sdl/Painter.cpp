/*
 * Draws rectangles, pictures and labels with an SDL renderer. Calls in logical coordinates are
 * converted with the viewport last set, so it has to be up to date before they are made. Textures
 * come from the picture and text caches, which are asked for the size in output pixels, and a
 * texture's tint or alpha is set again before each copy.
 */
#include "platform/sdl/Painter.h"

#include <algorithm>
#include <cmath>

namespace sdl {

// The tint stays on the texture, and the cache hands the same texture to every use of a picture at
// that size, so without setting it each time the last user's tint would show.
void Painter::Tint(SDL_Texture* texture, engine::Color tint) {
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
}

void Painter::FillAt(const SDL_Rect& pixels, engine::Color color) {
    if (color.a == 0 || pixels.w <= 0 || pixels.h <= 0) return;
    SDL_SetRenderDrawBlendMode(m_renderer,
                               color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(m_renderer, color.r, color.g, color.b, color.a);
    SDL_RenderFillRect(m_renderer, &pixels);
}

void Painter::Fill(const engine::Rect& rect, engine::Color color) {
    FillAt(m_viewport.ToPixels(rect), color);
}

// False is kept for a picture that cannot be had; an empty target or a fully transparent tint
// gives true with nothing drawn.
bool Painter::PictureAt(const engine::Sprite& sprite, const SDL_Rect& pixels, engine::Color tint) {
    if (pixels.w <= 0 || pixels.h <= 0) return true;
    const PictureCache::Picture* picture = m_pictures.Get(sprite, pixels.w, pixels.h);
    if (!picture) return false;
    if (tint.a == 0) return true;
    Tint(picture->texture, tint);
    SDL_RenderCopy(m_renderer, picture->texture, nullptr, &pixels);
    return true;
}

bool Painter::Picture(const engine::Sprite& sprite, const engine::Rect& rect, engine::Color tint,
                      bool keepProportions) {
    engine::Rect target = rect;
    int naturalWidth = 0, naturalHeight = 0;
    if (keepProportions && m_pictures.NaturalSize(sprite, naturalWidth, naturalHeight)) {
        // The smaller ratio makes both sides fit. A 200x100 picture in a 100x100 rect gets scale
        // 0.5, so it becomes 100x50 and moves down by 25.
        const float scale = std::min(rect.w / static_cast<float>(naturalWidth),
                                     rect.h / static_cast<float>(naturalHeight));
        target.w = static_cast<float>(naturalWidth) * scale;
        target.h = static_cast<float>(naturalHeight) * scale;
        target.x = rect.x + (rect.w - target.w) / 2;
        target.y = rect.y + (rect.h - target.h) / 2;
    }
    return PictureAt(sprite, m_viewport.ToPixels(target), tint);
}

bool Painter::PictureLeftPart(const engine::Sprite& sprite, const engine::Rect& rect,
                              float fraction, engine::Color tint) {
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    const SDL_Rect whole = m_viewport.ToPixels(rect);
    if (whole.w <= 0 || whole.h <= 0) return true;
    // Asked for at the full size, not the visible width, so a gauge that fills up keeps using one
    // texture.
    const PictureCache::Picture* picture = m_pictures.Get(sprite, whole.w, whole.h);
    if (!picture) return false;
    const int shownWidth = static_cast<int>(std::lround(static_cast<float>(whole.w) * fraction));
    if (shownWidth <= 0 || tint.a == 0) return true;
    // The texture's size can differ from the rect's, so the fraction is applied to each. At 0.25,
    // a texture 400 wide laid over 200 pixels gives a source 100 wide and a target 50 wide. The
    // source keeps at least one column when a small fraction rounds to 0.
    const SDL_Rect source{
        0, 0,
        std::max(1, static_cast<int>(std::lround(static_cast<float>(picture->width) * fraction))),
        picture->height};
    const SDL_Rect target{whole.x, whole.y, shownWidth, whole.h};
    Tint(picture->texture, tint);
    SDL_RenderCopy(m_renderer, picture->texture, &source, &target);
    return true;
}

void Painter::Label(const void* owner, std::uint64_t revision, const std::string& text,
                    const engine::Rect& rect, const LabelLook& look) {
    if (text.empty() || look.color.a == 0) return;
    const SDL_Rect box = m_viewport.ToPixels(rect);
    TextStyle style;
    // Text is made at its output size and not scaled afterwards: size 32 at a viewport scale of
    // 1.5 asks for 48 pixels.
    style.pixelSize = std::max(1, static_cast<int>(std::lround(look.fontSize * m_viewport.scale)));
    style.wrapWidth = std::max(1, box.w);
    style.color = look.color;
    style.outline = look.outline;
    style.bold = look.bold;
    style.align = look.align;
    const TextCache::Label* label = m_texts.Get(owner, revision, text, style);
    if (!label) return;
    int x = box.x + (box.w - label->width) / 2;
    if (look.align == engine::TextAlign::Left) x = box.x;
    if (look.align == engine::TextAlign::Right) x = box.x + box.w - label->width;
    // The label keeps its own size; one taller than the box sticks out above and below it.
    const SDL_Rect target{x, box.y + (box.h - label->height) / 2, label->width, label->height};
    SDL_SetTextureAlphaMod(label->texture, look.color.a);
    SDL_RenderCopy(m_renderer, label->texture, nullptr, &target);
}

}  // namespace sdl
