#include "platform/sdl/GameWindow.h"

#include <SDL_image.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/Log.h"

#if defined(SDL_VIDEO_DRIVER_X11) && defined(TAPDASH_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace sdl {
namespace {

// The window a player gets when there is room for it: 800 points high, 450 wide (the width of
// every window made here follows from its height in the game's 9:16).
constexpr int kDefaultHeight = 800;
// What the window manager adds around a window (its title bar, mostly), which the screen's
// usable area must hold too; the window itself can say so only once it is on screen.
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 48;
// The smallest window the game is still read in: half the phone screen's 720x1280, where the
// smallest captions are about 13 pixels high. A screen with less room than that gets the
// largest portrait window it holds instead. 640 high is 360 wide.
constexpr int kMinimumHeight = 640;

// The largest portrait (9:16) window up to `height` points high that fits the room.
SDL_Point PortraitIn(int height, const SDL_Rect* room) {
    if (room) height = std::min(height, room->h);
    int width = static_cast<int>(std::lround(height * 9.0 / 16));
    if (room && width > room->w) {
        width = room->w;
        height = static_cast<int>(std::lround(width * 16.0 / 9));
    }
    return SDL_Point{std::max(1, width), std::max(1, height)};
}

SDL_Point MinimumSize(const SDL_Rect* room) {
    return PortraitIn(kMinimumHeight, room);
}

std::string SizeText(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

// The window's size in points: the one asked for, or the largest portrait window up to the
// default, either made to fit the room the screen leaves, and never below the minimum.
SDL_Point WindowSize(const WindowOptions& options, const SDL_Rect* room) {
    const SDL_Point minimum = MinimumSize(room);
    if (options.width <= 0 || options.height <= 0) {
        const SDL_Point size = PortraitIn(kDefaultHeight, room);
        return SDL_Point{std::max(minimum.x, size.x), std::max(minimum.y, size.y)};
    }
    SDL_Point size{options.width, options.height};
    if (room && (size.x > room->w || size.y > room->h)) {
        const double scale =
            std::min(static_cast<double>(room->w) / size.x, static_cast<double>(room->h) / size.y);
        size = SDL_Point{static_cast<int>(size.x * scale), static_cast<int>(size.y * scale)};
    }
    size = SDL_Point{std::max(minimum.x, size.x), std::max(minimum.y, size.y)};
    if (size.x != options.width || size.y != options.height) {
        const bool tooLarge = options.width > size.x || options.height > size.y;
        engine::Log::Problem("tapdash: a " + SizeText(options.width, options.height) +
                             (tooLarge ? " window does not fit on the screen"
                                       : " window is too small to read the game in") +
                             "; it opens at " + SizeText(size.x, size.y));
    }
    return size;
}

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
    // A window that nobody sees has no screen to fit.
    SDL_Rect usable{};
    const bool onScreen = !InvisibleDriver(SDL_GetCurrentVideoDriver()) &&
                          SDL_GetDisplayUsableBounds(0, &usable) == 0;
    const SDL_Rect room{0, 0, usable.w - kFrameWidth, usable.h - kFrameHeight};
    const SDL_Point size = WindowSize(options, onScreen ? &room : nullptr);
    window->m_window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         size.x, size.y, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window->m_window) {
        error = SDL_GetError();
        return nullptr;
    }
    const SDL_Point minimum = MinimumSize(onScreen ? &room : nullptr);
    SDL_SetWindowMinimumSize(window->m_window, minimum.x, minimum.y);
    // Now on screen, the window can say how tall its frame really is.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (onScreen && SDL_GetWindowBordersSize(window->m_window, &top, &left, &bottom, &right) == 0 &&
        size.y + top + bottom > usable.h && top + bottom < usable.h / 2) {
        const int height = usable.h - top - bottom;
        SDL_SetWindowSize(window->m_window, size.x * height / size.y, height);
        SDL_SetWindowPosition(window->m_window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    if (options.fullscreen) window->ToggleFullscreen();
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
    if (m_window) SDL_DestroyWindow(m_window);
    if (m_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

float GameWindow::PixelsPerPoint(int outputWidth) const {
    int windowWidth = 0, windowHeight = 0;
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
    if (m_covering) {
        SDL_SetWindowBordered(m_window, SDL_TRUE);
        SDL_SetWindowSize(m_window, m_windowed.w, m_windowed.h);
        SDL_SetWindowPosition(m_window, m_windowed.x, m_windowed.y);
        m_covering = false;
        return;
    }
    if ((SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        SDL_SetWindowFullscreen(m_window, 0);
    } else if (SystemDoesFullscreen()) {
        SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        CoverScreen();
    }
}

// Without a window manager that does it, asking for full screen leaves the window as it is
// while SDL takes it for the whole screen: only a strip of the picture would be seen.
bool GameWindow::SystemDoesFullscreen() const {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(TAPDASH_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(m_window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    Display* display = info.info.x11.display;
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", True);
    const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
    if (supported == None || fullscreen == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(display, DefaultRootWindow(display), supported, 0, 4096, False, XA_ATOM,
                           &type, &format, &count, &left, &data) == Success &&
        data && format == 32) {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        found = std::find(atoms, atoms + count, fullscreen) != atoms + count;
    }
    if (data) XFree(data);
    return found;
#else
    return true;
#endif
}

void GameWindow::CoverScreen() {
    SDL_Rect screen{};
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(m_window)), &screen) != 0)
        return;
    SDL_GetWindowPosition(m_window, &m_windowed.x, &m_windowed.y);
    SDL_GetWindowSize(m_window, &m_windowed.w, &m_windowed.h);
    SDL_SetWindowBordered(m_window, SDL_FALSE);
    SDL_SetWindowPosition(m_window, screen.x, screen.y);
    SDL_SetWindowSize(m_window, screen.w, screen.h);
    m_covering = true;
}

}  // namespace sdl
