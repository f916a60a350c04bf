#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Text.h"
#include "frontend/Control.h"

namespace frontend {

// A label's look, in logical pixels.
struct LabelLook {
    int fontSize = 32;
    engine::Color color{40, 40, 40, 255};
    engine::TextAlign align = engine::TextAlign::Center;
    bool bold = false;
    engine::Color outline{0, 0, 0, 0};
};

// A horizontal band of a picture, moved sideways: `top` and `bottom` are shares of the
// picture's height, `shift` the share of its width the band is moved to the left by, what
// leaves on the left coming back on the right.
struct PictureBand {
    float top = 0, bottom = 1;
    float shift = 0;
};

// One thing to draw, in logical pixels.
struct DrawItem {
    static constexpr int kMaxBands = 4;

    enum class Kind {
        Fill,             // a plain rectangle of `color`
        Picture,          // `picture` over the rect, multiplied by `color`
        PictureLeftPart,  // only the left `fraction` of the picture, cut, not squeezed
        Label,            // `text` wrapped at the rect's width, aligned, centred vertically
        WorldSprite,      // a picture in the 2D world, placed through its camera
    };
    Kind kind = Kind::Fill;
    engine::Rect rect;
    engine::Color color;
    // Pictures: what to draw, and the plain colour drawn instead when the picture cannot be
    // drawn at all (alpha 0: nothing). A picture not ready yet is simply not drawn this frame.
    const engine::Sprite* picture = nullptr;
    engine::Color fallback{0, 0, 0, 0};
    bool keepProportions = false;  // fitted inside the rect, centred
    float fraction = 1;
    double degrees = 0;  // pictures turned clockwise about their centre (a wheel)
    // Pictures drawn with parts of them moved (the road and the scenery going by): the rest of
    // the picture stays in place.
    std::array<PictureBand, kMaxBands> bands{};
    int bandCount = 0;
    // Labels: `owner` identifies the label from frame to frame, `revision` changes with what
    // it shows. The text belongs to the owner and lives at least as long as the list.
    const void* owner = nullptr;
    std::uint64_t revision = 0;
    const std::string* text = nullptr;
    LabelLook look;
    // World sprites: `worldSize` units centred on `worldPosition`; the camera at `eye`
    // shows `orthographicSize` units above and below the screen's centre.
    engine::Vec3 worldPosition;
    float worldWidth = 0, worldHeight = 0;
    engine::Vec3 eye;
    float orthographicSize = 1;
    // What it was made from, for tests and for finding a drawing fault.
    const engine::GameObject* source = nullptr;
    // Seen only (a panel coming or going): drawn `scale` times its size about the logical
    // point `scaleCentre`, its alpha times `opacity`. What is hit stays where it is.
    float opacity = 1;
    float scale = 1;
    float scaleCentreX = 0, scaleCentreY = 0;

    // Where a picture of that natural size is drawn: the rect, or fitted inside it and
    // centred when it keeps its proportions.
    engine::Rect Placed(int naturalWidth, int naturalHeight) const;
};

// Where a pointer lands on something: a game button (pressable or not), a control of the
// front end's own, or neither (a backdrop that keeps the pointer from what lies under it).
struct HitRegion {
    engine::Rect rect;
    engine::Button* button = nullptr;
    Control* control = nullptr;
};

// What a pointer at one place reaches.
struct Hit {
    engine::Button* button = nullptr;  // interactable only
    Control* control = nullptr;
    bool operator==(const Hit&) const = default;
};

// What a frame shows, back to front, and where a pointer lands on it. Drawing and pointer
// input both use this one list, so a button is clickable exactly where it is seen. The list
// points into the scene: it is made, used and dropped before the scene changes.
class DrawList {
public:
    // Room for a whole screen, so building the list does not grow it item by item.
    DrawList() {
        m_items.reserve(kTypicalSize);
        m_hits.reserve(kTypicalSize);
    }

    void Add(const DrawItem& item) { m_items.push_back(item); }
    // Regions are added in drawing order too; the last one added lies on top.
    void AddHit(const HitRegion& region) { m_hits.push_back(region); }

    const std::vector<DrawItem>& Items() const { return m_items; }
    // For a view that changes how things are drawn (SpeedView), never what is hit.
    std::vector<DrawItem>& Items() { return m_items; }
    const std::vector<HitRegion>& Hits() const { return m_hits; }

    // The topmost region under logical (x, y) decides: its button if that can be pressed,
    // its control, or nothing at all.
    Hit At(float x, float y) const;
    engine::Button* ButtonAt(float x, float y) const { return At(x, y).button; }

private:
    static constexpr std::size_t kTypicalSize = 64;

    std::vector<DrawItem> m_items;
    std::vector<HitRegion> m_hits;
};

}  // namespace frontend
