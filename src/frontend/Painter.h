#pragma once

#include "frontend/DrawList.h"
#include "frontend/PictureCache.h"
#include "frontend/TextCache.h"
#include "frontend/VideoSystem.h"
#include "frontend/Viewport.h"

namespace frontend {

// Draws a frame's DrawList through a backend: logical rects become output pixels, pictures
// and labels become textures through the caches. A picture that cannot be drawn is drawn as
// its plain colour; one not ready yet is left out this frame.
class Painter {
public:
    Painter(VideoSystem& video, PictureCache& pictures, TextCache& texts)
        : m_video(video), m_pictures(pictures), m_texts(texts) {}

    void Draw(const DrawList& list, const Viewport& viewport);

private:
    void Fill(const engine::Rect& rect, engine::Color color);
    void FillAt(const PixelRect& pixels, engine::Color color);
    Readiness PictureAt(const engine::Sprite& picture, const PixelRect& pixels, engine::Color tint);
    void Picture(const DrawItem& item);
    void PictureLeftPart(const DrawItem& item);
    void Label(const DrawItem& item);
    void WorldSprite(const DrawItem& item);

    VideoSystem& m_video;
    PictureCache& m_pictures;
    TextCache& m_texts;
    Viewport m_viewport;
};

}  // namespace frontend
