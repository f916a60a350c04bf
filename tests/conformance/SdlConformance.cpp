// The desktop backend through the conformance cases, in a window nobody sees (SDL's offscreen
// video driver; dummy under the sanitizers) with the dummy sound driver. Its events are pushed
// into SDL's own queue, so they go through the backend's translation as a player's would.
#include <SDL.h>

#include <cstdlib>

#include "BackendConformance.h"
#include "platform/sdl/SdlBackend.h"

namespace {

class SdlKit final : public conformance::BackendKit {
public:
    SdlKit() {
        setenv("SDL_VIDEODRIVER", TAPDASH_CONFORMANCE_VIDEO_DRIVER, 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        sdl::SdlOptions options;
        options.dataDir = m_scratch.Path() / "data";
        std::string error;
        m_backend = sdl::SdlBackend::Open(options, error);
        if (!m_backend) ADD_FAILURE() << error;
    }
    bool Opened() const { return m_backend != nullptr; }

    frontend::Backend& Backend() override { return *m_backend; }
    engine::Sprite Picture() override {
        return engine::Sprite("UI/ButtonGreen",
                              std::string(TAPDASH_ASSET_DIR) + "/Resources/UI/ButtonGreen.svg");
    }
    engine::Sprite MissingPicture() override {
        return engine::Sprite("UI/Nothing", m_scratch.Path() / "Nothing.svg");
    }
    engine::AudioClip Clip() override {
        return engine::AudioClip(
            "AudioClip/BG",
            std::string(TAPDASH_GENERATED_ASSET_DIR) + "/Resources/AudioClip/BG.wav", 16.0f);
    }

    // Mouse positions are in window coordinates; the window may have more pixels than points.
    void PressPointer(bool down, float x, float y) override {
        int width = 0, height = 0;
        SDL_GetWindowSize(m_backend->WindowHandle(), &width, &height);
        const float pointsPerPixel =
            static_cast<float>(width) / static_cast<float>(m_backend->Video().OutputWidth());
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = SDL_GetWindowID(m_backend->WindowHandle());
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = static_cast<Sint32>(x * pointsPerPixel + 0.5f);
        event.button.y = static_cast<Sint32>(y * pointsPerPixel + 0.5f);
        Push(event);
    }
    void PressPrimaryKey(bool down) override {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = SDL_GetWindowID(m_backend->WindowHandle());
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = SDL_SCANCODE_SPACE;
        event.key.keysym.sym = SDLK_SPACE;
        Push(event);
    }
    bool CloseWindow() override {
        SDL_Event event{};
        event.type = SDL_QUIT;
        Push(event);
        return true;
    }

    std::filesystem::path Scratch() const override { return m_scratch.Path(); }

private:
    static void Push(SDL_Event& event) {
        if (SDL_PushEvent(&event) != 1)
            ADD_FAILURE() << "SDL refused the event: " << SDL_GetError();
    }

    // Before the backend, so the backend (and its progress file) goes first.
    conformance::ScratchFolder m_scratch{"sdl"};
    std::unique_ptr<sdl::SdlBackend> m_backend;
};

std::unique_ptr<conformance::BackendKit> MakeSdlKit() {
    auto kit = std::make_unique<SdlKit>();
    if (!kit->Opened()) return nullptr;
    return kit;
}

}  // namespace

using conformance::BackendConformance;
INSTANTIATE_TEST_SUITE_P(Sdl, BackendConformance, testing::Values(&MakeSdlKit));
