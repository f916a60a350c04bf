#pragma once

#include "ui/UIPanelWithFields.h"

// The title screen: start runs the whole start sequence (loading scene, asynchronous load of
// the play scene, main screen), exit leaves through the game manager.
class StartPanel : public UIPanelWithFields {
public:
    StartPanel() : UIPanelWithFields(::UIPanelType::START, UIPaneLLayerType::BOTTOM) {}

    void Show() override;
    void InitData() override;
    void ClearData() override {}

    void StartGame();
    void ExitGame();
};
