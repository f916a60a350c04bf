// The cases every backend passes; see BackendConformance.h for how a backend runs them.
#include "BackendConformance.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

namespace conformance {
namespace {

using frontend::InputEvent;
using frontend::Readiness;
using Kind = frontend::InputEvent::Kind;

// A browser decodes and a desktop rasterises in the background: a request answered Pending is
// asked again a frame later, as the front end does, until it settles.
template <typename Ask>
auto Settled(frontend::Backend& backend, Ask ask) {
    // Asks once, then up to 300 times more with a sleep of 0.01 between, about three seconds of
    // waiting. An answer still Pending after that is returned as it is, so the caller's check on
    // the state fails instead of the test hanging.
    auto answer = ask();
    for (int frame = 0; frame < 300 && answer.state == Readiness::Pending; ++frame) {
        backend.Sleep(0.01);
        answer = ask();
    }
    return answer;
}

// The default width of 0 is what the text case uses to measure the unwrapped line.
frontend::TextStyle Style(int wrapWidth = 0) {
    frontend::TextStyle style;
    style.pixelSize = 32;
    style.wrapWidth = wrapWidth;
    style.color = engine::Color{255, 255, 255, 255};
    return style;
}

// What the device said about pointers, actions and closing; a real window also says it was
// shown or uncovered, which no case here is about.
std::vector<InputEvent> Polled(frontend::Backend& backend) {
    std::vector<InputEvent> events;
    backend.PollEvents(events);
    // Removes by kind and leaves the rest in order, which the event case relies on when it checks
    // positions.
    std::erase_if(events, [](const InputEvent& event) {
        return event.kind == Kind::Exposed || event.kind == Kind::FocusLost ||
               event.kind == Kind::PointerMove;
    });
    return events;
}

}  // namespace

// The process id keeps test processes running at the same time apart: backend "x" in process 4242
// gets "tapdash-conformance-x-4242".
ScratchFolder::ScratchFolder(const std::string& backend)
    : m_path(std::filesystem::temp_directory_path() /
             ("tapdash-conformance-" + backend + "-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(m_path);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // The overload with an error code reports failure without throwing; an exception escaping a
    // destructor would end the whole test program.
    std::filesystem::remove_all(m_path, ignored);
}

void BackendConformance::SetUp() {
    // The parameter is itself a factory, hence the second pair of parentheses: every case opens a
    // kit of its own. If it returns null, the fatal assertion keeps the case's body from running.
    kit = GetParam()();
    ASSERT_NE(kit, nullptr) << "the backend did not open";
    // Whatever the device said while opening (a window shown) is not the cases' business.
    std::vector<InputEvent> opening;
    Backend().PollEvents(opening);
}

TEST_P(BackendConformance, APictureIsMadeAtExactlyThePixelsAskedForAndAgainAlike) {
    if (!kit->HasVideo()) GTEST_SKIP() << "no drawing surface here";
    const engine::Sprite picture = kit->Picture();
    const frontend::SizeAnswer natural =
        Settled(Backend(), [&] { return Video().PictureSize(picture); });
    // Fatal, because the sizes mean nothing unless the answer is Ready; the other cases guard
    // their answers in the same way.
    ASSERT_EQ(natural.state, Readiness::Ready);
    EXPECT_GT(natural.width, 0);
    EXPECT_GT(natural.height, 0);

    // Proportions other than its own are stretched to, not kept.
    const frontend::TextureAnswer first =
        Settled(Backend(), [&] { return Video().MakePictureTexture(picture, 48, 30); });
    ASSERT_EQ(first.state, Readiness::Ready);
    EXPECT_NE(first.texture, frontend::kNoTexture);
    EXPECT_EQ(first.width, 48);
    EXPECT_EQ(first.height, 30);
    const frontend::TextureAnswer second =
        Settled(Backend(), [&] { return Video().MakePictureTexture(picture, 48, 30); });
    ASSERT_EQ(second.state, Readiness::Ready);
    EXPECT_EQ(second.width, first.width);
    EXPECT_EQ(second.height, first.height);

    // Made ahead for a screen not shown yet: Pending until done, then the same as made now.
    const frontend::TextureAnswer ahead =
        Settled(Backend(), [&] { return Video().MakePictureTextureAhead(picture, 64, 64); });
    ASSERT_EQ(ahead.state, Readiness::Ready);
    EXPECT_EQ(ahead.width, 64);
    EXPECT_EQ(ahead.height, 64);

    Video().DestroyTexture(first.texture);
    // A backend may answer the same request with the same texture. The handle is then destroyed
    // once, not twice.
    if (second.texture != first.texture) Video().DestroyTexture(second.texture);
    Video().DestroyTexture(ahead.texture);
}

TEST_P(BackendConformance, AMissingPictureFailsEveryTimeWithoutATexture) {
    if (!kit->HasVideo()) GTEST_SKIP() << "no drawing surface here";
    const engine::Sprite missing = kit->MissingPicture();
    EXPECT_EQ(Settled(Backend(), [&] { return Video().PictureSize(missing); }).state,
              Readiness::Failed);
    // Asked twice so that a failure cannot turn into Pending or Ready on a later request, for
    // instance through a half-filled cache entry.
    for (int ask = 0; ask < 2; ++ask) {
        const frontend::TextureAnswer now =
            Settled(Backend(), [&] { return Video().MakePictureTexture(missing, 40, 40); });
        EXPECT_EQ(now.state, Readiness::Failed) << "ask " << ask;
        EXPECT_EQ(now.texture, frontend::kNoTexture);
        EXPECT_EQ(
            Settled(Backend(), [&] { return Video().MakePictureTextureAhead(missing, 40, 40); })
                .state,
            Readiness::Failed)
            << "ask " << ask;
    }
    // And the device goes on drawing.
    EXPECT_EQ(Settled(Backend(), [&] { return Video().MakePictureTexture(kit->Picture(), 40, 40); })
                  .state,
              Readiness::Ready);
}

TEST_P(BackendConformance, ATextIsMadeInItsStyleWrappedAtItsWidthAndReplaced) {
    if (!kit->HasVideo()) GTEST_SKIP() << "no drawing surface here";
    // Chinese text with a single space: breaking only there would leave a piece wider than a third
    // of the line, so the backend has to break between characters as well.
    const std::string text = "金币 1000，再跑一段路";
    const frontend::TextureAnswer line = Settled(
        Backend(), [&] { return Video().MakeTextTexture(text, Style(), frontend::kNoTexture); });
    ASSERT_EQ(line.state, Readiness::Ready);
    EXPECT_NE(line.texture, frontend::kNoTexture);
    EXPECT_GT(line.width, 0);
    EXPECT_GT(line.height, 0);

    // Narrower than the line: more lines, none wider than asked.
    const int narrow = line.width / 3;
    // The last argument is the texture being replaced, and from here on the test no longer uses or
    // destroys it. That is why only the final texture is destroyed at the end. The width is a
    // whole-number third: a line of 320 gives 106.
    const frontend::TextureAnswer wrapped = Settled(
        Backend(), [&] { return Video().MakeTextTexture(text, Style(narrow), line.texture); });
    ASSERT_EQ(wrapped.state, Readiness::Ready);
    // A third of the width needs at least three lines, yet only two line heights are required,
    // which leaves room for differences in line spacing between backends.
    EXPECT_GE(wrapped.height, 2 * line.height);
    EXPECT_LE(wrapped.width, narrow);

    const frontend::TextureAnswer again = Settled(
        Backend(), [&] { return Video().MakeTextTexture(text, Style(narrow), wrapped.texture); });
    ASSERT_EQ(again.state, Readiness::Ready);
    EXPECT_EQ(again.width, wrapped.width);
    EXPECT_EQ(again.height, wrapped.height);
    Video().DestroyTexture(again.texture);
}

TEST_P(BackendConformance, AFrameIsBegunDrawnAndPresented) {
    if (!kit->HasVideo()) GTEST_SKIP() << "no drawing surface here";
    ASSERT_GT(Video().OutputWidth(), 0);
    ASSERT_GT(Video().OutputHeight(), 0);
    EXPECT_GT(Video().FramePeriod(), 0.0);
    // Bounds the period on both sides: zero would mean no pacing at all, while 1/60, about 0.0167,
    // passes easily.
    EXPECT_LE(Video().FramePeriod(), 0.1);
    EXPECT_FALSE(Video().Minimized());

    const frontend::TextureAnswer picture =
        Settled(Backend(), [&] { return Video().MakePictureTexture(kit->Picture(), 100, 100); });
    ASSERT_EQ(picture.state, Readiness::Ready);
    const frontend::PixelRect screen{0, 0, Video().OutputWidth(), Video().OutputHeight()};
    const frontend::PixelRect half{0, 0, 50, 50};
    for (int frame = 0; frame < 3; ++frame) {
        // The covered frame sits between two ordinary ones, so switching into that mode and back
        // out are both exercised.
        if (frame == 1) {
            Video().BeginCoveredFrame(screen);
        } else {
            Video().BeginFrame(screen);
        }
        Video().Fill(frontend::PixelRect{10, 10, 80, 40}, engine::Color{200, 40, 40, 255});
        Video().DrawTexture(picture.texture, nullptr, frontend::PixelRect{20, 60, 100, 100},
                            engine::Color{255, 255, 255, 255});
        // The source rectangle is the top left quarter of the 100 by 100 texture, drawn at its own
        // 50 by 50 size and about half transparent. The null source in the call before stands for
        // the whole texture.
        Video().DrawTexture(picture.texture, &half, frontend::PixelRect{130, 60, 50, 50},
                            engine::Color{255, 255, 255, 128});
        Video().DrawTextureTurned(picture.texture, frontend::PixelRect{200, 60, 100, 100},
                                  engine::Color{255, 255, 255, 255}, 30.0 * frame);
        // Taken in the last frame, after its drawing and before Present. The angle above has gone
        // through 0, 30 and 60 by then.
        if (frame == 2) {
            const std::filesystem::path shot = kit->Scratch() / "frame.png";
            std::string error;
            const bool saved = Video().SaveScreenshot(shot, error);
            if (kit->WritesScreenshots()) {
                ASSERT_TRUE(saved) << error;
                std::ifstream in(shot, std::ios::binary);
                // Eight zero bytes to start with, so an empty or shorter file fails the comparison
                // with the PNG signature instead of matching by accident.
                std::string head(8, '\0');
                in.read(head.data(), 8);
                EXPECT_EQ(head, "\x89PNG\r\n\x1a\n");
            } else if (!saved) {
                EXPECT_FALSE(error.empty()) << "a refused screenshot says why";
            }
        }
        Video().Present();
    }
    Video().DestroyTexture(picture.texture);
}

TEST_P(BackendConformance, TheDevicesEventsArriveAsInputEventsInOrderAndOnce) {
    // Released 2 lower than it was pressed, more than the tolerance of 1 used below, so a backend
    // that repeats the press position at release is caught by the y check.
    kit->PressPointer(true, 120, 300);
    kit->PressPointer(false, 121, 302);
    kit->PressPrimaryKey(true);
    kit->PressPrimaryKey(false);
    // Not every device can be closed this way, so the expected number of events depends on the
    // answer: five with the close, four without.
    const bool closes = kit->CloseWindow();
    const std::vector<InputEvent> events = Polled(Backend());
    // Fatal, because the checks that follow index into the list.
    ASSERT_EQ(events.size(), closes ? 5u : 4u);
    EXPECT_EQ(events[0].kind, Kind::PointerDown);
    EXPECT_NEAR(events[0].x, 120, 1);
    EXPECT_NEAR(events[0].y, 300, 1);
    EXPECT_EQ(events[1].kind, Kind::PointerUp);
    EXPECT_NEAR(events[1].x, 121, 1);
    EXPECT_NEAR(events[1].y, 302, 1);
    EXPECT_EQ(events[1].pointer, events[0].pointer) << "one pointer, pressed and let go";
    EXPECT_EQ(events[2].kind, Kind::ActionDown);
    EXPECT_EQ(events[2].action, engine::InputAction::Primary);
    EXPECT_EQ(events[3].kind, Kind::ActionUp);
    EXPECT_EQ(events[3].action, engine::InputAction::Primary);
    if (closes) {
        EXPECT_EQ(events[4].kind, Kind::Close);
    }
    EXPECT_TRUE(Polled(Backend()).empty()) << "what was handed over is not handed over again";

    // The clock moves forward, and a sleep is not time lost backwards.
    const double before = Backend().Now();
    Backend().Sleep(0.002);
    // Equality is allowed, so a coarse clock that has not ticked during the short sleep still
    // passes.
    EXPECT_GE(Backend().Now(), before);
}

TEST_P(BackendConformance, SoundIsAcceptedWithoutAPlayerHearingIt) {
    frontend::AudioSystem* audio = Backend().Audio();
    if (!kit->HasSound()) {
        EXPECT_EQ(audio, nullptr) << "a device without sound says so by having none";
        return;
    }
    ASSERT_NE(audio, nullptr);
    ASSERT_GE(audio->ChannelCount(), 2);
    const engine::AudioClip clip = kit->Clip();
    EXPECT_TRUE(audio->Play(0, clip, true));
    EXPECT_TRUE(audio->Play(1, clip, false));
    audio->SetVolume(0, 0.5f);
    audio->SetVolume(1, 0.0f);
    // Far more overlapping shots than a game would need. Their outcome is not checked, only that
    // the backend takes them all and carries on.
    for (int shot = 0; shot < 40; ++shot) audio->PlayOneShot(clip, 0.8f);
    audio->Stop(0);
    audio->Stop(1);
    // Stopped a second time on purpose: stopping a silent channel has to be harmless.
    audio->Stop(1);

    // A sound whose file is not there costs that sound, not the others.
    const engine::AudioClip missing("AudioClip/Nothing", kit->Scratch() / "Nothing.wav", 1.0f);
    // The result is left unchecked, so a backend may refuse at once or find out later. What counts
    // is that the same channel accepts a good clip afterwards.
    audio->Play(0, missing, false);
    audio->PlayOneShot(missing, 1.0f);
    EXPECT_TRUE(audio->Play(0, clip, false));
    audio->Stop(0);
}

TEST_P(BackendConformance, TheProgressStoreKeepsAValueAcrossAReopen) {
    std::string error;
    {
        // The inner scope releases this handle before the store is opened again, so the second
        // half does not read through the same object.
        std::shared_ptr<engine::PreferenceStore> store = Backend().OpenProgressStore(error);
        ASSERT_NE(store, nullptr) << error;
        // The store has to start empty, which the default also shows: -7 comes back only because
        // nothing is stored under the key.
        EXPECT_FALSE(store->HasKey("Coin_Dynamic"));
        EXPECT_EQ(store->GetInt("Coin_Dynamic", -7), -7);
        store->SetInt("Coin_Dynamic", 6500);
        store->SetInt("CurRunLevel", 3);
        // Flushed before the status is read, so the answer covers the two values just set.
        store->Flush();
        EXPECT_TRUE(store->Status().Saving()) << store->Status().reason;
    }
    std::shared_ptr<engine::PreferenceStore> reopened = Backend().OpenProgressStore(error);
    ASSERT_NE(reopened, nullptr) << error;
    // The default -1 differs from both stored values, so a lost value cannot pass for a kept one.
    EXPECT_EQ(reopened->GetInt("Coin_Dynamic", -1), 6500);
    EXPECT_EQ(reopened->GetInt("CurRunLevel", -1), 3);
    // A key that was never set must not appear through saving and reopening.
    EXPECT_FALSE(reopened->HasKey("SpeedLevel_Dynamic"));
}

}  // namespace conformance
