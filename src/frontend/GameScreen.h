#pragma once

#include "engine/World.h"
#include "frontend/AdOverlay.h"
#include "frontend/DrawList.h"
#include "frontend/Screen.h"

namespace frontend {

// What a player sees: the game's scene with the stand-in's advertisements over everything.
class GameScreen final : public Screen {
public:
    GameScreen(const engine::World& world, AdOverlay& overlay)
        : m_world(world), m_overlay(overlay) {}

    DrawList Collect() override;
    bool CloseOwnTopmost() override;

private:
    const engine::World& m_world;
    AdOverlay& m_overlay;
};

}  // namespace frontend
