#pragma once

namespace frontend {

// Something the front end draws itself and the player presses like a button (the simulated
// advertisement's close button): it looks pressed while held and acts when released over it.
class Control {
public:
    virtual ~Control() = default;
    virtual void SetPressed(bool pressed) = 0;
    virtual void Activate() = 0;
};

}  // namespace frontend
