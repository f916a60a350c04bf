#include "platform/sdl/SdlBackend.h"

#include <algorithm>
#include <cmath>
#include <future>

#include "engine/Log.h"
#include "platform/desktop/FilePreferenceStore.h"
#include "platform/sdl/FontFinder.h"
#include "platform/sdl/SdlEvents.h"

namespace sdl {

std::unique_ptr<SdlBackend> SdlBackend::Open(const SdlOptions& options, std::string& error) {
    std::unique_ptr<SdlBackend> backend(new SdlBackend(options));
    if (!options.verbose) SDL_LogSetAllPriority(SDL_LOG_PRIORITY_CRITICAL);
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL cannot start: ") + SDL_GetError();
        return nullptr;
    }
    backend->m_sdlStarted = true;
    // Asking fontconfig takes a few milliseconds, opening the window and its renderer many
    // more; the one is done while the other is.
    std::future<std::optional<FontFile>> finding =
        std::async(std::launch::async, &FontFinder::FindFont);
    backend->m_window = GameWindow::Open(options.window, error);
    std::optional<FontFile> font = finding.get();
    if (!backend->m_window) return nullptr;
    if (!font) {
        engine::Log::Problem(
            "tapdash: no font found at all; the game runs without its texts. Install the "
            "Debian package fonts-wqy-microhei (or fonts-noto-cjk).");
    } else if (!font->chinese) {
        engine::Log::Problem(
            "tapdash: no font with Chinese characters found; only digits and "
            "Latin letters are shown (in " +
            font->path +
            "). Install the Debian package fonts-wqy-microhei (or "
            "fonts-noto-cjk).");
    }
    backend->m_video = SdlVideo::ForWindow(*backend->m_window, std::move(font), error);
    if (!backend->m_video) return nullptr;
    backend->m_pads = std::make_unique<SdlGamepads>();
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    backend->m_windowSystem = driver != "offscreen" && driver != "dummy";
    return backend;
}

SdlBackend::~SdlBackend() {
    m_pads.reset();
    // The sound device is closed on a thread of its own, which the exit does not wait for:
    // SDL's own ending would close it here, waiting for it (and would race that thread).
    const bool soundClosing = m_audio != nullptr;
    m_audio.reset();
    m_video.reset();
    m_window.reset();
    if (!m_sdlStarted) return;
    if (soundClosing) {
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    } else {
        SDL_Quit();
    }
}

frontend::AudioSystem* SdlBackend::Audio() {
    if (!m_audioOpened && !m_options.mute) {
        m_audioOpened = true;
        m_audio = SdlAudio::Open();
    }
    return m_audio.get();
}

void SdlBackend::PollEvents(std::vector<frontend::InputEvent>& events) {
    if (m_icon && ++m_polls > 1) {
        m_window->SetIcon(*m_icon);
        m_icon.reset();
    }
    SdlEvents::Window window;
    window.id = m_window->Id();
    window.outputWidth = m_video->OutputWidth();
    window.outputHeight = m_video->OutputHeight();
    window.pixelsPerPoint = m_window->PixelsPerPoint(window.outputWidth);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (!m_pads->Translate(event, events)) SdlEvents::Translate(event, window, events);
    }
}

double SdlBackend::Now() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlBackend::Sleep(double seconds) {
    SDL_Delay(static_cast<Uint32>(seconds * 1000));
}

void SdlBackend::WaitForEvent(double seconds) {
    const auto milliseconds = static_cast<Uint32>(std::ceil(seconds * 1000));
    if (milliseconds == 0) return;
    if (m_windowSystem) {
        // The event stays queued for PollEvents.
        SDL_WaitEventTimeout(nullptr, static_cast<int>(milliseconds));
        return;
    }
    // No window system: only a signal (a quit event) or a gamepad can come, and a look every
    // tenth of a second is soon enough for them.
    constexpr Uint32 kLook = 100;
    const Uint64 end = SDL_GetTicks64() + milliseconds;
    for (Uint64 now = SDL_GetTicks64(); now < end; now = SDL_GetTicks64()) {
        SDL_Delay(static_cast<Uint32>(std::min<Uint64>(end - now, kLook)));
        SDL_PumpEvents();
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
    }
}

std::shared_ptr<engine::PreferenceStore> SdlBackend::OpenProgressStore(std::string& error) {
    std::filesystem::path directory;
    if (m_options.dataDir) {
        directory = *m_options.dataDir;
        // Made so that a first start of a new folder survives a power cut.
        if (std::string made = DurableFileWriter::MakeFolders(directory); !made.empty()) {
            error = "cannot use " + directory.string() + " for the progress: " + made;
            return nullptr;
        }
    } else {
        char* base = SDL_GetPrefPath("tapdash", "tapdash");
        if (!base) {
            error = std::string("no folder for the progress (") + SDL_GetError() +
                    "); choose one with --data-dir DIR";
            return nullptr;
        }
        directory = base;
        SDL_free(base);
    }
    auto store = std::make_shared<FilePreferenceStore>(directory / "progress.json");
    m_progressRefused = store->Refused();
    if (m_progressRefused == FilePreferenceStore::Refusal::kNone) return store;
    error = store->RefusalReason();
    return nullptr;
}

}  // namespace sdl
