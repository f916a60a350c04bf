// The headless backend through the conformance cases: its events are the ones pushed to its
// queue, its pictures are recorded rather than read (so the missing one is marked broken, as a
// damaged file would be), its screenshots are only noted.
#include "BackendConformance.h"
#include "platform/null/NullBackend.h"

namespace {

class NullKit final : public conformance::BackendKit {
public:
    NullKit() { m_backend.Recorded().SetPictureBroken(MissingPicture().Path()); }

    frontend::Backend& Backend() override { return m_backend; }
    engine::Sprite Picture() override {
        return engine::Sprite("UI/ButtonGreen", "ButtonGreen.svg");
    }
    engine::Sprite MissingPicture() override {
        return engine::Sprite("UI/Nothing", m_scratch.Path() / "Nothing.svg");
    }
    engine::AudioClip Clip() override { return engine::AudioClip("AudioClip/BG", "BG.wav", 16.0f); }

    void PressPointer(bool down, float x, float y) override {
        m_backend.Push(frontend::InputEvent::Pointer(
            down ? frontend::InputEvent::Kind::PointerDown : frontend::InputEvent::Kind::PointerUp,
            {0, 0}, x, y));
    }
    void PressPrimaryKey(bool down) override {
        m_backend.Push(frontend::InputEvent::Action(
            down ? frontend::InputEvent::Kind::ActionDown : frontend::InputEvent::Kind::ActionUp,
            engine::InputAction::Primary));
    }
    bool CloseWindow() override {
        m_backend.Push(frontend::InputEvent::Of(frontend::InputEvent::Kind::Close));
        return true;
    }

    bool WritesScreenshots() const override { return false; }
    std::filesystem::path Scratch() const override { return m_scratch.Path(); }

private:
    conformance::ScratchFolder m_scratch{"null"};
    null::NullBackend m_backend;
};

std::unique_ptr<conformance::BackendKit> MakeNullKit() {
    return std::make_unique<NullKit>();
}

}  // namespace

using conformance::BackendConformance;
INSTANTIATE_TEST_SUITE_P(Null, BackendConformance, testing::Values(&MakeNullKit));
