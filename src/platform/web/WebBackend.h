#pragma once

#include <memory>
#include <string>
#include <vector>

#include "frontend/Backend.h"
#include "platform/web/WebAudio.h"
#include "platform/web/WebVideo.h"

namespace web {

// The browser backend: the page's canvas drawn with Canvas 2D, sound through Web Audio, the
// page's pointer (touch, mouse and pen alike) and key events, the page's clock, and the
// progress in localStorage. The page's scripts (site/) catch the browser's events and hand
// them over through the functions WebMain exports; this class turns them into the front end's
// events. The browser calls the game once an animation frame: nobody sleeps here.
class WebBackend final : public frontend::Backend {
public:
    // What the page says a pointer did (site/tapdash-input.js sends the same numbers).
    enum class PointerPhase { Down = 0, Move = 1, Up = 2, Cancel = 3 };
    // What kind of pointer it is: the mouse, a finger, a pen.
    enum class PointerDevice { Mouse = 0, Touch = 1, Pen = 2 };

    WebBackend();

    WebVideo& Canvas() { return m_video; }
    // Null without Web Audio.
    WebAudio* Sound() { return m_audio.get(); }

    // A pointer at (x, y) in the canvas's pixels. A cancelled pointer (the browser took the
    // touch for itself, a pen left the screen) lets go without acting.
    void Pointer(PointerPhase phase, PointerDevice device, int id, float x, float y);
    // A key that means an action was pressed or let go (the page maps Space and Enter to
    // Primary, Esc to Back, as on the desktop).
    void Action(bool down, engine::InputAction action);
    // The page lost the keyboard focus: whatever is held is let go.
    void FocusLost();
    // The page was hidden or shown again: on a phone that is the game going to the background
    // and coming back.
    void PageHidden(bool hidden);
    // The canvas was given another size, which clears it: the next frame is drawn whole.
    void CanvasResized();

    frontend::VideoSystem& Video() override { return m_video; }
    frontend::AudioSystem* Audio() override { return m_audio.get(); }
    void PollEvents(std::vector<frontend::InputEvent>& events) override;
    double Now() const override;
    void Sleep(double) override {}
    bool EventsWaiting() const override { return !m_pending.empty() || m_video.FrameDropped(); }
    std::shared_ptr<engine::PreferenceStore> OpenProgressStore(std::string& error) override;

private:
    WebVideo m_video;
    std::unique_ptr<WebAudio> m_audio;
    std::vector<frontend::InputEvent> m_pending;
};

}  // namespace web
