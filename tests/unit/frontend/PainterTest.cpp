// The scene as a backend is asked to draw it: where each widget goes in output pixels, how
// held and disabled buttons look, a gauge's fill cut at its value, pictures that are slow or
// broken, labels and the 2D world.
#include "frontend/Painter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Slider.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "frontend/SceneCollector.h"
#include "platform/null/NullVideo.h"

namespace {

using engine::GameObject;
using frontend::PixelRect;

// Makes a fresh sprite on each call, so two widgets given the same path hold separate sprite
// objects. The path doubles as the picture's name that PictureOf, SetPicturePending and the other
// backend settings are matched against.
std::shared_ptr<engine::Sprite> Picture(const std::string& path) {
    return std::make_shared<engine::Sprite>(path, path + ".svg");
}

// The 720x1280 screen drawn 1:1.
class PainterTest : public testing::Test {
protected:
    // The members, the engine among them, are fully built before this body runs, which matters
    // because GameObject::Create is given no world to put the object in. The canvas draws nothing
    // itself, so the tests can count draws from zero.
    PainterTest() {
        ui = GameObject::Create("UI").Get();
        ui->AddComponent<engine::Canvas>();
    }

    // Siblings are drawn in the order they are created: a later Child lies on top of an earlier
    // one, and its draw comes later in the frame. The tests index into the frame relying on this.
    GameObject& Child(const std::string& name, engine::Rect rect) {
        GameObject& child = *GameObject::Create(name);
        child.SetParent(ui, false);
        child.AddComponent<engine::RectTransform>().rect = rect;
        return child;
    }

    // Draws one frame; what the backend was asked.
    const std::vector<null::NullVideo::Draw>& Frame() {
        // Collect reads the world afresh each time, so a change made to a component between two
        // calls shows in the next frame without further notice. Both caches are told of the
        // frame's end only after the drawing that uses them.
        painter.Draw(frontend::SceneCollector::Collect(engine.GetWorld()), viewport);
        pictures.EndFrame();
        texts.EndFrame();
        // This is a reference to the backend's own list. Callers take it with plain auto, which
        // copies it, so one frame can still be examined after another has been drawn.
        return video.Frame();
    }
    // Gives an empty string when the draw's texture is not one the backend knows, so a failed
    // comparison shows up as a name mismatch, not a crash.
    std::string PictureOf(const null::NullVideo::Draw& draw) {
        const null::NullVideo::Texture* texture = video.TextureOf(draw.texture);
        return texture ? texture->picture : "";
    }

    engine::Engine engine{engine::EngineOptions{}};
    null::NullVideo video;
    // The caches hold on to the video backend and the painter to all three, so these must stay
    // declared after video and in this order: members are built top to bottom and destroyed bottom
    // to top.
    frontend::PictureCache pictures{video};
    frontend::TextCache texts{video};
    frontend::Painter painter{video, pictures, texts};
    frontend::Viewport viewport = frontend::Viewport::Fit(720, 1280);
    GameObject* ui = nullptr;
};

TEST_F(PainterTest, AButtonDarkensAndSinksWhileHeldAndFadesWhenItCannotBePressed) {
    GameObject& object = Child("Button", {100, 100, 200, 100});
    auto& image = object.AddComponent<engine::Image>();
    image.sprite = Picture("UI/ButtonGreen");
    auto& button = object.AddComponent<engine::Button>();

    const auto normal = Frame();
    ASSERT_EQ(normal.size(), 1u);
    EXPECT_EQ(PictureOf(normal[0]), "UI/ButtonGreen");
    EXPECT_EQ(normal[0].target, (PixelRect{100, 100, 200, 100}));
    EXPECT_EQ(normal[0].color, (engine::Color{255, 255, 255, 255}));

    button.pressed = true;
    const auto held = Frame();
    ASSERT_EQ(held.size(), 1u);
    // The inset is taken from each side's own length: 3% of 200 is 6 and 3% of 100 is 3, so x is
    // 100 + 6, y is 100 + 3, the width 200 - 12 and the height 100 - 6.
    EXPECT_EQ(held[0].target, (PixelRect{106, 103, 188, 94})) << "3% in on every side";
    EXPECT_EQ(held[0].color, (engine::Color{180, 180, 180, 255}));

    // The button is still marked pressed here, on purpose: being disabled has to win over being
    // held, both for the rect and for the tint.
    button.interactable = false;
    const auto disabled = Frame();
    ASSERT_EQ(disabled.size(), 1u);
    EXPECT_EQ(disabled[0].target, (PixelRect{100, 100, 200, 100})) << "never sunk";
    EXPECT_EQ(disabled[0].color, (engine::Color{200, 200, 200, 128}));
}

TEST_F(PainterTest, AGaugesFillIsCutAtItsValueNotSqueezed) {
    GameObject& object = Child("Gauge", {0, 0, 400, 40});
    auto& slider = object.AddComponent<engine::Slider>();
    slider.background = Picture("UI/SliderBack");
    slider.fill = Picture("UI/SliderFill");
    slider.SetValue(0.25f);
    const auto frame = Frame();
    ASSERT_EQ(frame.size(), 2u);
    EXPECT_EQ(PictureOf(frame[0]), "UI/SliderBack");
    EXPECT_EQ(frame[0].target, (PixelRect{0, 0, 400, 40}));
    EXPECT_EQ(PictureOf(frame[1]), "UI/SliderFill");
    // 0.25 of the 400 pixel gauge is 100. The source below is cut to the same 100x40, so the
    // fill's pixels keep their scale as the value changes.
    EXPECT_EQ(frame[1].target, (PixelRect{0, 0, 100, 40}));
    ASSERT_TRUE(frame[1].source);
    EXPECT_EQ(*frame[1].source, (PixelRect{0, 0, 100, 40})) << "the left quarter of the picture";

    // Without pictures: plain colours, the fill as long as the value.
    slider.background.reset();
    slider.fill.reset();
    const auto plain = Frame();
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(plain[0].color, slider.backgroundColor);
    EXPECT_EQ(plain[1].target, (PixelRect{0, 0, 100, 40}));
    EXPECT_EQ(plain[1].color, slider.fillColor);
}

TEST_F(PainterTest, APictureNotReadyYetIsLeftOutUntilItIsAndABrokenOneIsItsColour) {
    auto& slow = Child("Slow", {0, 0, 100, 100}).AddComponent<engine::Image>();
    slow.sprite = Picture("UI/Slow");
    auto& broken = Child("Broken", {200, 0, 100, 100}).AddComponent<engine::Image>();
    broken.sprite = Picture("UI/Broken");
    broken.color = engine::Color{10, 20, 30, 255};
    video.SetPicturePending("UI/Slow", true);
    video.SetPictureBroken("UI/Broken");

    // Counts the requests made for one picture since the test began, not per frame, so the checks
    // compare with an earlier count or with the total.
    auto asked = [this](const std::string& picture) {
        const auto requests = video.PictureRequests();
        return std::count(requests.begin(), requests.end(), picture);
    };
    for (int frame = 0; frame < 2; ++frame) {
        const auto before = asked("UI/Slow");
        const auto drawn = Frame();
        // A pending picture leaves no draw at all, not even a plain rect in its colour; that
        // fallback is for a picture known to be broken.
        ASSERT_EQ(drawn.size(), 1u) << "only the broken picture's colour";
        EXPECT_EQ(drawn[0].texture, frontend::kNoTexture);
        EXPECT_EQ(drawn[0].color, broken.color);
        EXPECT_GT(asked("UI/Slow"), before) << "asked again every frame";
    }
    video.SetPicturePending("UI/Slow", false);
    const auto ready = Frame();
    ASSERT_EQ(ready.size(), 2u);
    EXPECT_EQ(PictureOf(ready[0]), "UI/Slow");
    // Three frames have been drawn by now, so a total of one means the failure is remembered and
    // not tried again.
    EXPECT_EQ(asked("UI/Broken"), 1) << "asked once";
}

TEST_F(PainterTest, APictureKeptInProportionIsFittedAndCentred) {
    auto& car = Child("Car", {0, 0, 400, 100}).AddComponent<engine::Image>();
    car.sprite = Picture("Car/Car0");
    car.preserveAspect = true;
    video.SetPictureSize("Car/Car0", 200, 100);
    const auto frame = Frame();
    ASSERT_EQ(frame.size(), 1u);
    // The scale is the smaller of 400/200 and 100/100, so the picture stays 200x100, and the 200
    // pixels left over are split evenly: x is (400 - 200) / 2 = 100.
    EXPECT_EQ(frame[0].target, (PixelRect{100, 0, 200, 100}));
}

TEST_F(PainterTest, ALabelIsRasterisedOncePerChangeAndAlignedInItsRect) {
    auto& text = Child("Label", {100, 100, 400, 100}).AddComponent<engine::Text>();
    text.SetText("金币");
    text.fontSize = 40;
    text.align = engine::TextAlign::Right;
    text.color = engine::Color{255, 255, 255, 128};
    auto frame = Frame();
    ASSERT_EQ(frame.size(), 1u);
    // Points at a texture owned by the backend. The changed text further down replaces that
    // texture, so this must not be read after the second SetText is drawn.
    const null::NullVideo::Texture* label = video.TextureOf(frame[0].texture);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "金币");
    EXPECT_EQ(label->style.wrapWidth, 400);
    // The label measures 80x40. Its right edge meets the box's at 100 + 400 = 500, giving x = 420,
    // and y is 100 + (100 - 40) / 2 = 130.
    EXPECT_EQ(frame[0].target, (PixelRect{420, 130, 80, 40})) << "right-aligned, centred up-down";
    EXPECT_EQ(frame[0].color, (engine::Color{255, 255, 255, 128})) << "only its transparency";
    Frame();
    EXPECT_EQ(texts.Rasterisations(), 1u);
    text.SetText("金币 100");
    frame = Frame();
    EXPECT_EQ(texts.Rasterisations(), 2u);
    EXPECT_EQ(video.LiveTextures(), 1u) << "the old label's texture was replaced";
}

// A label that would overflow its box is drawn smaller until it fits, on every backend (here
// the null one, which wraps anywhere): a seven-digit coin count never runs under the icon
// beside it. One that fits keeps its size, and the fitted size is found once, not each frame.
TEST_F(PainterTest, ALabelThatWouldOverflowItsBoxIsDrawnSmallerToFit) {
    struct Case {
        const char* text;
        engine::Rect box;
        int fontSize;
        bool smaller;
    };
    const Case cases[] = {
        {"1234567", {86, 0, 140, 84}, 48, true},  // the coin counter: seven digits
        {"123", {86, 0, 140, 84}, 40, false},     // three fit as they are
        {"挑战成功!成功获取奖励1000金币!", {50, 120, 300, 100}, 40, true},  // 3 lines, room for 2
        {"暂停", {0, 0, 100, 34}, 36, false},  // one line a little taller than its box: laid out so
    };
    for (const Case& c : cases) {
        GameObject& object = Child(c.text, c.box);
        auto& text = object.AddComponent<engine::Text>();
        text.SetText(c.text);
        text.fontSize = c.fontSize;
        const auto frame = Frame();
        ASSERT_EQ(frame.size(), 1u) << c.text;
        const null::NullVideo::Texture* label = video.TextureOf(frame[0].texture);
        ASSERT_NE(label, nullptr);
        // Checks both directions: a label marked smaller must have shrunk, and one that is not
        // must have kept at least its full size.
        EXPECT_EQ(label->style.pixelSize < c.fontSize, c.smaller) << c.text;
        const PixelRect target = frame[0].target;
        EXPECT_GE(target.x, static_cast<int>(c.box.x)) << c.text;
        EXPECT_LE(target.x + target.w, static_cast<int>(c.box.x + c.box.w)) << c.text;
        // Only shrunk labels are held to the box's height, because the last case is allowed to
        // stand slightly taller than its box at full size. The width limit above applies to every
        // case.
        if (c.smaller) {
            EXPECT_LE(target.h, static_cast<int>(c.box.h)) << c.text;
            const std::size_t made = texts.Rasterisations();
            Frame();
            EXPECT_EQ(texts.Rasterisations(), made) << "fitted once: " << c.text;
        }
        // The object has to be gone before the next case is drawn, or its label would be counted
        // in that case's single draw.
        engine::World::Destroy(&object);
        engine.GetWorld().FlushDestroyed();
    }
}

// Drawing a pixel that is drawn over again costs as much as drawing a visible one.
TEST_F(PainterTest, WhatAnOpaquePictureHidesIsNotDrawnAndACoveredScreenNotCleared) {
    auto& under = Child("Under", {100, 100, 200, 200}).AddComponent<engine::Image>();
    under.color = engine::Color{10, 20, 30, 255};
    // Reaches past the screen's right and bottom edges, to 800 and 1400. Only its part on the
    // screen, x 600 to 720 and y 1200 to 1280, lies under the card, so hiding must be judged after
    // clipping to the screen.
    auto& partly = Child("Partly", {600, 1200, 200, 200}).AddComponent<engine::Image>();
    partly.sprite = Picture("UI/Partly");
    auto& background = Child("Background", {0, 0, 720, 1200}).AddComponent<engine::Image>();
    background.sprite = Picture("UI/Background");
    auto& card = Child("Card", {0, 1200, 720, 80}).AddComponent<engine::Image>();
    card.sprite = Picture("UI/Card");
    auto& button = Child("Button", {100, 100, 200, 100}).AddComponent<engine::Image>();
    button.sprite = Picture("UI/ButtonGreen");
    video.SetPictureOpaque("UI/Background");
    video.SetPictureOpaque("UI/Card");

    auto drawn = Frame();
    ASSERT_EQ(drawn.size(), 3u) << "the rect and the picture under the two opaque ones are gone";
    EXPECT_EQ(PictureOf(drawn[0]), "UI/Background");
    EXPECT_EQ(PictureOf(drawn[1]), "UI/Card");
    EXPECT_EQ(PictureOf(drawn[2]), "UI/ButtonGreen");
    // The background fills rows 0 to 1200 and the card rows 1200 to 1280, each at full width;
    // neither covers the screen alone.
    EXPECT_TRUE(video.FrameCovered()) << "together they cover the screen";

    // Not entirely hidden: drawn. Seen through: everything under it is drawn, and cleared.
    card.color = engine::Color{255, 255, 255, 200};
    drawn = Frame();
    // The card's alpha of 200 brings back only the picture beneath it. The rect under the still
    // opaque background stays out, hence four draws and not five.
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(PictureOf(drawn[0]), "UI/Partly");
    EXPECT_FALSE(video.FrameCovered());
    background.color = engine::Color{255, 255, 255, 200};
    EXPECT_EQ(Frame().size(), 5u);
    EXPECT_FALSE(video.FrameCovered());
}

TEST_F(PainterTest, TheWorldIsDrawnThroughItsCamera) {
    GameObject& camera = *GameObject::Create("2DCamera");
    // The size is half the height seen: 32 units over 1280 pixels make 40 pixels a unit.
    camera.AddComponent<engine::Camera>().orthographicSize = 16;
    camera.localPosition = engine::Vec3{0, 2, 0};
    GameObject& runner = *GameObject::Create("Runner");
    auto& sprite = runner.AddComponent<engine::SpriteRenderer>();
    sprite.sprite = Picture("Runner/Idle0");
    sprite.width = 4;
    sprite.height = 6;
    runner.localPosition = engine::Vec3{1, -6, 0};
    const auto frame = Frame();
    ASSERT_EQ(frame.size(), 1u);
    // 40 pixels a unit; the camera at (0, 2) is the screen's centre (360, 640).
    EXPECT_EQ(frame[0].target, (PixelRect{320, 840, 160, 240}));
}

}  // namespace

TEST_F(PainterTest, AFrameIsToldChangedOnlyWhenItWouldDrawSomethingElse) {
    auto& image = Child("Picture", {0, 0, 720, 640}).AddComponent<engine::Image>();
    image.sprite = Picture("UI/BG");
    auto& text = Child("Label", {100, 100, 400, 100}).AddComponent<engine::Text>();
    text.SetText("金币");
    // Plays one frame the way a caller that skips unchanged frames would: Prepare decides, Paint
    // runs only on a difference, and the caches' EndFrame runs either way.
    const auto changed = [this] {
        const bool differs =
            painter.Prepare(frontend::SceneCollector::Collect(engine.GetWorld()), viewport);
        if (differs) painter.Paint();
        pictures.EndFrame();
        texts.EndFrame();
        return differs;
    };
    EXPECT_TRUE(changed()) << "nothing painted yet";
    EXPECT_FALSE(changed());
    // The new label's texture may be given the number the old one had, so equal texture numbers do
    // not prove that the frame is the same.
    text.SetText("金币 1");
    EXPECT_TRUE(changed()) << "a label made anew, wherever its texture's number";
    EXPECT_FALSE(changed());
    image.color = engine::Color{255, 255, 255, 200};
    EXPECT_TRUE(changed()) << "a tint";
    // The scene itself is untouched here; only the output size differs, so the comparison has to
    // take in where things land on the output.
    viewport = frontend::Viewport::Fit(720, 1300);
    EXPECT_TRUE(changed()) << "the screen moved";
    EXPECT_FALSE(changed());
}
