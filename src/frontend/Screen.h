#pragma once

#include "engine/World.h"
#include "frontend/DrawList.h"
#include "frontend/SceneCollector.h"

namespace frontend {

// What the player sees now, as input needs it. It is collected afresh for every event, so a
// click that changes the screen is seen by the very next event.
class Screen {
public:
    virtual ~Screen() = default;
    virtual DrawList Collect() = 0;
    // Back first closes what the front end itself shows on top of the game (the simulated
    // advertisement); true when it did.
    virtual bool CloseOwnTopmost() { return false; }
};

// The game's scene alone, as the headless driver sees it.
class SceneScreen final : public Screen {
public:
    explicit SceneScreen(const engine::World& world) : m_world(world) {}
    DrawList Collect() override { return SceneCollector::Collect(m_world); }

private:
    const engine::World& m_world;
};

}  // namespace frontend
