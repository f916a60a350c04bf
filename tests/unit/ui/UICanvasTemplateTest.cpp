/*
 * Instantiates the UI root prefab afresh for each test and compares the resulting object tree with
 * what the game expects: widget paths and component kinds, which panels start active, slider
 * ranges and the layout around the runner. Tests reach objects through slash-separated paths
 * relative to the root, so the root's own name is left out. The engine is neither booted nor
 * stepped here, so every check sees the tree just as instantiation left it. Widget and panel paths
 * are checked for existence in two tests; the range and geometry tests build on that and
 * dereference what they look up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/ObjectFactory.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/SimpleAnimation.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "ui/PathConst.h"

namespace {

// The UI root as the game builds it, checked against what the panels look up and against the
// screen the runner shares with it.
class UICanvasTemplateTest : public ::testing::Test {
protected:
    // Members are initialised before this body runs, so the engine and its asset root are ready
    // for the load. A failed load leaves m_root empty, which each test reports through its opening
    // ASSERT_TRUE(m_root).
    UICanvasTemplateTest() {
        auto prefab =
            engine::Resources::Load<engine::ObjectTemplate>(PathConst::PATH_UICANVAS_PREFAB);
        if (prefab) m_root = engine::Instantiate(*prefab);
    }
    // Yields null when there is no root, so a caller can report a missing object together with its
    // path.
    engine::GameObject* At(const std::string& path) {
        return m_root ? m_root->FindChild(path) : nullptr;
    }
    // The path must name an existing object that carries a RectTransform, because neither pointer
    // is tested on the way.
    engine::Rect CanvasRect(const std::string& path) {
        return At(path)->GetComponent<engine::RectTransform>()->CanvasRect();
    }

    // Declared ahead of m_root: members are destroyed in reverse order, so the reference to the
    // tree is released while the engine still exists.
    engine::Engine m_engine{{.assetRoots = {TAPDASH_ASSET_DIR}}};
    engine::Ref<engine::GameObject> m_root;
};

// The component a widget path has to carry. A new enumerator also needs its case in HasKind, or
// every row using it fails.
enum class Kind { Button, Text, Slider, Image };

bool HasKind(const engine::GameObject& object, Kind kind) {
    // Without a default label, compilers can warn when an enumerator has no case; the return after
    // the switch covers values outside the enumerators.
    switch (kind) {
        case Kind::Button: return object.GetComponent<engine::Button>() != nullptr;
        case Kind::Text: return object.GetComponent<engine::Text>() != nullptr;
        case Kind::Slider: return object.GetComponent<engine::Slider>() != nullptr;
        case Kind::Image: return object.GetComponent<engine::Image>() != nullptr;
    }
    return false;
}

// Collects all expectations in one table and checks them in a single pass. The irregular paths are
// written out, the repeated groups are appended by the loops: 21 + 8 + 6 + 20 + 14 = 69 rows.
TEST_F(UICanvasTemplateTest, EveryWidgetAPanelLooksUpIsThereWithItsKind) {
    ASSERT_TRUE(m_root);
    EXPECT_EQ(m_root->Name(), "UICanvas");
    EXPECT_TRUE(m_root->GetComponent<engine::Canvas>());
    std::vector<std::pair<std::string, Kind>> widgets = {
        {"Panel-Start/BG/Button-StartGame", Kind::Button},
        {"Panel-Start/BG/Button-ExitGame", Kind::Button},
        {"Panel-Loading/BG/Slider-Progress", Kind::Slider},
        {"Panel-Message/BG/Text-Message", Kind::Text},
        {"Panel-Message/BG/Button-Confirm", Kind::Button},
        {"Panel-Message/BG/Button-Cancel", Kind::Button},
        {"Panel-Main/Panel-Pause/BG/Button-Confirm", Kind::Button},
        {"Panel-Main/Panel-Pause/BG/Button-Cancel", Kind::Button},
        {"Panel-Main/Panel-Pause/BG/Button-Music", Kind::Button},
        {"Panel-Main/Panel-Pause/BG/Button-Music/Image-Icon", Kind::Image},
        {"Panel-Main/Panel-Pause/BG/Button-Sound", Kind::Button},
        {"Panel-Main/Panel-Pause/BG/Button-Sound/Image-Icon", Kind::Image},
        {"Panel-Main/Panel-Upgrade/BG/Button-Close", Kind::Button},
        {"Panel-Main/Panel-Upgrade/BG/Empty-RemainCoin/Text-RemainCoin", Kind::Text},
        {"Panel-Main/Panel-Car/BG/Button-Close", Kind::Button},
        {"Panel-Main/BG/Button-RemainCoin/Text-RemainCoin", Kind::Text},
        {"Panel-Main/BG/Empty-Character/Image-Car", Kind::Image},
        {"Panel-Run/BG/Button-Abandon", Kind::Button},
        {"Panel-Run/BG/Text-Challenge/Text-Distance", Kind::Text},
        {"Panel-Run/BG/Image-Timer/Text-Timer", Kind::Text},
        {"Panel-Run/BG/Button-ClickToSpeedUp", Kind::Button},
    };
    for (const char* name :
         {"Button-Pause", "Button-Setting", "Button-Upgrade", "Button-Auto", "Button-Car",
          "Button-Run", "Empty-Character/Button-ClickAddSpeed", "Button-RemainCoin"}) {
        widgets.emplace_back(std::string("Panel-Main/BG/") + name, Kind::Button);
    }
    // The main and run screens must offer the same gauges and fire effect under the same relative
    // paths, which gives three rows for each screen.
    for (const char* panel : {"Panel-Main/BG/", "Panel-Run/BG/"}) {
        widgets.emplace_back(std::string(panel) + "Empty-Slider/Slider-Sprint", Kind::Slider);
        widgets.emplace_back(std::string(panel) + "Empty-Slider/Slider-Stamina", Kind::Slider);
        widgets.emplace_back(std::string(panel) + "Image-FireEffect", Kind::Image);
    }
    // Five rows for each of four upgrade groups. The price text is a child of its button, as in
    // "Panel-Main/Panel-Upgrade/BG/Empty-Speed/Button-ConsumeCoin/Text-ConsumeCoin".
    for (const char* group :
         {"Empty-Speed", "Empty-Stamina", "Empty-StaminaRecover", "Empty-Sprint"}) {
        const std::string base = std::string("Panel-Main/Panel-Upgrade/BG/") + group + "/";
        widgets.emplace_back(base + "Button-ConsumeCoin", Kind::Button);
        widgets.emplace_back(base + "Button-ConsumeCoin/Text-ConsumeCoin", Kind::Text);
        widgets.emplace_back(base + "Image-Box/Text-Level", Kind::Text);
        widgets.emplace_back(base + "Image-Box2/Text-Base", Kind::Text);
        widgets.emplace_back(base + "Image-Box2/Text-Upgrade", Kind::Text);
    }
    // Seven rows for each car slot: its name, four property bonuses, the buy button and the count
    // on that button.
    for (const char* slot : {"Empty-Car1", "Empty-Car2"}) {
        const std::string base = std::string("Panel-Main/Panel-Car/BG/") + slot + "/";
        widgets.emplace_back(base + "Text-CarName", Kind::Text);
        for (const char* name :
             {"Text-SpeedName", "Text-StaminaName", "Text-RecoverName", "Text-SprintName"}) {
            widgets.emplace_back(base + "Empty-Property/" + name + "/Text-Add", Kind::Text);
        }
        widgets.emplace_back(base + "Button-Buy", Kind::Button);
        widgets.emplace_back(base + "Button-Buy/Text-Count", Kind::Text);
    }
    for (const auto& [path, kind] : widgets) {
        engine::GameObject* object = At(path);
        // A missing object has to end the test, since the next line dereferences it. A wrong kind
        // is only recorded, so the remaining rows are still checked.
        ASSERT_TRUE(object) << path;
        EXPECT_TRUE(HasKind(*object, kind)) << path;
    }
}

TEST_F(UICanvasTemplateTest, OnlyTheStartScreenIsActiveAtFirst) {
    ASSERT_TRUE(m_root);
    for (const char* path :
         {PathConst::PATH_START_PANEL, PathConst::PATH_LOADING_PANEL, PathConst::PATH_MAIN_PANEL,
          PathConst::PATH_RUN_PANEL, PathConst::PATH_UPGRADE_PANEL, PathConst::PATH_PAUSE_PANEL,
          PathConst::PATH_MESSAGE_PANEL, PathConst::PATH_CAR_PANEL}) {
        ASSERT_TRUE(At(path)) << path;
        // The right side is true for the start panel alone, so the other seven must be inactive.
        // Turning path into a std::string makes == compare characters instead of pointer
        // addresses.
        EXPECT_EQ(At(path)->ActiveSelf(), std::string(path) == PathConst::PATH_START_PANEL) << path;
    }
}

// The game writes fractions into the gauges and the raw progress count into the loading bar.
TEST_F(UICanvasTemplateTest, TheSliderRangesFitWhatTheGameWrites) {
    ASSERT_TRUE(m_root);
    struct Range {
        const char* path;
        float max;
    };
    for (const Range& range : {Range{"Panel-Loading/BG/Slider-Progress", 100},
                               Range{"Panel-Main/BG/Empty-Slider/Slider-Stamina", 1},
                               Range{"Panel-Main/BG/Empty-Slider/Slider-Sprint", 1},
                               Range{"Panel-Run/BG/Empty-Slider/Slider-Stamina", 1},
                               Range{"Panel-Run/BG/Empty-Slider/Slider-Sprint", 1}}) {
        // The maximum decides how a written value reads: a gauge fraction of 0.5 is half of a
        // range up to 1, but only half a percent of one up to 100.
        const engine::Slider& slider = *At(range.path)->GetComponent<engine::Slider>();
        EXPECT_EQ(slider.minValue, 0.0f) << range.path;
        EXPECT_EQ(slider.maxValue, range.max) << range.path;
    }
}

// The runner (drawn over the canvas, 180x270 around (360, 960)) stands on the car's deck,
// 70 of the picture's 200 from its top; the fire plays frames around it.
TEST_F(UICanvasTemplateTest, TheCarIsUnderTheRunnersFeet) {
    ASSERT_TRUE(m_root);
    const engine::Rect car = CanvasRect("Panel-Main/BG/Empty-Character/Image-Car");
    // The runner's feet are at 960 + 270 / 2 = 1095. For a car drawn 200 high the deck is 70 below
    // its top, so the top must lie near 1025, give or take 8.
    EXPECT_NEAR(car.y + car.h * 70 / 200, 1095, 8);
    // With a width of 400 and its centre at 360, the car starts at 160 and its deck spans 200 to
    // 450. Shifted by the full 40 either way, the deck spans 160 to 410 or 240 to 490, so x = 360
    // stays on it.
    EXPECT_NEAR(car.x + car.w / 2, 360, 40) << "the deck runs from 40 to 290 of the car's 400";
    const engine::Rect tap = CanvasRect("Panel-Main/BG/Empty-Character/Button-ClickAddSpeed");
    EXPECT_TRUE(tap.Contains(360, 960)) << "a tap on the runner speeds up";
    const auto& fire =
        *At("Panel-Main/BG/Image-FireEffect")->GetComponent<engine::SimpleAnimation>();
    EXPECT_EQ(fire.sequence.frames.size(), 3u);
    EXPECT_TRUE(fire.sequence.loop);
}

// The runner covers (270..450, 825..1095) whenever a play screen is shown: no other button of
// those screens may hide behind it.
TEST_F(UICanvasTemplateTest, NoButtonHidesBehindTheRunner) {
    ASSERT_TRUE(m_root);
    // The same runner as a corner and a size: 360 - 180 / 2 = 270 and 960 - 270 / 2 = 825.
    const engine::Rect runner{270, 825, 180, 270};
    // Strict comparisons let rectangles touch without overlapping: a button whose right edge is
    // exactly 270 passes.
    auto overlaps = [](const engine::Rect& a, const engine::Rect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    // The main screen's Button-ClickAddSpeed is absent on purpose, since the test above requires
    // it to lie under the runner.
    for (const char* path : {"Panel-Main/BG/Button-Pause", "Panel-Main/BG/Button-Upgrade",
                             "Panel-Main/BG/Button-Car", "Panel-Main/BG/Button-Run",
                             "Panel-Main/BG/Button-RemainCoin", "Panel-Run/BG/Button-Abandon"}) {
        EXPECT_FALSE(overlaps(CanvasRect(path), runner)) << path;
    }
}

}  // namespace
