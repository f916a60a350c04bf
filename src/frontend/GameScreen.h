#pragma once

#include "engine/World.h"
#include "frontend/AdOverlay.h"
#include "frontend/DrawList.h"
#include "frontend/Screen.h"
#include "frontend/SpeedView.h"

namespace frontend {

// What a player sees: the game's scene with the stand-in's advertisements over everything.
class GameScreen final : public Screen {
public:
    GameScreen(const engine::World& world, AdOverlay& overlay)
        : m_world(world), m_overlay(overlay) {}

    DrawList Collect() override;
    bool CloseOwnTopmost() override;
    // The sense of speed drawn over the scene, if the game gives the runner's speed.
    void SetSpeedView(SpeedView* speed) { m_speed = speed; }

private:
    const engine::World& m_world;
    AdOverlay& m_overlay;
    SpeedView* m_speed = nullptr;
};

}  // namespace frontend
