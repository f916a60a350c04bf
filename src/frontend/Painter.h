#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "frontend/DrawList.h"
#include "frontend/PictureCache.h"
#include "frontend/TextCache.h"
#include "frontend/VideoSystem.h"
#include "frontend/Viewport.h"

namespace frontend {

// Draws a frame's DrawList through a backend: logical rects become output pixels, pictures
// and labels become textures through the caches. A picture that cannot be drawn is drawn as
// its plain colour; one not ready yet is left out this frame. A frame with pictures not made
// yet asks for all of them at once, so a backend can make them side by side. What an opaque picture
// hides entirely is not drawn at all, and a screen that opaque pictures cover is not cleared first:
// every pixel drawn over again costs as much as a visible one. A frame that would draw exactly
// what the frame painted last did (the same textures at the same places in the same tints)
// need not be drawn at all: a still screen then costs the display nothing. On a backend that
// keeps what it presented, a frame that changes a little (a runner's next picture) draws only
// the part that changed: every item that reaches into it, clipped to it, over what is there.
// A label that would overflow its rect (a long number that cannot wrap, more lines than fit)
// is drawn smaller until it fits, so it never runs under the icon beside it.
class Painter {
public:
    Painter(VideoSystem& video, PictureCache& pictures, TextCache& texts)
        : m_video(video), m_pictures(pictures), m_texts(texts) {}

    // Works out what drawing the list takes; true when that differs from the frame painted
    // last (or no frame has been painted yet, or a texture has been made since).
    bool Prepare(const DrawList& list, const Viewport& viewport);
    // Begins the frame and draws what Prepare worked out: only the part that changed when
    // the backend keeps its last frame and that part is small, all of it otherwise.
    void Paint();
    // The next Paint draws everything (what was shown is lost: the window was uncovered).
    void PaintWhole() { m_whole = true; }
    // What the last Paint drew: the changed part, or the whole screen.
    const PixelRect& Painted() const { return m_paintedPart; }
    // Both, whatever was painted before.
    void Draw(const DrawList& list, const Viewport& viewport) {
        Prepare(list, viewport);
        Paint();
    }

    // Where a picture item (a picture, a gauge's whole picture, a world sprite) is drawn in
    // output pixels, in its own proportions when it keeps them; false while those are not
    // known yet, or for an item without a picture.
    bool PictureTarget(const DrawItem& item, const Viewport& viewport, PixelRect& target) const;

private:
    // One thing the backend is asked to draw.
    struct Operation {
        TextureId texture = kNoTexture;  // none: a fill of `color`
        PixelRect target;
        PixelRect source;  // a part of the texture, when `cut`
        bool cut = false;
        engine::Color color;  // a fill's colour, a texture's tint
        double degrees = 0;
        bool opaque = false;  // nothing under its target shows through
        bool hidden = false;
        // Drawn at another size than its texture's (or its part's): a blit that scales may
        // place its pixels a little differently when only a part of it is drawn.
        bool scaled = false;
        bool operator==(const Operation&) const = default;
        // The pixels drawing it may touch: a turned picture reaches past its rect's corners.
        PixelRect Reach() const;
        // Drawn whole or not at all, never cut by the changed part's edge.
        bool Unclippable() const { return scaled || degrees != 0; }
    };

    void Plan(const DrawItem& item);
    void PlanUnviewed(const DrawItem& item);
    void View(const DrawItem& item, std::size_t first);
    void PlanFill(const PixelRect& pixels, engine::Color color);
    void PlanTexture(const TextureAnswer& texture, const PixelRect& target, engine::Color tint,
                     double degrees = 0, const PixelRect* source = nullptr);
    void PlanPicture(const DrawItem& item);
    void PlanMovedBands(const DrawItem& item, const TextureAnswer& texture,
                        const PixelRect& target);
    void PlanPictureLeftPart(const DrawItem& item);
    void PlanLabel(const DrawItem& item);
    TextureAnswer PictureTexture(const engine::Sprite& picture, const PixelRect& target);
    void AskAhead();
    TextureAnswer LabelTexture(const DrawItem& item);
    std::size_t TexturesMade() const;
    // The label at its own size, or smaller until it fits `box`; the size that fits is kept
    // for as long as the label, its style and its box stay the same.
    TextureAnswer FittedLabel(const DrawItem& item, TextStyle style, const PixelRect& box);
    void ForgetOldFits();
    // Marks what later opaque operations hide; true when they cover the whole screen.
    bool HideCovered();
    // Whether the frame differs from the one painted last, and where (m_whole, m_damage).
    bool FindChange();
    // The pixels the operations that differ between the two lists touch, as one rect: the
    // rest of the screen shows the same either way.
    PixelRect Damage() const;
    // Grown until no operation that must be drawn whole is cut by its edge.
    PixelRect Grown(PixelRect damage) const;
    void PaintAll(const PixelRect& screen);
    void PaintPart(const PixelRect& screen);
    void Execute(const Operation& operation);

    VideoSystem& m_video;
    PictureCache& m_pictures;
    TextCache& m_texts;
    Viewport m_viewport;
    std::vector<Operation> m_operations;
    // The list being planned, the item planned now, and whether its pictures have been asked
    // for ahead this frame.
    const DrawList* m_list = nullptr;
    std::size_t m_next = 0;
    bool m_askedAhead = false;
    std::vector<PixelRect> m_covers;
    bool m_covered = false;
    // What was painted last: its operations, its screen, whether it was covered, and how many
    // textures the caches had made by then (a backend may reuse a texture's number for a new
    // picture of a label).
    std::vector<Operation> m_painted;
    PixelRect m_paintedScreen;
    bool m_paintedCovered = false;
    int m_paintedOutputWidth = 0, m_paintedOutputHeight = 0;
    std::size_t m_paintedTextures = 0;
    bool m_paintedAny = false;
    // What the next Paint draws: everything, or only `m_damage`; and what the last one drew.
    bool m_whole = true;
    PixelRect m_damage;
    PixelRect m_paintedPart;
    // Per label: what it was asked to be and the size it is drawn at.
    struct Fit {
        std::uint64_t revision = 0;
        TextStyle requested;
        int boxHeight = 0;
        int pixelSize = 0;
        std::int64_t lastUsed = 0;
    };
    std::unordered_map<const void*, Fit> m_fits;
    std::int64_t m_frame = 0;
};

}  // namespace frontend
