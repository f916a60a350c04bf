#pragma once

#include <vector>

#include "character/CarData.h"
#include "engine/Button.h"
#include "engine/Text.h"
#include "ui/UIPanel.h"

// The garage: two slots for the two cars that can be bought (car 0 is the starting car and
// has no slot). A slot's button selects its car when owned, buys it when the coins suffice,
// and otherwise offers coins for an advertisement.
class CarPanel : public UIPanelWithFields {
public:
    CarPanel() : UIPanelWithFields(::UIPanelType::CAR, UIPaneLLayerType::MIDDLE) {}

    void Show() override;
    void Hide() override;
    void InitData() override;
    void ClearData() override {}

    void InitCarData(const std::vector<CarData>& carDatas);
    void ShowAdToAddCoin();

private:
    void CancelMessageUI();
    void BuyOrSelect(const CarData& cd, engine::Text& caption);

    engine::Ref<engine::Button> btn_close;
    engine::Ref<engine::GameObject> empty_car1;
    engine::Ref<engine::Text> car1_speedLevel_Add;
    engine::Ref<engine::Text> car1_staminaLevel_Add;
    engine::Ref<engine::Text> car1_recoverLevel_Add;
    engine::Ref<engine::Text> car1_sprintLevel_Add;
    engine::Ref<engine::Text> car1_name;
    engine::Ref<engine::Button> car1_btn_buy;
    engine::Ref<engine::Text> car1_text_buy;
    engine::Ref<engine::GameObject> empty_car2;
    engine::Ref<engine::Text> car2_speedLevel_Add;
    engine::Ref<engine::Text> car2_staminaLevel_Add;
    engine::Ref<engine::Text> car2_recoverLevel_Add;
    engine::Ref<engine::Text> car2_sprintLevel_Add;
    engine::Ref<engine::Text> car2_name;
    engine::Ref<engine::Button> car2_btn_buy;
    engine::Ref<engine::Text> car2_text_buy;
};
