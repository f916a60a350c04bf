#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

namespace sdl {

struct WindowOptions {
    int width = 450;
    int height = 800;
    bool fullscreen = false;
    std::string title = "tapdash";
};

// The desktop window and its renderer: resizable, letterboxing the portrait screen, drawing
// at the full pixel resolution of HiDPI screens, presenting in step with the display.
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
    SDL_Renderer* Renderer() const { return m_renderer; }
    std::uint32_t Id() const { return SDL_GetWindowID(m_window); }
    // The renderer's drawing surface, in pixels (on a HiDPI screen more than the window's
    // size in points).
    void OutputSize(int& width, int& height) const;
    // Output pixels per window coordinate (mouse positions are in window coordinates).
    float PixelsPerPoint() const;
    // Seconds between two pictures of the display the window is on (1/60 when unknown).
    double FramePeriod() const;
    bool Minimized() const;
    void ToggleFullscreen();

private:
    GameWindow() = default;

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    bool m_ownsVideo = false;
};

}  // namespace sdl
