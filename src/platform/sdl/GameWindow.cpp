#include "platform/sdl/GameWindow.h"

#include <SDL_image.h>

#include <cstdlib>
#include <cstring>

namespace sdl {
namespace {

// SDL falls back to drivers that draw into memory when there is no display; a player would
// see nothing, so those count only when asked for by name (tests and automation do).
bool InvisibleDriver(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

}  // namespace

std::unique_ptr<GameWindow> GameWindow::Open(const WindowOptions& options, std::string& error) {
    std::unique_ptr<GameWindow> window(new GameWindow());
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Fingers are handled as fingers; their imitation mouse clicks would click twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // A casual game left alone in a window should not keep the screen awake.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    window->m_ownsVideo = true;
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    if (InvisibleDriver(SDL_GetCurrentVideoDriver()) && !(requested && *requested)) {
        error = std::string("only the \"") + SDL_GetCurrentVideoDriver() +
                "\" video driver is available";
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window->m_window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options.width, options.height, flags);
    if (!window->m_window) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window->m_window, 90, 160);
    window->m_renderer = SDL_CreateRenderer(window->m_window, -1,
                                            SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!window->m_renderer) {
        window->m_renderer = SDL_CreateRenderer(window->m_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!window->m_renderer) {
        error = SDL_GetError();
        return nullptr;
    }
    return window;
}

void GameWindow::SetIcon(const std::filesystem::path& svgFile) {
    SDL_RWops* source = SDL_RWFromFile(svgFile.c_str(), "rb");
    if (!source) return;
    SDL_Surface* icon = IMG_LoadSizedSVG_RW(source, 128, 128);
    SDL_RWclose(source);
    if (!icon) return;
    SDL_SetWindowIcon(m_window, icon);
    SDL_FreeSurface(icon);
}

GameWindow::~GameWindow() {
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_window) SDL_DestroyWindow(m_window);
    if (m_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GameWindow::OutputSize(int& width, int& height) const {
    width = height = 0;
    SDL_GetRendererOutputSize(m_renderer, &width, &height);
}

float GameWindow::PixelsPerPoint() const {
    int outputWidth = 0, outputHeight = 0, windowWidth = 0, windowHeight = 0;
    OutputSize(outputWidth, outputHeight);
    SDL_GetWindowSize(m_window, &windowWidth, &windowHeight);
    return windowWidth > 0 ? static_cast<float>(outputWidth) / static_cast<float>(windowWidth) : 1;
}

double GameWindow::FramePeriod() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(m_window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate >= 30) {
        return 1.0 / mode.refresh_rate;
    }
    return 1.0 / 60;
}

bool GameWindow::Minimized() const {
    return (SDL_GetWindowFlags(m_window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

void GameWindow::ToggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(m_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace sdl
