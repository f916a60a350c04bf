// The browser backend through the conformance cases, in two places. In a real browser page
// (conformance-page.html, built beside the site) every case runs: the page's own canvas,
// text and Web Audio scripts, and its localStorage. Under node there is no canvas and no Web
// Audio, so the drawing cases are skipped and the backend has no sound (as in a browser
// without Web Audio); its events (handed over as the page hands them) and its progress store
// on localStorage (a stand-in on node's global object) are tested whole.
//
// A browser decodes pictures and loads fonts while it runs its own tasks, never while the
// game's code runs. The game asks again next animation frame; a case asks again after a
// Sleep, so here a Sleep hands the browser its turn (the program is built with Asyncify for
// that, and the cases without C++ exceptions, which Asyncify cannot unwind through).
#include <emscripten.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "BackendConformance.h"
#include "StorageStandIn.h"
#include "platform/web/WebBackend.h"

namespace conformance {
namespace {

// clang-format off
EM_JS(int, in_a_page, (), { return typeof document !== "undefined" ? 1 : 0; });
// What the page's canvas script offers the video system when it starts, and nothing more: the
// units its line breaking keeps with their numbers.
EM_JS(void, install_canvas_stand_in, (), {
    Module.tapdashVideo = { text: { setUnitsAfterNumbers: function () {} } };
});
// The page reads the cases' report (written where it asked, see conformance-page.html).
EM_JS(void, tell_the_page, (int failed), {
    if (Module.onConformanceDone) Module.onConformanceDone(failed);
});
// clang-format on

// The browser backend, with a Sleep that lets the browser run until the time is up.
class YieldingBackend final : public frontend::Backend {
public:
    explicit YieldingBackend(web::WebBackend& backend) : m_backend(backend) {}

    frontend::VideoSystem& Video() override { return m_backend.Video(); }
    frontend::AudioSystem* Audio() override { return m_backend.Audio(); }
    void PollEvents(std::vector<frontend::InputEvent>& events) override {
        m_backend.PollEvents(events);
    }
    double Now() const override { return m_backend.Now(); }
    void Sleep(double seconds) override {
        emscripten_sleep(static_cast<unsigned>(std::lround(seconds * 1000)));
    }
    std::shared_ptr<engine::PreferenceStore> OpenProgressStore(std::string& error) override {
        return m_backend.OpenProgressStore(error);
    }

private:
    web::WebBackend& m_backend;
};

class WebKit final : public BackendKit {
public:
    WebKit() : m_inPage(in_a_page() != 0) {
        if (!m_inPage) {
            install_storage("ok");
            install_canvas_stand_in();
        } else {
            // Bytes no browser decodes as a picture, as a damaged file's: the page's decoder
            // says Failed (after Pending), which is what a page has to prove. A file that is
            // not there at all fails before the page is asked.
            std::ofstream(MissingPicture().File(), std::ios::binary) << "<svg not a picture";
        }
        m_backend = std::make_unique<web::WebBackend>();
        m_yielding = std::make_unique<YieldingBackend>(*m_backend);
    }

    frontend::Backend& Backend() override { return *m_yielding; }
    // The page's files are embedded in the program (see CMakeLists.txt).
    engine::Sprite Picture() override {
        return engine::Sprite("UI/ButtonGreen", "/conformance/ButtonGreen.svg");
    }
    engine::Sprite MissingPicture() override {
        return engine::Sprite("UI/Nothing", Scratch() / "Nothing.svg");
    }
    engine::AudioClip Clip() override {
        return engine::AudioClip("AudioClip/BG", "/conformance/BG.mp3", 16.0f);
    }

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

    bool HasVideo() const override { return m_inPage; }
    bool HasSound() const override { return m_inPage; }
    bool WritesScreenshots() const override { return false; }
    std::filesystem::path Scratch() const override {
        return std::filesystem::temp_directory_path();
    }

private:
    bool m_inPage;
    std::unique_ptr<web::WebBackend> m_backend;
    std::unique_ptr<YieldingBackend> m_yielding;
};

std::unique_ptr<BackendKit> MakeWebKit() {
    return std::make_unique<WebKit>();
}

}  // namespace
}  // namespace conformance

using conformance::BackendConformance;
INSTANTIATE_TEST_SUITE_P(Web, BackendConformance, testing::Values(&conformance::MakeWebKit));

// The cases' own main: a page has no exit code to read, so it is told the outcome; and the
// exit is said outright, as a program whose main sleeps returns before its cases are done.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    conformance::tell_the_page(failed);
    std::exit(failed);
}
