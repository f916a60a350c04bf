#include "frontend/DrawList.h"

namespace frontend {

Hit DrawList::At(float x, float y) const {
    for (auto region = m_hits.rbegin(); region != m_hits.rend(); ++region) {
        if (!region->rect.Contains(x, y)) continue;
        Hit hit;
        if (region->button && region->button->interactable) hit.button = region->button;
        hit.control = region->control;
        return hit;
    }
    return Hit{};
}

}  // namespace frontend
