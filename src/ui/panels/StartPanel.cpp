/*
 * Handles the title screen, whose start button chains two scene loads through callbacks. Scene 2
 * is loaded first; its callback shows the loading panel and requests scene 1 asynchronously, and
 * that load's callback shows the main panel.
 */
#include "ui/panels/StartPanel.h"

#include "character/CharacterManager.h"
#include "core/GameManager.h"
#include "engine/Button.h"
#include "services/SceneMgr.h"
#include "ui/Helper.h"
#include "ui/UIManager.h"

void StartPanel::Show() {
    UIPanel::Show();
    SceneMgr::Instance()->SceneType = SceneType::START;
    // The runner may not exist yet when the title appears, so it is hidden only if there is one.
    if (auto& player = CharacterManager::Instance()->CharacterPlayer) player->SetActive(false);
}

void StartPanel::InitData() {
    Helper::FindChild<engine::Button>(PanelTran.Get(), "BG/Button-StartGame")->AddListener([this] {
        StartGame();
    });
    Helper::FindChild<engine::Button>(PanelTran.Get(), "BG/Button-ExitGame")->AddListener([this] {
        ExitGame();
    });
}

void StartPanel::StartGame() {
    // The loading screen appears inside this click; the main screen only once the play scene
    // has been loaded and its count has reached 100.
    SceneMgr::Instance()->LoadScene(
        2, engine::LoadSceneMode::Single, MyAction<>::From([] {
            // The panel is shown before the asynchronous load is requested, so it is already up
            // when that load begins.
            UIManager::Instance()->ShowUIPanel(UIPanelType::LOADING);
            SceneMgr::Instance()->LoadSceneAsync(
                1, engine::LoadSceneMode::Single,
                MyAction<>::From([] { UIManager::Instance()->ShowUIPanel(UIPanelType::MAIN); }),
                false);
        }));
}

void StartPanel::ExitGame() {
    GameManager::Instance()->ExitGame();
}
