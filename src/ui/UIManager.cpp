/*
 * Builds the UI from a table of panels and hands it to UISystem, which then does the work behind
 * the remaining methods. Init needs the tagged camera first, then creates the canvas from its
 * template, ties the two together and passes on the paths and panels. A missing camera or canvas
 * component stops it with a GameError.
 */
#include "ui/UIManager.h"

#include <memory>

#include "core/GameError.h"
#include "engine/Canvas.h"
#include "engine/ObjectFactory.h"
#include "engine/World.h"
#include "services/ResourceSystem.h"
#include "ui/PathConst.h"
#include "ui/UISystem.h"
#include "ui/panels/CarPanel.h"
#include "ui/panels/LoadPanel.h"
#include "ui/panels/MainPanel.h"
#include "ui/panels/MessagePanel.h"
#include "ui/panels/PausePanel.h"
#include "ui/panels/RunPanel.h"
#include "ui/panels/StartPanel.h"
#include "ui/panels/UpgradePanel.h"

namespace {

// Gives every panel class a function of the same signature, so its address fits the make field of
// a constexpr table.
template <class Panel>
std::unique_ptr<UIPanel> Make() {
    return std::make_unique<Panel>();
}

// One row per panel, made from TAPDASH_UI_PANELS: its type, its path below the UI root, and
// how it is made.
struct PanelRow {
    UIPanelType type;
    const char* path;
    std::unique_ptr<UIPanel> (*make)();
};
// A panel added to TAPDASH_UI_PANELS gets its row here by itself, but its header must be included
// above for Make to compile.
constexpr PanelRow kPanels[] = {
#define TAPDASH_UI_PANEL_ROW(type, value, Class, constant, path) \
    {UIPanelType::type, PathConst::constant, &Make<Class>},
    TAPDASH_UI_PANELS(TAPDASH_UI_PANEL_ROW)
#undef TAPDASH_UI_PANEL_ROW
};

}  // namespace

void UIManager::Init() {
    // The tagged object must already be in the current world when Init is called.
    engine::GameObject* cameraObject = engine::World::Current().FindWithTag("UICamera");
    if (!cameraObject) throw GameError("error!");
    UICamera = cameraObject->GetComponentRef<engine::Camera>();
    if (!UICamera) throw GameError("error!");
    cameraObject->SetKeepAlive(true);

    // Passing true keeps the template in ResourceSystem's cache, so a later Init gets it without
    // another load until the cache is reset.
    std::shared_ptr<engine::ObjectTemplate> prefab =
        ResourceSystem::LoadPrefab(PathConst::PATH_UICANVAS_PREFAB, true);
    engine::Ref<engine::GameObject> instance = engine::Instantiate(*prefab);
    engine::Ref<engine::Canvas> canvas = instance->GetComponentRef<engine::Canvas>();
    if (!canvas) throw GameError("error!");
    canvas->camera = UICamera;

    // Both maps in the panels' order; the panels are made once the paths are known.
    UISystem::PathMap pathDic;
    for (const PanelRow& row : kPanels) pathDic.emplace_back(row.type, row.path);
    UISystem::PanelMap panelDic;
    for (const PanelRow& row : kPanels) panelDic.emplace_back(row.type, row.make());

    // Both maps are moved from, so nothing may read them after this call.
    UISystem::Init(std::move(pathDic), std::move(panelDic), canvas);
}

void UIManager::Clear() {
    UISystem::Clear();
}

void UIManager::ShowUIPanel(UIPanelType type) {
    UISystem::ShowUIPanel(type);
}

void UIManager::CloseUIPanel(UIPanelType type) {
    UISystem::CloseUIPanel(type);
}

UIPanel* UIManager::GetTopUIPanel() {
    return UISystem::GetTopUIPanel();
}
