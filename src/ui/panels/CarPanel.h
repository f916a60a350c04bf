#pragma once

#include <vector>

#include "character/CarData.h"
#include "engine/Button.h"
#include "engine/Text.h"
#include "ui/UIPanelWithFields.h"

// The garage: two slots for the two cars that can be bought (car 0 is the starting car and
// has no slot). A slot's button selects its car when owned, buys it when the coins suffice,
// and otherwise offers coins for an advertisement.
class CarPanel : public UIPanelWithFields {
public:
    CarPanel()
        : UIPanelWithFields(::UIPanelType::CAR, UIPaneLLayerType::MIDDLE, {.hidesRunner = true},
                            {.back = kCloseButton}) {}

    void InitData() override;
    void ClearData() override {}

    void InitCarData(const std::vector<CarData>& carDatas);
    void ShowAdToAddCoin();

private:
    static constexpr const char* kCloseButton = "BG/Button-Close";

    // One slot: the car it shows, its group below the panel root, and the fields that hold
    // its widgets. Both slots are found, filled and wired by the same code.
    struct Slot {
        int number;
        const char* group;
        engine::Ref<engine::GameObject> CarPanel::*empty_car;
        engine::Ref<engine::Text> CarPanel::*speedLevel_Add;
        engine::Ref<engine::Text> CarPanel::*staminaLevel_Add;
        engine::Ref<engine::Text> CarPanel::*recoverLevel_Add;
        engine::Ref<engine::Text> CarPanel::*sprintLevel_Add;
        engine::Ref<engine::Text> CarPanel::*name;
        engine::Ref<engine::Button> CarPanel::*btn_buy;
        engine::Ref<engine::Text> CarPanel::*text_buy;
    };
    static const Slot kSlots[2];

    void FindSlot(const Slot& slot);
    void FillSlot(const Slot& slot, const CarData& cd);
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
