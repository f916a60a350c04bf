#pragma once

#include "character/CharacterData.h"
#include "core/SpeedStep.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "ui/UIPanelWithFields.h"
#include "ui/panels/RunnerDisplay.h"

// The screen between challenges: the tap button, the coins, the stamina and sprint gauges,
// the current car, the fire effect, and the buttons to the upgrade, car and pause panels, the
// coin offer and the challenge offer. Everything it shows arrives on the bus.
class MainPanel : public UIPanelWithFields {
public:
    // Back pauses the game; Primary taps for speed.
    MainPanel()
        : UIPanelWithFields(::UIPanelType::MAIN, UIPaneLLayerType::BOTTOM, {},
                            {.back = kPauseButton, .primary = kSpeedButton}) {}

    void Show() override;
    void Hide() override;
    void InitData() override;
    void ClearData() override {}

    void GetUIComponents();
    void AddEvents();
    void ShowUItoAddCoin();
    void ShowChallegeUI();
    void ChangeCar(int number);
    void HandleFireEffect(SpeedStep status);
    void HideFireEffect();
    void ChangedStaminaProgress(float value);
    void ChangedSprintProgress(float value);
    void ChangedRemainCoin(int coin);

private:
    static constexpr const char* kPauseButton = "BG/Button-Pause";
    static constexpr const char* kSpeedButton = "BG/Empty-Character/Button-ClickAddSpeed";

    ::CharacterData* characterData = nullptr;
    engine::Ref<engine::Button> btn_setting;
    engine::Ref<engine::Button> btn_auto;
    engine::Ref<engine::Button> btn_car;
    engine::Ref<engine::Button> btn_pause;
    engine::Ref<engine::Button> btn_upgrade;
    engine::Ref<engine::Button> btn_run;
    engine::Ref<engine::Slider> slider_sprint;
    engine::Ref<engine::Slider> slider_stamina;
    engine::Ref<engine::Button> btn_clickAddSpeed;
    engine::Ref<engine::Text> text_remainCoin;
    engine::Ref<engine::Button> btn_remainCoin;
    engine::Ref<engine::Image> img_car;
    engine::Ref<engine::Image> img_fireEffect;
    RunnerDisplay m_runnerDisplay{SceneType::MAIN, characterData, slider_stamina,
                                  slider_sprint,   img_car,       img_fireEffect};
};
