#pragma once

#include "engine/Behaviour.h"
#include "engine/GameObject.h"

// Hides its own scene object unless the app store is OPPO (checked every frame).
class plat : public engine::Behaviour {
public:
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::GameObject> m_gameObject;
};
