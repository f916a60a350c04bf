#pragma once

#include <string>

#include "engine/Ref.h"

namespace engine {

class GameObject;

// Anything attached to a scene object. Engine components (widgets, animators, audio sources)
// are plain state that the platform reads; behaviours add the game's lifecycle calls.
class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *m_gameObject; }
    // The engine's per-frame bookkeeping for components that animate or play by themselves
    // (animators, simple animations, audio sources). Runs after the behaviours' Update.
    virtual void Advance(float /*deltaTime*/, float /*unscaledDeltaTime*/) {}

protected:
    Component() = default;

private:
    friend class GameObject;
    GameObject* m_gameObject = nullptr;
};

}  // namespace engine
