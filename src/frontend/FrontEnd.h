#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Engine.h"
#include "frontend/AdOverlay.h"
#include "frontend/AndroidStandIn.h"
#include "frontend/Automation.h"
#include "frontend/Backend.h"
#include "frontend/FramePacer.h"
#include "frontend/GameScreen.h"
#include "frontend/InputRouter.h"
#include "frontend/Painter.h"
#include "frontend/PanelTransitions.h"
#include "frontend/PictureCache.h"
#include "frontend/PictureWarmer.h"
#include "frontend/SaveNotice.h"
#include "frontend/SoundSync.h"
#include "frontend/SpeedView.h"
#include "frontend/TextCache.h"

namespace frontend {

struct FrontEndOptions {
    // Save the screen's picture after this many frames, and maybe end then.
    std::optional<std::filesystem::path> screenshot;
    long screenshotAfterFrames = 60;
    bool quitAfterScreenshot = false;
    // Every frame advances exactly this many seconds and nothing waits for the display:
    // repeatable runs for automation. 0: real time.
    double fixedFrameSeconds = 0;
    std::optional<Automation> automation;
    // Where the script's answers (rect, text) are written: required with a script. The desktop
    // gives its standard output; naming std::cout here would bring the C++ streams' start-up
    // into every program, the browser's too.
    std::ostream* scriptOutput = nullptr;
    // The runner's speed, for the sense of speed (SpeedView); without it nothing goes by.
    SpeedView::SpeedSource runnerSpeed;
    // The player asked for reduced motion: panels appear and go without a transition.
    bool reducedMotion = false;
};

// The game as a player meets it, on any backend: each frame the script's commands and the
// device's events reach the game, the engine steps, the stand-in's clock runs, the sound
// follows the audio sources, the scene and the simulated advertisements are drawn, and the
// frame is presented. A backend with a loop of its own (a browser's animation frames) calls
// RunFrame once a frame; one without calls Run.
class FrontEnd {
public:
    FrontEnd(Backend& backend, engine::Engine& engine, AndroidStandIn& android,
             FrontEndOptions options);
    ~FrontEnd();
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;

    // One frame. False once the game has ended: the window closed, the game quit, the
    // screenshot was taken, or the script has run its last line (so a test never hangs).
    bool RunFrame();
    // Seconds a loop that drives itself waits before the next frame.
    double RestOfFrame() const;
    // For a loop that calls once a display period whatever happens (a browser's animation
    // frames): false while the screen is still (see StillFor), the device has no event and the
    // output keeps its size, so that the call can return at once; the next RunFrame takes the
    // steps the game skipped meanwhile.
    bool FrameWanted();
    // Seconds from now until the screen can change by itself (0: at once; engine::kNever: not
    // until the player or the page does something).
    double StillLeft() const;
    // For such a loop, right after RunFrame: true when the screen stays still for more than a
    // couple of display periods (the desktop's loop would sleep), so the loop can sleep
    // StillLeft() on a timer rather than ask for the next call only to be told no. As after
    // FrameWanted said no, the next RunFrame takes the steps skipped.
    bool StillAfterFrame();
    // Frames until the end, waiting between them; then Finish. While nothing can change (see
    // StillFor) the loop sleeps until something can or the player does something, and the
    // game then takes the steps it slept through at once, as it would have frame by frame.
    int Run();
    // Real seconds from the last frame's step during which no frame can differ from it unless
    // the player does something: what the game (engine::Engine::NextChangeIn), the panels'
    // transitions, the sense of speed, the advertisements, the pictures made ahead and the
    // script say, counting frames of `period` where they count frames. 0: the next may.
    double StillFor(double period) const;
    // The longest a still screen sleeps at a time: the steps it slept through are taken when
    // it wakes, before the player's input is, so they must stay few.
    static constexpr double kLongestSleep = 1.0;
    // The game ends: its quit handlers save the progress. The process's exit code: 1 when a
    // script command failed or a screenshot could not be saved, else 0.
    int Finish();

    long Frames() const { return m_frames; }
    AdOverlay& Overlay() { return m_overlay; }
    // The game button the keyboard's focus is on, or null.
    const engine::Button* FocusedButton();
    Viewport CurrentViewport() const;
    // The player's wish for reduced motion, which a browser may change at any time.
    void SetReducedMotion(bool reduced) { m_transitions.SetReducedMotion(reduced); }

private:
    void HandleEvents(const Viewport& viewport);
    // One step of the game and of what follows its clock or real time.
    void StepGame(double seconds);
    double Period() const;
    long FramesStill() const;
    void RestAfterFrame();
    void TakeStepsSlept();
    void Draw(double seconds);
    void SaveScreenshot(const std::filesystem::path& file);
    bool End();

    Backend& m_backend;
    engine::Engine& m_engine;
    AndroidStandIn& m_android;
    FrontEndOptions m_options;
    FramePacer m_pacer;
    PictureCache m_pictures;
    TextCache m_texts;
    Painter m_painter;
    PictureWarmer m_warmer;
    AdOverlay m_overlay;
    GameScreen m_screen;
    InputRouter m_input;
    std::optional<SoundSync> m_sound;
    std::optional<SpeedView> m_speedView;
    SaveNotice m_saveNotice;
    PanelTransitions m_transitions;
    std::vector<InputEvent> m_events;
    double m_frameStart = 0;
    // This frame was drawn (it differs from the last one shown), and the next must be (what
    // was shown is lost).
    bool m_painted = false;
    bool m_mustPaint = true;
    // Something this frame shows was still being made: the next frame differs.
    bool m_waitingToDraw = false;
    // A frame has shown everything in it: from then on later screens' pictures are made.
    bool m_shownWhole = false;
    bool m_closed = false;
    bool m_background = false;
    bool m_ended = false;
    bool m_finished = false;
    // The loop slept through a still screen since the last frame.
    bool m_slept = false;
    // How long after its step the last frame stays as it is (StillFor), and the output's size
    // it was drawn at.
    double m_still = 0;
    int m_drawnWidth = 0, m_drawnHeight = 0;
    long m_frames = 0;
    int m_failures = 0;
};

}  // namespace frontend
