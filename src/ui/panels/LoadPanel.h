#pragma once

#include "core/SpeedStep.h"
#include "engine/Slider.h"
#include "ui/UIPanelWithFields.h"

// The loading screen: a progress bar fed by LOADINGPROGRESS, back at 0 whenever the screen
// comes or goes.
class LoadPanel : public UIPanelWithFields {
public:
    LoadPanel() : UIPanelWithFields(::UIPanelType::LOADING, UIPaneLLayerType::BOTTOM) {}

    void Show() override;
    void Hide() override;
    void InitData() override;
    void ClearData() override;

    void ShowProgress(float progress);
    void HandleFireEffect(SpeedStep step);

private:
    engine::Ref<engine::Slider> m_slider;
};
