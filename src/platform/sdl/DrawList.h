#pragma once

#include <vector>

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"

namespace sdl {

// One object of a canvas and the logical rectangle it covers.
struct UiNode {
    engine::GameObject* object = nullptr;
    engine::Rect rect;
};

// A step of drawing a frame, back to front.
struct DrawLayer {
    enum class Kind { Clear, Canvas, World };
    Kind kind = Kind::Clear;
    engine::Color clearColor;
    // Canvas: its objects in drawing order (a parent before its children, earlier siblings
    // before later ones); inactive subtrees are left out.
    std::vector<UiNode> nodes;
    // World: the camera and its sprites, lowest sorting order first.
    const engine::Camera* camera = nullptr;
    std::vector<const engine::SpriteRenderer*> sprites;
};

// What a frame shows, in the order it is drawn: cameras by depth; a camera a canvas looks
// through draws its canvases (by sorting order), any other camera draws the 2D world's
// sprites; canvases without a camera go over everything. Drawing and pointer input both use
// this one list, so a button is clickable exactly where it is seen.
class DrawList {
public:
    static DrawList Collect(const engine::World& world);

    const std::vector<DrawLayer>& Layers() const { return m_layers; }

    // The button a pointer at logical (x, y) reaches: the topmost picture, slider or button
    // there decides, and the click goes to it or to the nearest button it belongs to. Null
    // when nothing is there or what is on top is not an interactable button (a dialog's
    // backdrop keeps clicks from the screen under it).
    engine::Button* ButtonAt(float x, float y) const;

    // Where an object lies on the logical screen: its rect is relative to its parent's, and
    // an object without one fills its parent.
    static engine::Rect RectOf(const engine::GameObject& object);

private:
    std::vector<DrawLayer> m_layers;
};

}  // namespace sdl
