// The panel table checked row by row against the classes and the UI template: a row copied from
// another and not fully changed, or a panel object renamed in the template, fails here rather
// than when the game first shows that panel.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/Engine.h"
#include "engine/ObjectFactory.h"
#include "engine/Resources.h"
#include "game/Game.h"
#include "ui/PathConst.h"
#include "ui/UIPanelType.h"
#include "ui/panels/CarPanel.h"
#include "ui/panels/LoadPanel.h"
#include "ui/panels/MainPanel.h"
#include "ui/panels/MessagePanel.h"
#include "ui/panels/PausePanel.h"
#include "ui/panels/RunPanel.h"
#include "ui/panels/StartPanel.h"
#include "ui/panels/UpgradePanel.h"

namespace {

template <class Panel>
std::unique_ptr<UIPanel> Make() {
    return std::make_unique<Panel>();
}

struct Row {
    UIPanelType type;
    int value;
    const char* className;
    const char* path;
    std::unique_ptr<UIPanel> (*make)();
};

const Row kRows[] = {
#define TAPDASH_TEST_PANEL_ROW(type, value, Class, constant, path) \
    {UIPanelType::type, value, #Class, PathConst::constant, &Make<Class>},
    TAPDASH_UI_PANELS(TAPDASH_TEST_PANEL_ROW)
#undef TAPDASH_TEST_PANEL_ROW
};

TEST(PanelRegistryTest, EachRowMakesAPanelOfItsOwnTypeWhoseObjectIsInTheTemplate) {
    engine::Engine engine{{.assetRoots = {TAPDASH_ASSET_DIR}}};
    const Game game;  // the panels take the managers they work with when they are made
    const auto prefab =
        engine::Resources::Load<engine::ObjectTemplate>(PathConst::PATH_UICANVAS_PREFAB);
    ASSERT_TRUE(prefab);
    const engine::Ref<engine::GameObject> root = engine::Instantiate(*prefab);
    std::set<int> values;
    std::set<std::string> paths;
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.className);
        EXPECT_TRUE(values.insert(row.value).second) << "another row has the value " << row.value;
        EXPECT_TRUE(paths.insert(row.path).second) << "another row has the object " << row.path;
        EXPECT_EQ(row.make()->UIPanelType(), row.type) << "the class is another row's panel";
        EXPECT_NE(root->FindChild(row.path), nullptr) << "no object at " << row.path;
    }
}

}  // namespace
