#pragma once

#include <limits>
#include <string>

#include "engine/Ref.h"

namespace engine {

class Behaviour;
class GameObject;

// The answer of something that changes nothing by itself, however long it is left alone.
inline constexpr double kNever = std::numeric_limits<double>::infinity();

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
    // Real (unscaled) seconds from the last frame until this component changes by itself what
    // it shows or holds (an animation's next picture, the end of a sound), kNever when only
    // someone else changes it. A device's loop sleeps while nothing can change, so an answer
    // that comes too late shows as a stall: when unsure, 0 (the next frame may change it).
    virtual double NextChangeIn(float /*timeScale*/) const { return kNever; }
    // The engine asks every component of the world this twice a frame (which ones to start,
    // which to update): one call through the table, where a dynamic_cast would search the
    // class hierarchy for each.
    virtual Behaviour* AsBehaviour() { return nullptr; }

protected:
    Component() = default;

private:
    friend class GameObject;
    GameObject* m_gameObject = nullptr;
};

}  // namespace engine
