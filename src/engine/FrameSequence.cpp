/*
 * Swaps the picture on an object's image and sprite renderer; a null frame leaves the present
 * picture in place.
 */
#include "engine/FrameSequence.h"

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/SpriteRenderer.h"

namespace engine {

void ShowFrame(GameObject& object, const std::shared_ptr<Sprite>& frame) {
    if (!frame) return;
    if (auto* image = object.GetComponent<Image>()) image->sprite = frame;
    if (auto* renderer = object.GetComponent<SpriteRenderer>()) renderer->sprite = frame;
}

}  // namespace engine
