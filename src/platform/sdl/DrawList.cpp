/*
 * Flattens the live object tree into the layers of one frame, and finds the button under a point
 * by reading those layers backwards. Collect gathers active cameras, canvases and sprites in one
 * pass over the world, sorts each group, then emits layers camera by camera; AddSubtree fills a
 * canvas layer's nodes, parents first. The layers hold plain pointers to the world's objects, so a
 * list must not be used after those objects are gone.
 */
#include "platform/sdl/DrawList.h"

#include <algorithm>
#include <functional>

#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Slider.h"
#include "platform/sdl/Viewport.h"

namespace sdl {
namespace {

// Only the parent's position is added; the size is the object's own, neither scaled nor clipped.
// In a parent at (100, 200), a rect of 10, 20, 50, 30 lands at 110, 220 and stays 50 by 30.
engine::Rect Place(const engine::GameObject& object, const engine::Rect& parent) {
    const auto* transform = object.GetComponent<engine::RectTransform>();
    if (!transform) return parent;
    return engine::Rect{parent.x + transform->rect.x, parent.y + transform->rect.y,
                        transform->rect.w, transform->rect.h};
}

// The climb starts at the object itself, so a sprite sitting directly on a canvas object counts
// too.
bool UnderCanvas(const engine::GameObject& object) {
    for (const engine::GameObject* up = &object; up; up = up->Parent()) {
        if (up->GetComponent<engine::Canvas>()) return true;
    }
    return false;
}

// isRoot is true just for the canvas the layer is made for; without it the nested canvas test
// would stop at that canvas and leave the layer empty.
void AddSubtree(engine::GameObject& object, const engine::Rect& parentRect, bool isRoot,
                std::vector<UiNode>& nodes) {
    if (object.IsDestroyed() || !object.ActiveSelf()) return;
    // A canvas inside a canvas is drawn in its own turn.
    if (!isRoot && object.GetComponent<engine::Canvas>()) return;
    const engine::Rect rect = Place(object, parentRect);
    nodes.push_back(UiNode{&object, rect});
    for (const auto& child : object.Children()) AddSubtree(*child, rect, false, nodes);
}

// Is this node something a pointer lands on (rather than passing through, like a label)?
bool CatchesPointer(const engine::GameObject& object) {
    if (object.GetComponent<engine::Button>() || object.GetComponent<engine::Slider>()) return true;
    const auto* image = object.GetComponent<engine::Image>();
    return image && image->enabled;
}

struct CanvasEntry {
    engine::Canvas* canvas;
    const engine::Camera* camera;
};

}  // namespace

// Climbs to the topmost ancestor, which is placed on the whole logical screen, then adds the
// offsets on the way back down.
engine::Rect DrawList::RectOf(const engine::GameObject& object) {
    const engine::Rect parent = object.Parent() ? RectOf(*object.Parent())
                                                : engine::Rect{0, 0, kLogicalWidth, kLogicalHeight};
    return Place(object, parent);
}

DrawList DrawList::Collect(const engine::World& world) {
    std::vector<const engine::Camera*> cameras;
    std::vector<CanvasEntry> canvases;
    std::vector<const engine::SpriteRenderer*> sprites;
    world.ForEach(
        [&](engine::GameObject& object) {
            if (!object.ActiveInHierarchy()) return;
            if (auto* camera = object.GetComponent<engine::Camera>()) cameras.push_back(camera);
            if (auto* canvas = object.GetComponent<engine::Canvas>()) {
                const engine::Camera* through = canvas->camera.Get();
                // An inactive camera is not in the cameras list, so a canvas tied to it would
                // match none and vanish. Without a camera it is drawn last instead.
                if (through && !through->gameObject().ActiveInHierarchy()) through = nullptr;
                canvases.push_back(CanvasEntry{canvas, through});
            }
            if (auto* sprite = object.GetComponent<engine::SpriteRenderer>();
                sprite && sprite->enabled && !UnderCanvas(object)) {
                sprites.push_back(sprite);
            }
        },
        true);
    // Stable sorts keep entries with equal keys in the order the world visits them, so ties have a
    // defined front and back.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const auto* a, const auto* b) { return a->depth < b->depth; });
    std::stable_sort(canvases.begin(), canvases.end(), [](const auto& a, const auto& b) {
        return a.canvas->sortingOrder < b.canvas->sortingOrder;
    });
    std::stable_sort(sprites.begin(), sprites.end(), [](const auto* a, const auto* b) {
        return a->sortingOrder < b->sortingOrder;
    });

    DrawList list;
    auto addCanvas = [&list](const CanvasEntry& entry) {
        DrawLayer layer;
        layer.kind = DrawLayer::Kind::Canvas;
        engine::GameObject& root = entry.canvas->gameObject();
        // The parent's rectangle, not the canvas's own: AddSubtree adds the root's offset itself,
        // and it would otherwise count twice.
        const engine::Rect parent = root.Parent()
                                        ? RectOf(*root.Parent())
                                        : engine::Rect{0, 0, kLogicalWidth, kLogicalHeight};
        AddSubtree(root, parent, true, layer.nodes);
        list.m_layers.push_back(std::move(layer));
    };
    // For example, a clearing camera without canvases at depth 0, a non-clearing one with a canvas
    // at depth 1 and a canvas without a camera give Clear, World, Canvas, Canvas.
    for (const engine::Camera* camera : cameras) {
        if (camera->clearBackground) {
            DrawLayer clear;
            clear.kind = DrawLayer::Kind::Clear;
            clear.clearColor = camera->backgroundColor;
            list.m_layers.push_back(std::move(clear));
        }
        // The tag keeps a camera from drawing the world's sprites even while no canvas uses it.
        bool showsCanvas = camera->gameObject().Tag() == "UICamera";
        for (const CanvasEntry& entry : canvases) {
            if (entry.camera != camera) continue;
            showsCanvas = true;
            addCanvas(entry);
        }
        if (!showsCanvas) {
            DrawLayer layer;
            layer.kind = DrawLayer::Kind::World;
            layer.camera = camera;
            layer.sprites = sprites;
            list.m_layers.push_back(std::move(layer));
        }
    }
    for (const CanvasEntry& entry : canvases) {
        if (!entry.camera) addCanvas(entry);
    }
    return list;
}

engine::Button* DrawList::ButtonAt(float x, float y) const {
    for (auto layer = m_layers.rbegin(); layer != m_layers.rend(); ++layer) {
        if (layer->kind != DrawLayer::Kind::Canvas) continue;
        for (auto node = layer->nodes.rbegin(); node != layer->nodes.rend(); ++node) {
            if (!node->rect.Contains(x, y) || !CatchesPointer(*node->object)) continue;
            // The hit may be a picture inside a button, so the search climbs to the nearest
            // button, but not past the canvas. A button that is not interactable ends it with null
            // and does not pass the click to an outer one.
            for (engine::GameObject* up = node->object; up; up = up->Parent()) {
                if (auto* button = up->GetComponent<engine::Button>()) {
                    return button->interactable ? button : nullptr;
                }
                if (up->GetComponent<engine::Canvas>()) break;
            }
            return nullptr;
        }
    }
    return nullptr;
}

}  // namespace sdl
