#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/Backend.h"
#include "platform/desktop/FilePreferenceStore.h"
#include "platform/sdl/GameWindow.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlGamepads.h"
#include "platform/sdl/SdlVideo.h"

namespace sdl {

struct SdlOptions {
    WindowOptions window;
    bool mute = false;
    // SDL's own messages (warnings and information) on the terminal; otherwise only its
    // critical ones, as a player needs none of them.
    bool verbose = false;
    // Where the progress is kept; SDL's per-user folder for the game when not given.
    std::optional<std::filesystem::path> dataDir;
};

// The desktop backend: a resizable window drawn with SDL's renderer, sound through
// SDL_mixer, mouse, touch, keys and gamepads, SDL's clock, and the progress in a durable file. Full
// screen (F11, or a script's "key f11") is the window's own business.
class SdlBackend final : public frontend::Backend {
public:
    // Null (with `error` saying why) when there is no display to open a window on.
    static std::unique_ptr<SdlBackend> Open(const SdlOptions& options, std::string& error);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // The window's icon, from an SVG file, put on the window once the first frame is shown:
    // rasterising it first would only keep the player waiting for that frame.
    void SetIcon(const std::filesystem::path& svgFile) { m_icon = svgFile; }

    frontend::VideoSystem& Video() override { return *m_video; }
    // Opened when first asked for: opening the device and the mixer would delay the first
    // frame.
    frontend::AudioSystem* Audio() override;
    void PollEvents(std::vector<frontend::InputEvent>& events) override;
    void ToggleFullScreen() override { m_window->ToggleFullscreen(); }
    double Now() const override;
    void Sleep(double seconds) override;
    void WaitForEvent(double seconds) override;
    // Null also when the progress is in use by another game or cannot be read; which of them
    // ProgressRefused tells (the game ends with an exit code of its own for each).
    std::shared_ptr<engine::PreferenceStore> OpenProgressStore(std::string& error) override;
    FilePreferenceStore::Refusal ProgressRefused() const { return m_progressRefused; }
    // The window, for a message box over it.
    SDL_Window* WindowHandle() const {
        return m_window ? SDL_GetWindowFromID(m_window->Id()) : nullptr;
    }

private:
    explicit SdlBackend(SdlOptions options) : m_options(std::move(options)) {}

    SdlOptions m_options;
    FilePreferenceStore::Refusal m_progressRefused = FilePreferenceStore::Refusal::kNone;
    bool m_sdlStarted = false;
    std::unique_ptr<GameWindow> m_window;
    std::unique_ptr<SdlVideo> m_video;
    std::unique_ptr<SdlAudio> m_audio;
    std::unique_ptr<SdlGamepads> m_pads;
    bool m_audioOpened = false;
    // A window system wakes a waiting program when an event comes; SDL's drivers without one
    // (offscreen, dummy) have it look for events every millisecond instead.
    bool m_windowSystem = true;
    std::optional<std::filesystem::path> m_icon;
    int m_polls = 0;
};

}  // namespace sdl
