/*
 * Checks Helper::FindChild, in its plain and its typed form, against a small tree built by hand:
 * Panel-Main/BG/Button-Run. One test follows a valid path to the object and its Button; the other
 * passes failing lookups to ExpectFindChildError, which demands a GameError with one fixed text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "ui/Helper.h"

namespace {

class HelperTest : public ::testing::Test {
protected:
    HelperTest() {
        m_panel = engine::GameObject::Create("Panel-Main");
        auto bg = std::make_shared<engine::GameObject>("BG");
        auto button = std::make_shared<engine::GameObject>("Button-Run");
        button->AddComponent<engine::Button>();
        bg->AdoptChild(button);
        m_panel->AdoptChild(bg);
    }

    // The lookup comes as a function so that it runs inside the try block. ADD_FAILURE does not
    // throw, so a lookup that wrongly returns is reported and the next one still runs.
    static void ExpectFindChildError(const std::function<void()>& lookup) {
        try {
            lookup();
            ADD_FAILURE() << "the lookup should have failed";
        } catch (const GameError& error) {
            EXPECT_EQ(std::string(error.what()), "FindChild() error!");
        }
    }

    // Declared before m_panel, so the engine exists before the constructor builds objects and
    // outlives the reference to them.
    engine::Engine m_engine{{}};
    engine::Ref<engine::GameObject> m_panel;
};

TEST_F(HelperTest, FindsDescendantsAndTheirWidgets) {
    engine::GameObject* button = Helper::FindChild(m_panel.Get(), "BG/Button-Run");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->Name(), "Button-Run");
    engine::Ref<engine::Button> widget =
        Helper::FindChild<engine::Button>(m_panel.Get(), "BG/Button-Run");
    EXPECT_EQ(widget.Get(), button->GetComponent<engine::Button>());
}

TEST_F(HelperTest, EveryKindOfMissFailsWithTheSameError) {
    engine::GameObject* panel = m_panel.Get();
    ExpectFindChildError([] { Helper::FindChild(nullptr, "BG"); });
    ExpectFindChildError([panel] { Helper::FindChild(panel, ""); });
    ExpectFindChildError([panel] { Helper::FindChild(panel, "BG/Button-Nowhere"); });
    ExpectFindChildError([panel] { Helper::FindChild(panel, "BG//Button-Run"); });
    ExpectFindChildError([] { Helper::FindChild<engine::Button>(nullptr, "BG/Button-Run"); });
    ExpectFindChildError([panel] { Helper::FindChild<engine::Button>(panel, ""); });
    ExpectFindChildError(
        [panel] { Helper::FindChild<engine::Button>(panel, "BG/Button-Nowhere"); });
    // These objects exist but lack the component asked for.
    ExpectFindChildError([panel] { Helper::FindChild<engine::Text>(panel, "BG/Button-Run"); });
    ExpectFindChildError([panel] { Helper::FindChild<engine::Slider>(panel, "BG"); });
}

}  // namespace
