#pragma once

#include "character/CharacterData.h"
#include "core/SpeedStep.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "ui/UIPanelWithFields.h"
#include "ui/panels/RunnerDisplay.h"

// The challenge screen. Showing it starts the run; it counts the time and distance left
// down, shows the gauges and the fire effect, and offers a give-up button.
class RunPanel : public UIPanelWithFields {
public:
    // Primary taps for speed; Back has nothing to close here.
    RunPanel()
        : UIPanelWithFields(::UIPanelType::RUN, UIPaneLLayerType::BOTTOM, {},
                            {.primary = kSpeedButton}) {}

    void Show() override;
    void Hide() override;
    void InitData() override;
    void ClearData() override {}

    void GetComponents();
    void AddEvents();
    void CharacterSpeedUp();
    void Abandon();
    void HandleFireEffect(SpeedStep status);
    void HideFireEffect();

private:
    static constexpr const char* kSpeedButton = "BG/Button-ClickToSpeedUp";

    void ChangedTimeCount(float seconds);
    void ChangedDistance(float distance);

    ::CharacterData* m_characterData = nullptr;
    engine::Ref<engine::Image> img_fireEffect;
    // The current car under the runner, set each time the screen opens.
    engine::Ref<engine::Image> img_car;
    engine::Ref<engine::Slider> slider_stamina;
    engine::Ref<engine::Slider> slider_sprint;
    engine::Ref<engine::Button> btn_abandon;
    engine::Ref<engine::Text> text_distance;
    engine::Ref<engine::Text> text_timer;
    engine::Ref<engine::Button> btn_clickToSpeedUp;
    RunnerDisplay m_runnerDisplay{SceneType::RUN, m_characterData, slider_stamina,
                                  slider_sprint,  img_car,         img_fireEffect};
};
