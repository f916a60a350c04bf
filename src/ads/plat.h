#pragma once

#include "engine/Behaviour.h"
#include "engine/GameObject.h"

// Hides its own scene object unless the app store is OPPO (checked every frame).
class plat : public engine::Behaviour {
public:
    void Start() override;
    void Update() override;
    // Off at its first frame unless the store is OPPO; then it changes nothing (a message that
    // changes the store wakes the game by itself).
    double NextChangeIn(float timeScale) const override;

private:
    engine::Ref<engine::GameObject> m_gameObject;
};
