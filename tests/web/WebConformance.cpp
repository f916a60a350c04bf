// The browser backend through the conformance cases, as far as node can take it: node has no
// canvas and no Web Audio, so the drawing cases are skipped and the backend has no sound (as
// in a browser without Web Audio); its events (handed over as the page hands them) and its
// progress store on localStorage (a stand-in on node's global object) are tested whole. The
// drawing itself is tested in real browsers by the page tests beside this file.
#include <emscripten.h>

#include "BackendConformance.h"
#include "StorageStandIn.h"
#include "platform/web/WebBackend.h"

namespace {

// clang-format off
// What the page's canvas script offers the video system when it starts, and nothing more: the
// units its line breaking keeps with their numbers.
EM_JS(void, install_canvas_stand_in, (), {
    Module.tapdashVideo = { text: { setUnitsAfterNumbers: function () {} } };
});
// clang-format on

class WebKit final : public conformance::BackendKit {
public:
    WebKit() {
        install_storage("ok");
        install_canvas_stand_in();
        m_backend = std::make_unique<web::WebBackend>();
    }

    frontend::Backend& Backend() override { return *m_backend; }
    engine::Sprite Picture() override {
        return engine::Sprite("UI/ButtonGreen", "ButtonGreen.svg");
    }
    engine::Sprite MissingPicture() override { return engine::Sprite("UI/Nothing", "Nothing.svg"); }
    engine::AudioClip Clip() override { return engine::AudioClip("AudioClip/BG", "BG.mp3", 16.0f); }

    // As the page's input script hands them over: a mouse's pointer, then the action its key
    // table gave Space.
    void PressPointer(bool down, float x, float y) override {
        m_backend->Pointer(
            down ? web::WebBackend::PointerPhase::Down : web::WebBackend::PointerPhase::Up,
            web::WebBackend::PointerDevice::Mouse, 1, x, y);
    }
    void PressPrimaryKey(bool down) override {
        m_backend->Action(down, engine::InputAction::Primary);
    }
    // The browser closes a page without asking the game.
    bool CloseWindow() override { return false; }

    bool HasVideo() const override { return false; }
    bool HasSound() const override { return false; }
    bool WritesScreenshots() const override { return false; }
    std::filesystem::path Scratch() const override {
        return std::filesystem::temp_directory_path();
    }

private:
    std::unique_ptr<web::WebBackend> m_backend;
};

std::unique_ptr<conformance::BackendKit> MakeWebKit() {
    return std::make_unique<WebKit>();
}

}  // namespace

using conformance::BackendConformance;
INSTANTIATE_TEST_SUITE_P(Web, BackendConformance, testing::Values(&MakeWebKit));
