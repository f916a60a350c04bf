#pragma once

#include "ui/UIPanelWithFields.h"

// Over the main screen: the game stands still while it is shown. Confirm leaves the game,
// cancel goes back to the main screen.
class PausePanel : public UIPanelWithFields {
public:
    PausePanel()
        : UIPanelWithFields(::UIPanelType::PAUSE, UIPaneLLayerType::MIDDLE,
                            {.hidesRunner = true, .pausesGame = true}, {.back = kCancelButton}) {}

    void InitData() override;
    void ClearData() override {}

private:
    static constexpr const char* kCancelButton = "BG/Button-Cancel";
};
