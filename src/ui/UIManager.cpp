#include "ui/UIManager.h"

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

void UIManager::Init() {
    engine::GameObject* cameraObject = engine::World::Current().FindWithTag("UICamera");
    if (!cameraObject) throw GameError("error!");
    UICamera = cameraObject->GetComponentRef<engine::Camera>();
    if (!UICamera) throw GameError("error!");
    cameraObject->SetKeepAlive(true);

    std::shared_ptr<engine::ObjectTemplate> prefab =
        ResourceSystem::LoadPrefab(PathConst::PATH_UICANVAS_PREFAB, true);
    engine::Ref<engine::GameObject> instance = engine::Instantiate(*prefab);
    engine::Ref<engine::Canvas> canvas = instance->GetComponentRef<engine::Canvas>();
    if (!canvas) throw GameError("error!");
    canvas->camera = UICamera;

    UISystem::PathMap pathDic;
    pathDic.emplace_back(UIPanelType::START, PathConst::PATH_START_PANEL);
    pathDic.emplace_back(UIPanelType::LOADING, PathConst::PATH_LOADING_PANEL);
    pathDic.emplace_back(UIPanelType::MAIN, PathConst::PATH_MAIN_PANEL);
    pathDic.emplace_back(UIPanelType::RUN, PathConst::PATH_RUN_PANEL);
    pathDic.emplace_back(UIPanelType::UPGRADE, PathConst::PATH_UPGRADE_PANEL);
    pathDic.emplace_back(UIPanelType::PAUSE, PathConst::PATH_PAUSE_PANEL);
    pathDic.emplace_back(UIPanelType::MESSAGE, PathConst::PATH_MESSAGE_PANEL);
    pathDic.emplace_back(UIPanelType::CAR, PathConst::PATH_CAR_PANEL);

    UISystem::PanelMap panelDic;
    panelDic.emplace_back(UIPanelType::START, std::make_unique<StartPanel>());
    panelDic.emplace_back(UIPanelType::LOADING, std::make_unique<LoadPanel>());
    panelDic.emplace_back(UIPanelType::MAIN, std::make_unique<MainPanel>());
    panelDic.emplace_back(UIPanelType::RUN, std::make_unique<RunPanel>());
    panelDic.emplace_back(UIPanelType::UPGRADE, std::make_unique<UpgradePanel>());
    panelDic.emplace_back(UIPanelType::PAUSE, std::make_unique<PausePanel>());
    panelDic.emplace_back(UIPanelType::MESSAGE, std::make_unique<MessagePanel>());
    panelDic.emplace_back(UIPanelType::CAR, std::make_unique<CarPanel>());

    UISystem::Init(std::move(pathDic), std::move(panelDic), canvas);
}

void UIManager::Clear() {
    UISystem::Clear();
}

void UIManager::ShowUIPanel(UIPanelType type) {
    UISystem::ShowUIPanel(type);
}

UIPanel* UIManager::GetTopUIPanel() {
    return UISystem::GetTopUIPanel();
}
