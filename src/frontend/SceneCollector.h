#pragma once

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/World.h"
#include "frontend/DrawList.h"

namespace frontend {

// Turns the scene into what a frame shows: cameras by depth; a camera a canvas looks through
// draws its canvases (by sorting order), any other camera draws the 2D world's sprites;
// canvases without a camera go over everything. A canvas is drawn in child order, later
// siblings on top; an inactive subtree is skipped. Buttons show when they are held (darker,
// sunk a little) and when they cannot be pressed (faded); a gauge's fill is cut at its value.
class SceneCollector {
public:
    static DrawList Collect(const engine::World& world);
    static void CollectInto(const engine::World& world, DrawList& list);
    // Every picture the canvases may show, shown now or not: those of inactive panels and of
    // disabled images, buttons' pictures as they look held, the frames of simple animations,
    // each at its rect. For making them before they are shown; the list is not for drawing.
    static void CollectProspectiveInto(const engine::World& world, DrawList& list);

    // What `panel` shows as though it were active, its parents as they are: a panel that has
    // just closed, still seen for a moment as it fades.
    static void CollectAsShownInto(const engine::GameObject& panel, DrawList& list);

    // Where an object lies on the logical screen: its rect is relative to its parent's, and
    // an object without one fills its parent.
    static engine::Rect RectOf(const engine::GameObject& object);
};

}  // namespace frontend
