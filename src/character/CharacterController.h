#pragma once

#include "engine/GameObject.h"

// Holds the character's scene object; nothing reads it yet.
class CharacterController {
public:
    explicit CharacterController(engine::Ref<engine::GameObject> transform)
        : m_characterTran(std::move(transform)) {}

private:
    engine::Ref<engine::GameObject> m_characterTran;
};
