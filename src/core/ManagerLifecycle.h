#pragma once

// The three calls the game manager makes on every manager, whatever its kind: so the game
// manager drives the seven managers without knowing their classes.
class ManagerLifecycle {
public:
    virtual ~ManagerLifecycle() = default;
    virtual void Init() = 0;
    virtual void Update() = 0;
    virtual void Clear() = 0;
};
