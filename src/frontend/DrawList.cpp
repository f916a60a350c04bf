/*
 * Works out where a picture lands inside its rectangle, and which region a pointer reaches.
 */
#include "frontend/DrawList.h"

#include <algorithm>

namespace frontend {

engine::Rect DrawItem::Placed(int naturalWidth, int naturalHeight) const {
    if (!keepProportions || naturalWidth <= 0 || naturalHeight <= 0) return rect;
    // The smaller ratio fits both sides: a 50x50 picture in a 200x100 rect doubles to 100x100, 50
    // in from the left.
    const float scale = std::min(rect.w / static_cast<float>(naturalWidth),
                                 rect.h / static_cast<float>(naturalHeight));
    const float width = static_cast<float>(naturalWidth) * scale;
    const float height = static_cast<float>(naturalHeight) * scale;
    return engine::Rect{rect.x + (rect.w - width) / 2, rect.y + (rect.h - height) / 2, width,
                        height};
}

Hit DrawList::At(float x, float y) const {
    for (auto region = m_hits.rbegin(); region != m_hits.rend(); ++region) {
        if (!region->rect.Contains(x, y)) continue;
        Hit hit;
        // A button that cannot be pressed still ends the search, hiding what lies beneath.
        if (region->button && region->button->interactable) hit.button = region->button;
        hit.control = region->control;
        return hit;
    }
    return Hit{};
}

}  // namespace frontend
