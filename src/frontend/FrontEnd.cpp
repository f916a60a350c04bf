#include "frontend/FrontEnd.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/Log.h"
#include "engine/Time.h"

namespace frontend {

FrontEnd::FrontEnd(Backend& backend, engine::Engine& engine, AndroidStandIn& android,
                   FrontEndOptions options)
    : m_backend(backend),
      m_engine(engine),
      m_android(android),
      m_options(std::move(options)),
      m_pacer(m_options.fixedFrameSeconds),
      m_pictures(backend.Video()),
      m_texts(backend.Video()),
      m_painter(backend.Video(), m_pictures, m_texts),
      m_warmer(m_pictures, m_painter),
      m_overlay(android),
      m_screen(engine.GetWorld(), m_overlay),
      m_input(m_screen) {
    if (m_options.runnerSpeed) m_speedView.emplace(m_pictures, m_options.runnerSpeed);
    m_transitions.SetReducedMotion(m_options.reducedMotion);
    m_pacer.Start(backend.Now());
}

FrontEnd::~FrontEnd() = default;

const engine::Button* FrontEnd::FocusedButton() {
    const FocusRing::Target* focused = m_input.Focus().Focused(m_screen.Collect());
    return focused ? focused->button : nullptr;
}

Viewport FrontEnd::CurrentViewport() const {
    const VideoSystem& video = m_backend.Video();
    return Viewport::Fit(video.OutputWidth(), video.OutputHeight());
}

void FrontEnd::HandleEvents(const Viewport& viewport) {
    for (const InputEvent& event : m_events) {
        switch (event.kind) {
            case InputEvent::Kind::Close: m_closed = true; break;
            case InputEvent::Kind::Background:
                // The system may end a program in the background without warning: the game
                // saves now. (A minimised desktop window is not in the background.)
                if (!m_background) {
                    m_background = true;
                    m_engine.NotifyApplicationPause(true);
                }
                break;
            case InputEvent::Kind::Foreground:
                if (m_background) {
                    m_background = false;
                    m_engine.NotifyApplicationPause(false);
                }
                break;
            case InputEvent::Kind::FullScreen:
                m_backend.ToggleFullScreen();
                m_mustPaint = true;
                break;
            case InputEvent::Kind::Exposed: m_mustPaint = true; break;
            default: m_input.Handle(event, viewport); break;
        }
        if (m_closed) return;
    }
}

void FrontEnd::Draw(double seconds) {
    const Viewport viewport = CurrentViewport();
    DrawList list = m_screen.Collect();
    // Only what is drawn moves: the pointer's targets stay where the game put them.
    if (m_speedView) m_speedView->ApplyTo(list, m_engine.GetWorld());
    m_saveNotice.AddTo(list, m_engine.Prefs().Status());
    m_input.Focus().AddRingTo(list);
    // After the ring, so that it comes and goes with its panel.
    m_transitions.Apply(list, seconds);
    // A frame that would show what is on screen already is neither drawn nor presented: a
    // still screen costs the display nothing.
    m_painted = m_painter.Prepare(list, viewport) || m_mustPaint;
    // What the window showed is lost: drawing only what changed would leave the rest blank.
    if (m_mustPaint) m_painter.PaintWhole();
    if (m_painted) m_painter.Paint();
    m_mustPaint = false;
    // From now on a press may reach what this frame shows.
    m_input.Shown(list);
    // What later screens show is made while this one is looked at, once it is on screen
    // whole: until then the pictures it waits for come first.
    if (m_shownWhole) m_warmer.AfterFrame(m_engine.GetWorld(), viewport);
    m_waitingToDraw = m_pictures.Waiting() || m_texts.Waiting();
    if (!m_waitingToDraw) m_shownWhole = true;
    m_pictures.EndFrame();
    m_texts.EndFrame();
}

void FrontEnd::SaveScreenshot(const std::filesystem::path& file) {
    // What the last frame drew may be gone from the drawing surface once it was presented.
    if (!m_painted) {
        m_painter.Paint();
        m_painted = true;
    }
    std::string error;
    if (!m_backend.Video().SaveScreenshot(file, error)) {
        ++m_failures;
        engine::Log::Problem("screenshot " + file.string() + " not saved: " + error);
    }
}

bool FrontEnd::End() {
    m_ended = true;
    return false;
}

void FrontEnd::StepGame(double seconds) {
    m_engine.Step(static_cast<float>(seconds));
    if (m_speedView) m_speedView->Advance(engine::Time::DeltaTime());
    // The advertisement's countdown runs on real time: the game stops its own clock while an
    // advertisement plays.
    m_android.Advance(seconds);
}

double FrontEnd::Period() const {
    const VideoSystem& video = m_backend.Video();
    return video.Minimized() ? 1.0 / FramePacer::kMinimisedRate : video.FramePeriod();
}

long FrontEnd::FramesStill() const {
    long frames = std::numeric_limits<long>::max();
    if (m_options.automation) frames = m_options.automation->QuietFrames();
    if (m_options.screenshot && m_frames < m_options.screenshotAfterFrames) {
        frames = std::min(frames, m_options.screenshotAfterFrames - m_frames - 1);
    }
    return frames;
}

double FrontEnd::StillFor(double period) const {
    if (m_pacer.Fixed() || m_mustPaint || m_waitingToDraw || m_transitions.Running() ||
        !m_warmer.Finished()) {
        return 0;
    }
    if (m_speedView && m_options.runnerSpeed && m_options.runnerSpeed() > 0) return 0;
    return std::min({m_engine.NextChangeIn(), m_android.NextChangeIn(),
                     static_cast<double>(FramesStill()) * period});
}

void FrontEnd::TakeStepsSlept() {
    m_slept = false;
    const double period = Period();
    const long steps = m_pacer.StepsSlept(m_backend.Now(), period, FramesStill());
    for (long step = 0; step < steps && !m_engine.QuitRequested(); ++step) {
        StepGame(period);
        ++m_frames;
    }
    if (m_options.automation) m_options.automation->PassFrames(steps);
}

bool FrontEnd::RunFrame() {
    if (m_ended) return false;
    if (m_slept) TakeStepsSlept();
    m_frameStart = m_backend.Now();
    m_events.clear();
    const Viewport viewport = CurrentViewport();
    if (m_options.automation) {
        m_options.automation->BeforeFrame(Automation::Context{
            m_engine.GetWorld(), viewport, m_overlay, *m_options.scriptOutput, m_events});
    }
    // Input first: what the player did lands in this frame.
    m_backend.PollEvents(m_events);
    HandleEvents(viewport);
    if (m_closed || m_engine.QuitRequested()) return End();

    const double seconds = m_pacer.FrameSeconds(m_backend.Now());
    StepGame(seconds);
    if (m_engine.QuitRequested()) return End();
    // The first frame is shown before the sound is opened or any of it loaded: the player sees
    // the game as soon as it can be seen, and hears it a frame later.
    if (m_frames > 0) {
        if (!m_sound) {
            if (AudioSystem* audio = m_backend.Audio()) m_sound.emplace(*audio);
        }
        if (m_sound) {
            // An ad break is the advertisement's alone: the game's music and sounds are silent.
            m_sound->SetSilenced(m_android.FullScreenShown());
            m_sound->Sync(m_engine.GetWorld());
        }
    }

    Draw(seconds);
    ++m_frames;
    if (m_options.automation) {
        if (auto file = m_options.automation->TakeScreenshot()) SaveScreenshot(*file);
    }
    const bool screenshotNow = m_options.screenshot && m_frames == m_options.screenshotAfterFrames;
    if (screenshotNow) SaveScreenshot(*m_options.screenshot);
    if (m_painted) m_backend.Video().Present();
    m_drawnWidth = m_backend.Video().OutputWidth();
    m_drawnHeight = m_backend.Video().OutputHeight();
    m_still = StillFor(Period());
    if (screenshotNow && m_options.quitAfterScreenshot) return End();
    if (m_options.automation && m_options.automation->Finished()) return End();
    return true;
}

double FrontEnd::RestOfFrame() const {
    const VideoSystem& video = m_backend.Video();
    return m_pacer.RestOfFrame(m_frameStart, m_backend.Now(), video.FramePeriod(),
                               video.Minimized());
}

void FrontEnd::RestAfterFrame() {
    const double period = Period();
    const double still = m_still;
    // Sleeping less than a frame more than the display would saves nothing.
    if (still < 2 * period) {
        const double rest = RestOfFrame();
        if (rest > 0) m_backend.Sleep(rest);
        return;
    }
    const double until = m_pacer.LastStep() + std::min(still, kLongestSleep);
    m_backend.WaitForEvent(std::max(0.0, until - m_backend.Now()));
    m_slept = true;
}

bool FrontEnd::FrameWanted() {
    const VideoSystem& video = m_backend.Video();
    if (m_ended || m_backend.EventsWaiting() || video.OutputWidth() != m_drawnWidth ||
        video.OutputHeight() != m_drawnHeight) {
        return true;
    }
    // Called a display period apart: the frame whose step reaches the change is run.
    if (m_backend.Now() + Period() / 2 >= m_pacer.LastStep() + m_still) return true;
    m_slept = true;
    return false;
}

double FrontEnd::StillLeft() const {
    const double left = m_pacer.LastStep() + m_still - m_backend.Now();
    return left > 0 ? left : 0;
}

bool FrontEnd::StillAfterFrame() {
    // A hidden page gets no animation frames anyway, and shown again it goes on from where it
    // was hidden: the steps of the time it was away are not taken.
    if (m_backend.Video().Minimized()) return false;
    // Sleeping less than a frame more than the display would saves nothing.
    return StillLeft() >= 2 * Period() && !FrameWanted();
}

int FrontEnd::Run() {
    while (RunFrame()) RestAfterFrame();
    return Finish();
}

int FrontEnd::Finish() {
    if (!m_finished) {
        m_finished = true;
        m_ended = true;
        // The window closed or the game asked to end: the game's quit handlers save.
        m_engine.NotifyApplicationQuit();
    }
    const int scriptErrors = m_options.automation ? m_options.automation->Errors() : 0;
    return m_failures + scriptErrors > 0 ? 1 : 0;
}

}  // namespace frontend
