#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

namespace sdl {

struct WindowOptions {
    // In points. 0 x 0: the portrait window as large as the screen's usable area allows, up
    // to 450x800; a size given is made smaller, in its own proportions, if it does not fit.
    int width = 0;
    int height = 0;
    bool fullscreen = false;
    // The name on the logo.
    std::string title = "极速冲刺";
};

// The desktop window: resizable, its size in pixels the full resolution of HiDPI screens, in
// full screen or not. Drawing into it is a video system's (SdlVideo makes its renderer), so the
// window, its events and the sound can serve another way of drawing as well.
class GameWindow {
public:
    // Null (with `error` saying why) when there is no display to open a window on.
    static std::unique_ptr<GameWindow> Open(const WindowOptions& options, std::string& error);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // The window's icon from an SVG file; without a readable file the system's default stays.
    void SetIcon(const std::filesystem::path& svgFile);

    SDL_Window* Window() const { return m_window; }
    std::uint32_t Id() const { return SDL_GetWindowID(m_window); }
    // Output pixels per window coordinate (mouse positions are in window coordinates), for a
    // drawing surface `outputWidth` pixels wide (on a HiDPI screen more than the window's
    // width in points).
    float PixelsPerPoint(int outputWidth) const;
    // Seconds between two pictures of the display the window is on (1/60 when unknown).
    double FramePeriod() const;
    bool Minimized() const;
    // Full screen on or off. Leaving it gives the window back its size and place.
    void ToggleFullscreen();

private:
    GameWindow() = default;
    // Where no window manager puts windows in full screen (X11 without one, or one too
    // simple), the window is made to cover the screen itself, without a border.
    bool SystemDoesFullscreen() const;
    void CoverScreen();

    SDL_Window* m_window = nullptr;
    bool m_ownsVideo = false;
    // Full screen made by covering the screen, and the window it replaced.
    bool m_covering = false;
    SDL_Rect m_windowed{0, 0, 0, 0};
};

}  // namespace sdl
