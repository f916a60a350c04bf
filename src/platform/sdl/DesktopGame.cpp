#include "platform/sdl/DesktopGame.h"

#include <SDL.h>

#include <algorithm>
#include <iostream>

#include "engine/Log.h"
#include "platform/sdl/AdOverlayView.h"
#include "platform/sdl/DrawList.h"
#include "platform/sdl/InputRouter.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/PictureCache.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/SoundPlayer.h"
#include "platform/sdl/TextCache.h"

namespace sdl {
namespace {

// A frame longer than this (a stall, a debugger) counts as this long, so the game does not
// leap ahead.
constexpr double kLongestFrame = 0.1;

double SecondsSince(std::uint64_t start) {
    return static_cast<double>(SDL_GetPerformanceCounter() - start) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

struct DesktopGame::Parts {
    Parts(SDL_Renderer* renderer, DesktopAndroidSide& android, std::optional<FontFile> font)
        : pictures(renderer),
          texts(renderer, std::move(font)),
          painter(renderer, pictures, texts),
          scene(painter),
          overlay(android),
          input(overlay) {}

    PictureCache pictures;
    TextCache texts;
    Painter painter;
    SceneRenderer scene;
    AdOverlayView overlay;
    InputRouter input;
    std::unique_ptr<SoundPlayer> sound;
};

DesktopGame::DesktopGame(GameWindow& window, engine::Engine& engine, DesktopAndroidSide& android,
                         std::optional<FontFile> font, GameOptions options)
    : m_window(window),
      m_engine(engine),
      m_android(android),
      m_options(std::move(options)),
      m_parts(std::make_unique<Parts>(window.Renderer(), android, std::move(font))) {
    if (!m_options.mute) m_parts->sound = SoundPlayer::Open();
}

DesktopGame::~DesktopGame() = default;

void DesktopGame::HandleEvents() {
    const Viewport viewport = m_window.CurrentViewport();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT: m_closed = true; break;
            case SDL_WINDOWEVENT:
                if (event.window.windowID != m_window.Id()) break;
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) m_closed = true;
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) m_parts->input.ReleaseAll();
                break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND:
                // The system may end a program in the background without warning: the game
                // saves now. (A minimised desktop window is not in the background.)
                if (!m_background) {
                    m_background = true;
                    m_engine.NotifyApplicationPause(true);
                }
                break;
            case SDL_APP_WILLENTERFOREGROUND:
            case SDL_APP_DIDENTERFOREGROUND:
                if (m_background) {
                    m_background = false;
                    m_engine.NotifyApplicationPause(false);
                }
                break;
            case SDL_KEYDOWN:
                if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat) {
                    m_window.ToggleFullscreen();
                    break;
                }
                m_parts->input.Handle(event, viewport, m_engine.GetWorld());
                break;
            default: m_parts->input.Handle(event, viewport, m_engine.GetWorld()); break;
        }
        if (m_closed) return;
    }
}

void DesktopGame::Draw() {
    const Viewport viewport = m_window.CurrentViewport();
    m_window.BeginFrame(viewport);
    m_parts->painter.SetViewport(viewport);
    m_parts->scene.Draw(DrawList::Collect(m_engine.GetWorld()));
    m_parts->overlay.Draw(m_parts->painter);
    m_parts->pictures.EndFrame();
    m_parts->texts.EndFrame();
}

void DesktopGame::SaveScreenshot(const std::filesystem::path& file) {
    std::string error;
    if (!m_window.SaveScreenshot(file, error)) {
        ++m_failures;
        engine::Log::Problem("screenshot " + file.string() + " not saved: " + error);
    }
}

// With vsync, presenting already waited for the display and there is nothing left to wait
// for. Without it (or where the driver only pretends: a hidden window, a virtual display)
// the frame would end early, and the loop sleeps the rest of the display's frame instead of
// spinning a core.
void DesktopGame::Pace(std::uint64_t frameStart) {
    if (m_options.fixedFrameSeconds > 0) return;
    const double spent = SecondsSince(frameStart);
    // A minimised window shows nothing; the game goes on at a lower rate.
    const double period = m_window.Minimized() ? 1.0 / 20 : m_window.FramePeriod();
    if (spent < period) SDL_Delay(static_cast<Uint32>((period - spent) * 1000));
}

int DesktopGame::Run() {
    std::uint64_t previous = SDL_GetPerformanceCounter();
    while (true) {
        const std::uint64_t frameStart = SDL_GetPerformanceCounter();
        if (m_options.automation) {
            const Viewport viewport = m_window.CurrentViewport();
            m_options.automation->BeforeFrame(Automation::Context{
                m_engine.GetWorld(), viewport, m_window.Id(), m_parts->overlay, std::cout});
        }
        // Input first: what the player did lands in this frame.
        HandleEvents();
        if (m_closed || m_engine.QuitRequested()) break;

        double seconds = m_options.fixedFrameSeconds;
        if (seconds <= 0) {
            seconds = std::clamp(SecondsSince(previous), 0.0, kLongestFrame);
            previous = SDL_GetPerformanceCounter();
        }
        m_engine.Step(static_cast<float>(seconds));
        // The advertisement's countdown runs on real time: the game stops its own clock
        // while an advertisement plays.
        m_android.Advance(seconds);
        if (m_engine.QuitRequested()) break;
        if (m_parts->sound) m_parts->sound->Sync(m_engine.GetWorld());

        Draw();
        ++m_frames;
        if (m_options.automation) {
            if (auto file = m_options.automation->TakeScreenshot()) SaveScreenshot(*file);
        }
        const bool screenshotNow =
            m_options.screenshot && m_frames == m_options.screenshotAfterFrames;
        if (screenshotNow) SaveScreenshot(*m_options.screenshot);
        m_window.Present();
        if (screenshotNow && m_options.quitAfterScreenshot) break;
        // A script that has run its last line closes the window, so a test never hangs.
        if (m_options.automation && m_options.automation->Finished()) break;
        Pace(frameStart);
    }
    // The window closed or the game asked to end: the game's quit handlers save the progress.
    m_engine.NotifyApplicationQuit();
    const int scriptErrors = m_options.automation ? m_options.automation->Errors() : 0;
    return m_failures + scriptErrors > 0 ? 1 : 0;
}

}  // namespace sdl
