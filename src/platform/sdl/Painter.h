#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "engine/Asset.h"
#include "engine/Math.h"
#include "engine/Text.h"
#include "platform/sdl/PictureCache.h"
#include "platform/sdl/TextCache.h"
#include "platform/sdl/Viewport.h"

namespace sdl {

// A label's look, in logical pixels.
struct LabelLook {
    int fontSize = 32;
    engine::Color color{40, 40, 40, 255};
    engine::TextAlign align = engine::TextAlign::Center;
    bool bold = false;
    engine::Color outline{0, 0, 0, 0};
};

// The drawing primitives of the game's screen, in logical coordinates: pictures, plain
// rectangles and labels, through the texture caches.
class Painter {
public:
    Painter(SDL_Renderer* renderer, PictureCache& pictures, TextCache& texts)
        : m_renderer(renderer), m_pictures(pictures), m_texts(texts) {}

    void SetViewport(const Viewport& viewport) { m_viewport = viewport; }
    const Viewport& GetViewport() const { return m_viewport; }

    void Fill(const engine::Rect& rect, engine::Color color);
    // The picture over the rect (or fitted inside it, centred, in its own proportions),
    // multiplied by `tint`. False when the picture cannot be drawn.
    bool Picture(const engine::Sprite& sprite, const engine::Rect& rect, engine::Color tint,
                 bool keepProportions = false);
    // Only the left `fraction` of the picture laid over the rect, cut rather than squeezed
    // (a gauge's fill).
    bool PictureLeftPart(const engine::Sprite& sprite, const engine::Rect& rect, float fraction,
                         engine::Color tint);
    // A label wrapped at the rect's width, aligned inside it and centred vertically.
    void Label(const void* owner, std::uint64_t revision, const std::string& text,
               const engine::Rect& rect, const LabelLook& look);

    // The same in output pixels, for the 2D world.
    bool PictureAt(const engine::Sprite& sprite, const SDL_Rect& pixels, engine::Color tint);
    void FillAt(const SDL_Rect& pixels, engine::Color color);

private:
    static void Tint(SDL_Texture* texture, engine::Color tint);

    SDL_Renderer* m_renderer;
    PictureCache& m_pictures;
    TextCache& m_texts;
    Viewport m_viewport;
};

}  // namespace sdl
