#pragma once

// The three calls the game manager makes on every manager, whatever its kind: so the game
// manager drives the seven managers without knowing their classes. Each also says how soon its
// Update can change anything (real seconds, engine::kNever: not by itself; see
// engine::Component::NextChangeIn), so that a still screen lets the device sleep.
class ManagerLifecycle {
public:
    virtual ~ManagerLifecycle() = default;
    virtual void Init() = 0;
    virtual void Update() = 0;
    virtual double NextChangeIn() const = 0;
    virtual void Clear() = 0;
};
