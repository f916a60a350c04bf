// The whole front end on the null backend: frames, the device's events, the stand-in's
// advertisements drawn over the game and taking its pointer, scripts and screenshots.
#include "frontend/FrontEnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/Android.h"
#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/Behaviour.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/ShownPanels.h"
#include "platform/null/NullBackend.h"

namespace {

using frontend::InputEvent;
using Kind = frontend::InputEvent::Kind;

// Records what the operating system told the application.
class Lifecycle final : public engine::Behaviour {
public:
    void OnApplicationPause(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { calls.push_back("quit"); }
    double NextChangeIn(float) const override { return engine::kNever; }
    std::vector<std::string> calls;
};

// Stands where the ad host does: the stand-in's answers arrive here, as on a phone.
class AnswerReceiver final : public engine::Behaviour {
public:
    AnswerReceiver() {
        RegisterMessage("ReceiveRewardFromAndroid",
                        [this](const std::string& text) { answers.push_back(text); });
    }
    double NextChangeIn(float) const override { return engine::kNever; }
    std::vector<std::string> answers;
};

// A screen with one button over its lower half, on a 360x640 output (half size).
class FrontEndTest : public testing::Test {
protected:
    FrontEndTest() {
        android->SetReporter([](const std::string&) {});
        engine::Android::Messages().TakeAll();
        backend.Recorded().SetOutputSize(360, 640);
        engine::GameObject& ui = *engine::GameObject::Create("UICanvas");
        ui.AddComponent<engine::Canvas>();
        engine::GameObject& button = *engine::GameObject::Create("Button");
        button.SetParent(&ui, false);
        button.AddComponent<engine::RectTransform>().rect = {0, 640, 720, 640};
        image = &button.AddComponent<engine::Image>();
        image->color = engine::Color{0, 128, 0, 255};
        button.AddComponent<engine::Button>().AddListener([this] { ++clicks; });
        lifecycle = &engine::GameObject::Create("Lifecycle")->AddComponent<Lifecycle>();
        receiver = &engine::GameObject::Create("AdEmpty")->AddComponent<AnswerReceiver>();
    }

    frontend::FrontEnd& Start(frontend::FrontEndOptions options = {}, bool realTime = false) {
        if (options.fixedFrameSeconds == 0 && !realTime) options.fixedFrameSeconds = 0.1;
        front.emplace(backend, engine, *android, std::move(options));
        return *front;
    }
    // The button's picture changes twice a second.
    void Blink() {
        engine::FrameSequence blink;
        blink.frames = {std::make_shared<engine::Sprite>("On", "On.svg"),
                        std::make_shared<engine::Sprite>("Off", "Off.svg")};
        blink.framesPerSecond = 2;
        image->gameObject().AddComponent<engine::Animator>().AddState({"Blink", {}, blink});
    }
    void Tap(float x, float y) {
        backend.Push(InputEvent::Pointer(Kind::PointerDown, {0, 0}, x, y));
        backend.Push(InputEvent::Pointer(Kind::PointerUp, {0, 0}, x, y));
    }
    // Where the advertisement's close button is, in output pixels.
    std::pair<float, float> Close() {
        const engine::Rect close = *front->Overlay().CloseButton();
        return {(close.x + close.w / 2) / 2, (close.y + close.h / 2) / 2};
    }
    // What the game has received so far (a message arrives at the start of the next frame).
    std::vector<std::string> Answers() {
        front->RunFrame();
        return std::exchange(receiver->answers, {});
    }
    // Whether this frame drew a fill over the whole screen in the advertisement's backdrop.
    bool BackdropDrawn() {
        const auto& frame = backend.Recorded().Frame();
        return std::any_of(frame.begin(), frame.end(), [](const auto& draw) {
            return draw.texture == frontend::kNoTexture &&
                   draw.target == frontend::PixelRect{0, 0, 360, 640} && draw.color.a == 215;
        });
    }

    // The game's pictures, for the advertisement's close button.
    engine::Engine engine{engine::EngineOptions{.assetRoots = {TAPDASH_ASSET_DIR}}};
    null::NullBackend backend;
    std::shared_ptr<frontend::AndroidStandIn> android =
        std::make_shared<frontend::AndroidStandIn>(3.0);
    std::optional<frontend::FrontEnd> front;
    Lifecycle* lifecycle = nullptr;
    AnswerReceiver* receiver = nullptr;
    engine::Image* image = nullptr;
    int clicks = 0;
};

TEST_F(FrontEndTest, AFrameTakesTheEventsStepsTheGameAndDrawsIt) {
    frontend::FrontEnd& game = Start();
    Tap(180, 500);
    EXPECT_TRUE(game.RunFrame());
    EXPECT_EQ(clicks, 1) << "the tap lands in the frame it came in";
    EXPECT_FLOAT_EQ(engine.deltaTime, 0.1f);
    EXPECT_EQ(backend.Recorded().Presented(), 1);
    const auto& frame = backend.Recorded().Frame();
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ(frame[0].target, (frontend::PixelRect{0, 320, 360, 320}));

    backend.Push(InputEvent::Of(Kind::Background));
    backend.Push(InputEvent::Of(Kind::Background));
    EXPECT_TRUE(game.RunFrame());
    backend.Push(InputEvent::Of(Kind::Foreground));
    EXPECT_TRUE(game.RunFrame());
    backend.Push(InputEvent::Of(Kind::Close));
    Tap(180, 500);
    EXPECT_FALSE(game.RunFrame()) << "closing the window ends the game";
    EXPECT_EQ(clicks, 1) << "nothing after the close is handled";
    EXPECT_FALSE(game.RunFrame());
    EXPECT_EQ(game.Finish(), 0);
    EXPECT_EQ(game.Finish(), 0);
    EXPECT_EQ(lifecycle->calls, (std::vector<std::string>{"pause", "resume", "quit"}))
        << "told once each, however often the device says it";
}

// A progress the game may not save over (a newer game's) is said on screen, on every frame,
// and a still screen with the notice on it is still not drawn again.
TEST_F(FrontEndTest, APlayThatIsNotSavedSaysSoOnScreen) {
    class NewerGamesStore final : public engine::MemoryPreferenceStore {
    public:
        engine::SaveStatus Status() const override {
            engine::SaveStatus status;
            status.readOnly = true;
            return status;
        }
    };
    const auto noticeShown = [this] {
        for (const auto& draw : backend.Recorded().Frame()) {
            const auto* texture = backend.Recorded().TextureOf(draw.texture);
            if (texture && texture->text == frontend::SaveNotice::kReadOnlyText) return true;
        }
        return false;
    };
    frontend::FrontEnd& game = Start();
    EXPECT_TRUE(game.RunFrame());
    EXPECT_FALSE(noticeShown()) << "a game that saves says nothing";
    engine.SetPrefs(std::make_shared<NewerGamesStore>());
    EXPECT_TRUE(game.RunFrame());
    EXPECT_TRUE(noticeShown());
    const int presented = backend.Recorded().Presented();
    EXPECT_TRUE(game.RunFrame());
    EXPECT_EQ(backend.Recorded().Presented(), presented) << "nothing changed, nothing drawn";
}

// The keyboard's ring is the front end's own drawing, the same on every backend: a frame
// around the focused button, over everything, gone once a pointer is used.
TEST_F(FrontEndTest, TheFocusedButtonIsDrawnWithARingAroundIt) {
    frontend::FrontEnd& game = Start();
    EXPECT_TRUE(game.RunFrame());
    EXPECT_EQ(backend.Recorded().Frame().size(), 1u) << "no ring before the focus is moved";
    backend.Push(InputEvent::Action(Kind::ActionDown, engine::InputAction::Next));
    EXPECT_TRUE(game.RunFrame());
    const auto& frame = backend.Recorded().Frame();
    ASSERT_GT(frame.size(), 1u);
    // The ring's sides lie just outside the button (output pixels 0, 320, 360, 320), and
    // along the screen's edges where the button reaches them.
    int left = 1000, top = 1000, right = -1000, bottom = -1000;
    for (std::size_t i = 1; i < frame.size(); ++i) {
        EXPECT_EQ(frame[i].texture, frontend::kNoTexture);
        left = std::min(left, frame[i].target.x);
        top = std::min(top, frame[i].target.y);
        right = std::max(right, frame[i].target.x + frame[i].target.w);
        bottom = std::max(bottom, frame[i].target.y + frame[i].target.h);
    }
    EXPECT_EQ(left, 0);
    EXPECT_LT(top, 320);
    EXPECT_EQ(right, 360);
    EXPECT_EQ(bottom, 640);
    EXPECT_EQ(frame[0].target, (frontend::PixelRect{0, 320, 360, 320}));

    backend.Push(InputEvent::Action(Kind::ActionDown, engine::InputAction::Primary));
    EXPECT_TRUE(game.RunFrame());
    EXPECT_EQ(clicks, 1) << "Primary presses the focused button";
    Tap(10, 10);
    EXPECT_TRUE(game.RunFrame());
    EXPECT_EQ(backend.Recorded().Frame().size(), 1u) << "a pointer takes the ring away";
}

TEST_F(FrontEndTest, AFrameThatWouldShowWhatIsOnScreenIsNeitherDrawnNorPresented) {
    frontend::FrontEndOptions options;
    options.screenshot = "still.png";
    options.screenshotAfterFrames = 4;
    frontend::FrontEnd& game = Start(std::move(options));
    const null::NullVideo& video = backend.Recorded();
    for (int frame = 0; frame < 3; ++frame) game.RunFrame();
    EXPECT_EQ(video.Presented(), 1) << "the screen does not change";

    game.RunFrame();
    EXPECT_EQ(video.Presented(), 2) << "a screenshot is taken of a drawn frame";
    ASSERT_EQ(video.Frame().size(), 1u);

    image->color = engine::Color{0, 100, 0, 255};
    game.RunFrame();
    EXPECT_EQ(video.Presented(), 3) << "a tint changed";
    game.RunFrame();
    EXPECT_EQ(video.Presented(), 3);

    for (const Kind lost : {Kind::Exposed, Kind::FullScreen}) {
        backend.Push(InputEvent::Of(lost));
        const int before = video.Presented();
        game.RunFrame();
        EXPECT_EQ(video.Presented(), before + 1) << "what was shown is lost: it is drawn again";
        game.RunFrame();
        EXPECT_EQ(video.Presented(), before + 1);
    }

    backend.Recorded().SetOutputSize(400, 640);
    game.RunFrame();
    EXPECT_EQ(video.Presented(), 6) << "the window's size changed";
}

// Later screens' pictures wait until the screen shown has every picture it waits for: until
// then they would only take its time.
TEST_F(FrontEndTest, LaterScreensPicturesAreMadeOnlyOnceTheScreenShownIsWhole) {
    image->sprite = std::make_shared<engine::Sprite>("Shown", "Shown.svg");
    engine::GameObject& later = *engine::GameObject::Create("Later");
    later.SetParent(&image->gameObject(), false);
    later.AddComponent<engine::RectTransform>().rect = {0, 0, 720, 640};
    later.AddComponent<engine::Image>().sprite =
        std::make_shared<engine::Sprite>("Later", "Later.svg");
    later.SetActive(false);
    null::NullVideo& video = backend.Recorded();
    video.SetPicturePending("Shown", true);
    const auto requests = [&video](const std::string& picture) {
        const auto& made = video.PictureRequests();
        return std::count(made.begin(), made.end(), picture);
    };
    frontend::FrontEnd& game = Start();
    for (int frame = 0; frame < 3; ++frame) game.RunFrame();
    EXPECT_EQ(requests("Later"), 0);

    video.SetPicturePending("Shown", false);
    for (int frame = 0; frame < 2; ++frame) game.RunFrame();
    EXPECT_EQ(requests("Later"), 1);
}

// In real time the loop sleeps while nothing can change (here until the button's next
// picture, twice a second) or until the player does something, and the game then takes the
// steps it slept through, so its clock and its frames are what they would have been.
TEST_F(FrontEndTest, AStillScreenSleepsUntilItsNextPictureOrATapAndKeepsTheGamesSteps) {
    Blink();
    double clickedAt = -1, gameClockAtClick = -1;
    image->gameObject().GetComponent<engine::Button>()->AddListener([&] {
        clickedAt = backend.Now();
        gameClockAtClick = engine.realTime;
    });
    backend.Recorded().SetFramePeriod(0.02);
    backend.PushAt(1.31, InputEvent::Pointer(Kind::PointerDown, {0, 0}, 180, 500));
    backend.PushAt(1.31, InputEvent::Pointer(Kind::PointerUp, {0, 0}, 180, 500));
    backend.PushAt(3.0, InputEvent::Of(Kind::Close));
    frontend::FrontEnd& game = Start({}, true);
    EXPECT_EQ(game.Run(), 0);

    EXPECT_EQ(clicks, 1);
    EXPECT_DOUBLE_EQ(clickedAt, 1.31) << "a tap ends the sleep and is handled at once";
    EXPECT_NEAR(gameClockAtClick, 1.31, 0.02 * 1.5)
        << "after the steps slept through: the game is where it would be";
    EXPECT_NEAR(engine.realTime, 3.0, 0.02 * 1.5);
    EXPECT_NEAR(static_cast<double>(engine.frameCount), 3.0 / 0.02, 1.5)
        << "a step a display period, as frame by frame";
    EXPECT_EQ(game.Frames(), engine.frameCount);
    const std::vector<double>& waits = backend.Waits();
    ASSERT_GE(waits.size(), 5u);
    EXPECT_LE(waits.size(), 8u) << "about one sleep per picture, not one per display period";
    EXPECT_NEAR(*std::max_element(waits.begin(), waits.end()), 0.5, 0.02 * 1.5);
    EXPECT_LE(backend.Recorded().Presented(), 8) << "the first frame and each new picture";
}

// A browser calls every display period whatever happens: on a still screen the call returns at
// once, and a tap, a resized page or the next picture gets its frame, after the skipped steps.
TEST_F(FrontEndTest, ALoopThatCallsEveryPeriodRunsOnlyTheFramesThatCanDiffer) {
    Blink();
    backend.Recorded().SetFramePeriod(0.02);
    frontend::FrontEnd& game = Start({}, true);
    int run = 0;
    auto period = [&] {
        backend.Tick(0.02);
        if (!game.FrameWanted()) return false;
        ++run;
        EXPECT_TRUE(game.RunFrame());
        return true;
    };
    for (int call = 0; call < 100; ++call) period();
    EXPECT_LE(run, 8) << "the first frames and one a picture, of 100 calls";
    EXPECT_NEAR(static_cast<double>(engine.frameCount), 100, 1.5) << "a step a period all the same";

    for (int call = 0; call < 50 && period(); ++call) {
    }
    Tap(180, 500);
    EXPECT_TRUE(period()) << "a tap is handled in the next call";
    EXPECT_EQ(clicks, 1);
    for (int call = 0; call < 50 && period(); ++call) {
    }
    EXPECT_FALSE(period()) << "still again";
    backend.Recorded().SetOutputSize(400, 640);
    EXPECT_TRUE(period()) << "a resized output is drawn again";
}

// A browser's page on a still screen dozes on a timer until the next picture instead of taking
// animation frames only to be told no: the first animation frame after the timer draws the
// picture, a tap wakes it at once, and the game's steps are those of frame by frame.
TEST_F(FrontEndTest, ALoopThatDozesOnATimerIsCalledOnceAPictureAndWokenByATap) {
    Blink();
    constexpr double kPeriod = 0.02;
    backend.Recorded().SetFramePeriod(kPeriod);
    frontend::FrontEnd& game = Start({}, true);
    // As the page does: an animation frame runs the frame, or dozes when it is not wanted, and
    // a frame after which the screen stays still dozes at once.
    int calls = 0;
    double dozeUntil = -1;
    const auto animationFrame = [&] {
        ++calls;
        const bool wanted = game.FrameWanted();
        if (wanted) {
            EXPECT_TRUE(game.RunFrame());
        }
        if (!wanted || game.StillAfterFrame()) dozeUntil = backend.Now() + game.StillLeft();
    };
    // The display's beat: the page is called on it unless it dozes.
    const auto beats = [&](int count) {
        for (int beat = 0; beat < count; ++beat) {
            backend.Tick(kPeriod);
            if (backend.Now() >= dozeUntil) animationFrame();
        }
    };
    beats(20);
    const int startCalls = calls;
    beats(150);
    EXPECT_LE(calls - startCalls, 6 + 2) << "one call a picture, twice a second for 3 s";
    EXPECT_GE(backend.Recorded().Presented(), 6) << "every picture is drawn";

    Tap(180, 500);
    dozeUntil = -1;  // the page's input wakes the game
    beats(1);
    EXPECT_EQ(clicks, 1) << "a tap is handled in the next animation frame";
    EXPECT_NEAR(static_cast<double>(engine.frameCount), 171, 1.5)
        << "a step a period, as frame by frame";

    // Hidden, the page runs the frame that goes to the background at once and gets no more
    // animation frames; shown again an hour later, the game goes on from where it was. It is
    // hidden just after a picture, with a while of still screen ahead.
    for (int beat = 0; beat < 50 && game.StillLeft() < 0.3; ++beat) beats(1);
    backend.Recorded().SetMinimized(true);
    backend.Push(InputEvent::Of(Kind::Background));
    animationFrame();
    const auto hiddenAt = engine.frameCount;
    backend.Tick(3600);
    backend.Recorded().SetMinimized(false);
    backend.Push(InputEvent::Of(Kind::Foreground));
    dozeUntil = -1;
    beats(1);
    EXPECT_LE(engine.frameCount - hiddenAt, 2) << "no steps for the hour it was hidden";
}

// A page dozing on a screen that never changes by itself still runs a frame for its steps a
// second at a time, as the desktop's loop does: the player's tap a minute later waits for a
// second's steps at most, and the steps in all are those of frame by frame.
TEST_F(FrontEndTest, ADozingPageTakesItsStepsASecondAtATimeSoATapNeverWaitsForMany) {
    constexpr double kPeriod = 0.02;
    backend.Recorded().SetFramePeriod(kPeriod);
    frontend::FrontEnd& game = Start({}, true);
    for (int frame = 0; frame < 5; ++frame) {
        backend.Tick(kPeriod);
        ASSERT_TRUE(game.RunFrame());
    }
    ASSERT_TRUE(game.StillAfterFrame());
    // The page's timer: at most a second, then a frame for the steps so far (no animation
    // frame: the screen is not due to change), then asleep again.
    int timers = 0;
    for (double slept = 0; slept < 60;) {
        const double seconds = std::min(game.StillLeft(), frontend::FrontEnd::kLongestSleep);
        ASSERT_GT(seconds, 0);
        backend.Tick(seconds);
        slept += seconds;
        ++timers;
        ASSERT_FALSE(game.FrameWanted());
        ASSERT_TRUE(game.RunFrame());
        ASSERT_TRUE(game.StillAfterFrame()) << "nothing changes by itself here";
    }
    EXPECT_LE(timers, 61);
    Tap(180, 500);
    backend.Tick(kPeriod / 2);
    const auto before = engine.frameCount;
    ASSERT_TRUE(game.FrameWanted());
    ASSERT_TRUE(game.RunFrame());
    EXPECT_EQ(clicks, 1);
    EXPECT_LE(engine.frameCount - before, 1 / kPeriod + 1) << "a second of steps at most";
    EXPECT_NEAR(static_cast<double>(engine.frameCount), 5 + 60.01 / kPeriod, 2)
        << "a step a period, as frame by frame";
}

// A panel opening fades in and grows to its size, one closing fades out and shrinks, for a
// moment; the game never waits for it (a tap lands on the opening panel's button at once),
// and with reduced motion panels simply appear and go.
TEST_F(FrontEndTest, PanelsFadeInAndOutOnlyInTheViewAndNotWithReducedMotion) {
    engine::GameObject& panel = *engine::GameObject::Create("Panel");
    panel.SetParent(engine.GetWorld().FindRoot("UICanvas"), false);
    panel.AddComponent<engine::RectTransform>().rect = {100, 100, 400, 400};
    panel.AddComponent<engine::Image>().color = engine::Color{200, 0, 0, 255};
    int panelClicks = 0;
    panel.AddComponent<engine::Button>().AddListener([&panelClicks] { ++panelClicks; });
    panel.SetActive(false);
    engine::ShownPanels::SetLister([&panel](std::vector<engine::GameObject*>& shown) {
        if (panel.ActiveSelf()) shown.push_back(&panel);
    });
    frontend::FrontEndOptions options;
    options.fixedFrameSeconds = 0.05;
    frontend::FrontEnd& game = Start(std::move(options));
    // The panel's draw, in output pixels its place is (50, 50, 200, 200).
    const auto panelDraw = [this]() -> std::optional<null::NullVideo::Draw> {
        for (const auto& draw : backend.Recorded().Frame())
            if (draw.color.r == 200) return draw;
        return std::nullopt;
    };
    EXPECT_TRUE(game.RunFrame());

    panel.SetActive(true);
    std::vector<int> alphas;
    for (int frame = 0; frame < 4; ++frame) {
        // Once it has been seen, tapped where the game has it, still opening.
        if (frame == 1) Tap(100, 100);
        EXPECT_TRUE(game.RunFrame());
        ASSERT_TRUE(panelDraw()) << "frame " << frame;
        alphas.push_back(panelDraw()->color.a);
        if (frame == 0) {
            EXPECT_LT(panelDraw()->target.w, 200) << "smaller while it opens";
        }
    }
    EXPECT_EQ(panelClicks, 1) << "pressed at once, transition or not";
    EXPECT_LT(alphas[0], alphas[1]);
    EXPECT_EQ(alphas[2], 255);
    EXPECT_EQ(panelDraw()->target, (frontend::PixelRect{50, 50, 200, 200}));

    panel.SetActive(false);
    EXPECT_TRUE(game.RunFrame());
    ASSERT_TRUE(panelDraw()) << "still seen as it goes";
    EXPECT_LT(panelDraw()->color.a, 255);
    Tap(100, 100);
    EXPECT_TRUE(game.RunFrame());
    EXPECT_EQ(panelClicks, 1) << "a closing panel is only seen, never pressed";
    EXPECT_TRUE(game.RunFrame());
    EXPECT_FALSE(panelDraw()) << "gone after a moment";

    game.SetReducedMotion(true);
    panel.SetActive(true);
    EXPECT_TRUE(game.RunFrame());
    ASSERT_TRUE(panelDraw());
    EXPECT_EQ(panelDraw()->color.a, 255);
    EXPECT_EQ(panelDraw()->target, (frontend::PixelRect{50, 50, 200, 200}));
    panel.SetActive(false);
    EXPECT_TRUE(game.RunFrame());
    EXPECT_FALSE(panelDraw());
    engine::ShownPanels::SetLister({});
}

TEST_F(FrontEndTest, AnAdvertisementCoversTheGameAndPaysOnlyWhenWatchedToTheEnd) {
    frontend::FrontEnd& game = Start();
    android->CallActivity("ADShowReward", {"Reward"});
    Tap(180, 500);
    game.RunFrame();
    EXPECT_EQ(clicks, 0) << "the game under it gets nothing";
    EXPECT_TRUE(BackdropDrawn());

    // Closed early: nothing paid. The close button darkens while held.
    const auto [x, y] = Close();
    backend.Push(InputEvent::Pointer(Kind::PointerDown, {0, 0}, x, y));
    game.RunFrame();
    const auto& frame = backend.Recorded().Frame();
    const bool darkened = std::any_of(frame.begin(), frame.end(), [](const auto& draw) {
        return draw.texture != frontend::kNoTexture &&
               draw.color == engine::Color{180, 180, 180, 255};
    });
    EXPECT_TRUE(darkened);
    backend.Push(InputEvent::Pointer(Kind::PointerUp, {0, 0}, x, y));
    game.RunFrame();
    EXPECT_EQ(Answers(), std::vector<std::string>{"fail: closed early"});
    EXPECT_FALSE(BackdropDrawn());
    Tap(180, 500);
    game.RunFrame();
    EXPECT_EQ(clicks, 1) << "the game has the pointer again";

    // Watched: three seconds of frames later it answers "Reward", once.
    android->CallActivity("ADShowReward", {"Reward"});
    for (int frame = 0; frame < 28; ++frame) game.RunFrame();
    EXPECT_TRUE(Answers().empty());
    EXPECT_TRUE(BackdropDrawn());
    int more = 0;
    while (android->Current() && more < 5) {
        game.RunFrame();
        ++more;
    }
    EXPECT_LE(more, 2);
    EXPECT_EQ(Answers(), std::vector<std::string>{"Reward"});
    EXPECT_FALSE(BackdropDrawn());
    EXPECT_TRUE(Answers().empty());
}

// An ad break belongs to the advertisement: the game's own music and sounds are not heard
// while it covers the screen, and come back at their own volume after it. The native card is
// no break.
TEST_F(FrontEndTest, AnAdBreakSilencesTheGameUntilItEnds) {
    auto clip = std::make_shared<engine::AudioClip>("AudioClip/BG", "BG.wav", 16.0f);
    engine::AudioSource& music =
        engine::GameObject::Create("Music")->AddComponent<engine::AudioSource>();
    music.clip = clip;
    music.loop = true;
    music.volume = 0.3f;
    music.Play();
    frontend::FrontEnd& game = Start();
    game.RunFrame();
    game.RunFrame();
    const auto& channel = backend.Sound().Channels().at(0);
    ASSERT_EQ(channel.clip, "AudioClip/BG");
    EXPECT_FLOAT_EQ(channel.volume, 0.3f);

    android->CallActivity("ADShowNative", {});
    game.RunFrame();
    EXPECT_FLOAT_EQ(channel.volume, 0.3f) << "the native card is no ad break";

    android->CallActivity("ADShowReward", {"Reward"});
    game.RunFrame();
    music.PlayOneShot(clip);
    game.RunFrame();
    EXPECT_EQ(channel.volume, 0.0f);
    EXPECT_EQ(channel.clip, "AudioClip/BG") << "the music goes on, unheard";
    EXPECT_TRUE(backend.Sound().OneShots().empty());

    for (int frame = 0; frame < 40 && android->Current() &&
                        android->Current()->kind == frontend::AndroidStandIn::AdKind::Reward;
         ++frame) {
        game.RunFrame();
    }
    game.RunFrame();
    EXPECT_FLOAT_EQ(channel.volume, 0.3f);
    music.PlayOneShot(clip);
    game.RunFrame();
    EXPECT_EQ(backend.Sound().OneShots(), std::vector<std::string>{"AudioClip/BG"});
}

TEST_F(FrontEndTest, TheNativeCardBlocksOnlyItself) {
    frontend::FrontEnd& game = Start();
    android->CallActivity("ADShowNative", {});
    Tap(180, 600);  // on the card at the bottom
    game.RunFrame();
    EXPECT_EQ(clicks, 0);
    Tap(180, 400);  // above it
    game.RunFrame();
    EXPECT_EQ(clicks, 1);
    backend.Push(InputEvent::Action(Kind::ActionDown, engine::InputAction::Back));
    game.RunFrame();
    EXPECT_EQ(android->Current(), nullptr) << "Back closes it";
}

TEST_F(FrontEndTest, AScriptPlaysThroughTheSameEventsAndSavesItsScreenshots) {
    const std::string script = ::testing::TempDir() + "frontend-script.txt";
    std::ofstream(script) << "# a click, a tap on nothing, a picture\n"
                             "waitfor UICanvas/Button\n"
                             "click UICanvas/Button\n"
                             "tap 10 10\n"
                             "rect UICanvas/Button\n"
                             "screenshot shot.png\n"
                             "click UICanvas/Nothing\n";
    std::string error;
    frontend::FrontEndOptions options;
    options.automation = frontend::Automation::Load(script, error);
    ASSERT_TRUE(options.automation) << error;
    std::ostringstream out;
    options.scriptOutput = &out;
    frontend::FrontEnd& game = Start(std::move(options));
    int frames = 0;
    while (game.RunFrame() && frames < 20) ++frames;
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(out.str(), "rect UICanvas/Button 0 320 360 320\n");
    EXPECT_EQ(backend.Recorded().Screenshots(), std::vector<std::filesystem::path>{"shot.png"});
    EXPECT_LT(frames, 20) << "the window closes after the script's last line";
    EXPECT_EQ(game.Finish(), 1) << "a command that could not be carried out";
}

TEST_F(FrontEndTest, TheScreenshotOptionEndsTheGameWhenAsked) {
    frontend::FrontEndOptions options;
    options.screenshot = "after3.png";
    options.screenshotAfterFrames = 3;
    options.quitAfterScreenshot = true;
    frontend::FrontEnd& game = Start(std::move(options));
    EXPECT_EQ(game.Run(), 0);
    EXPECT_EQ(game.Frames(), 3);
    EXPECT_EQ(backend.Recorded().Screenshots(), std::vector<std::filesystem::path>{"after3.png"});
    EXPECT_TRUE(backend.Sleeps().empty()) << "with a fixed frame time nothing waits";
}

}  // namespace
