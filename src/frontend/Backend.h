#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/PreferenceStore.h"
#include "frontend/AudioSystem.h"
#include "frontend/InputEvent.h"
#include "frontend/VideoSystem.h"

namespace frontend {

// Everything the front end needs from a device: drawing, sound, its events, a clock, and the
// place where the player's progress is kept. A backend is thin: it names no game object and
// decides nothing about the game; it turns requests into pixels and sounds, and its device's
// events into InputEvents.
class Backend {
public:
    virtual ~Backend() = default;

    virtual VideoSystem& Video() = 0;
    // Null when there is no sound (no device, or muted): the game plays silently. Asked for
    // from the second frame on, so a backend may open its device only then.
    virtual AudioSystem* Audio() = 0;

    // Appends what happened since the last call.
    virtual void PollEvents(std::vector<InputEvent>& events) = 0;
    // Monotonic seconds from some start.
    virtual double Now() const = 0;
    virtual void Sleep(double seconds) = 0;
    // Sleeps until the device has an event for PollEvents, or at most `seconds`. By default it
    // sleeps the whole time (a device that cannot tell).
    virtual void WaitForEvent(double seconds) { Sleep(seconds); }
    // Whether PollEvents has something to give now. A device that cannot tell says true.
    virtual bool EventsWaiting() const { return true; }

    // Switches full screen on or off, where the device has a window to switch.
    virtual void ToggleFullScreen() {}

    // Where this device keeps the player's progress; null (with `error` saying why) when it
    // has nowhere to keep it.
    virtual std::shared_ptr<engine::PreferenceStore> OpenProgressStore(std::string& error) = 0;
};

}  // namespace frontend
