/*
 * Adds the x and y offsets of a rectangle's ancestors to its own; an ancestor without a
 * RectTransform adds nothing.
 */
#include "engine/RectTransform.h"

#include "engine/GameObject.h"

namespace engine {

Rect RectTransform::CanvasRect() const {
    Rect result = rect;
    for (GameObject* up = gameObject().Parent(); up; up = up->Parent()) {
        if (auto* parentRect = up->GetComponent<RectTransform>()) {
            result.x += parentRect->rect.x;
            result.y += parentRect->rect.y;
        }
    }
    return result;
}

}  // namespace engine
