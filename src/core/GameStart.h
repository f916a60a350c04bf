#pragma once

#include "engine/Behaviour.h"

// Placed in the first scene: when it is created it brings the game manager into being.
class GameStart : public engine::Behaviour {
public:
    void Awake() override;
    double NextChangeIn(float) const override { return engine::kNever; }
};
