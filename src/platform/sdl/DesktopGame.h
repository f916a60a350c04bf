#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "engine/Engine.h"
#include "platform/desktop/DesktopAndroidSide.h"
#include "platform/sdl/Automation.h"
#include "platform/sdl/FontFinder.h"
#include "platform/sdl/GameWindow.h"

namespace sdl {

struct GameOptions {
    bool mute = false;
    // Save the window's picture after this many frames, and maybe end then.
    std::optional<std::filesystem::path> screenshot;
    long screenshotAfterFrames = 60;
    bool quitAfterScreenshot = false;
    // Every frame advances exactly this many seconds and nothing waits for the display:
    // repeatable runs for automation. 0: real time.
    float fixedFrameSeconds = 0;
    std::optional<Automation> automation;
};

// The desktop game's main loop: events to the game, a frame of the engine, the stand-in
// Android side's clock, sound, drawing, presenting at the display's pace.
class DesktopGame {
public:
    DesktopGame(GameWindow& window, engine::Engine& engine, DesktopAndroidSide& android,
                std::optional<FontFile> font, GameOptions options);
    ~DesktopGame();
    DesktopGame(const DesktopGame&) = delete;
    DesktopGame& operator=(const DesktopGame&) = delete;

    // Plays until the window is closed or the game quits; the process's exit code.
    int Run();

private:
    struct Parts;

    void HandleEvents();
    void Draw();
    void SaveScreenshot(const std::filesystem::path& file);
    void Pace(std::uint64_t frameStart);

    GameWindow& m_window;
    engine::Engine& m_engine;
    DesktopAndroidSide& m_android;
    GameOptions m_options;
    std::unique_ptr<Parts> m_parts;
    bool m_closed = false;
    bool m_background = false;
    long m_frames = 0;
    int m_failures = 0;
};

}  // namespace sdl
