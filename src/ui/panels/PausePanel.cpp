#include "ui/panels/PausePanel.h"

#include "core/GameManager.h"
#include "engine/Button.h"
#include "ui/Helper.h"
#include "ui/UIManager.h"

void PausePanel::InitData() {
    Helper::FindChild<engine::Button>(PanelTran.Get(), "BG/Button-Confirm")->AddListener([] {
        GameManager::Instance()->ExitGame();
    });
    Helper::FindChild<engine::Button>(PanelTran.Get(), kCancelButton)->AddListener([] {
        UIManager::Instance()->ShowUIPanel(::UIPanelType::MAIN);
    });
}
