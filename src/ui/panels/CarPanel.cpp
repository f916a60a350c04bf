#include "ui/panels/CarPanel.h"

#include <memory>
#include <string>

#include "character/CharacterManager.h"
#include "core/EventManager.h"
#include "ui/Helper.h"
#include "ui/NumberFormat.h"
#include "ui/UIManager.h"

namespace {

std::string Bonus(int value) {
    return std::string("+").append(NumberFormat::Int(value));
}

void ShowCarPanel() {
    UIManager::Instance()->ShowUIPanel(::UIPanelType::CAR);
}

}  // namespace

void CarPanel::Show() {
    UIPanel::Show();
    CharacterManager::Instance()->HideCharacterPlayer();
}

void CarPanel::Hide() {
    UIPanel::Hide();
    CharacterManager::Instance()->ShowCharacterPlayer();
}

void CarPanel::InitData() {
    engine::GameObject* root = PanelTran.Get();
    btn_close = Helper::FindChild<engine::Button>(root, "BG/Button-Close");
    btn_close->AddListener([] { UIManager::Instance()->ShowUIPanel(::UIPanelType::MAIN); });

    engine::GameObject* slot1 = Helper::FindChild(root, "BG/Empty-Car1");
    empty_car1 = slot1->SelfRef();
    car1_name = Helper::FindChild<engine::Text>(slot1, "Text-CarName");
    car1_speedLevel_Add =
        Helper::FindChild<engine::Text>(slot1, "Empty-Property/Text-SpeedName/Text-Add");
    car1_staminaLevel_Add =
        Helper::FindChild<engine::Text>(slot1, "Empty-Property/Text-StaminaName/Text-Add");
    car1_recoverLevel_Add =
        Helper::FindChild<engine::Text>(slot1, "Empty-Property/Text-RecoverName/Text-Add");
    car1_sprintLevel_Add =
        Helper::FindChild<engine::Text>(slot1, "Empty-Property/Text-SprintName/Text-Add");
    car1_text_buy = Helper::FindChild<engine::Text>(slot1, "Button-Buy/Text-Count");
    car1_btn_buy = Helper::FindChild<engine::Button>(slot1, "Button-Buy");

    engine::GameObject* slot2 = Helper::FindChild(root, "BG/Empty-Car2");
    empty_car2 = slot2->SelfRef();
    car2_name = Helper::FindChild<engine::Text>(slot2, "Text-CarName");
    car2_speedLevel_Add =
        Helper::FindChild<engine::Text>(slot2, "Empty-Property/Text-SpeedName/Text-Add");
    car2_staminaLevel_Add =
        Helper::FindChild<engine::Text>(slot2, "Empty-Property/Text-StaminaName/Text-Add");
    car2_recoverLevel_Add =
        Helper::FindChild<engine::Text>(slot2, "Empty-Property/Text-RecoverName/Text-Add");
    car2_sprintLevel_Add =
        Helper::FindChild<engine::Text>(slot2, "Empty-Property/Text-SprintName/Text-Add");
    car2_text_buy = Helper::FindChild<engine::Text>(slot2, "Button-Buy/Text-Count");
    car2_btn_buy = Helper::FindChild<engine::Button>(slot2, "Button-Buy");

    InitCarData(CharacterManager::Instance()->CarDataList());
}

void CarPanel::InitCarData(const std::vector<CarData>& carDatas) {
    struct Slot {
        engine::Ref<engine::Text> name, speed, stamina, recover, sprint, caption;
        engine::Ref<engine::Button> buy;
    };
    for (const CarData& cd : carDatas) {
        Slot slot;
        if (cd.Number == 1) {
            slot = {car1_name,
                    car1_speedLevel_Add,
                    car1_staminaLevel_Add,
                    car1_recoverLevel_Add,
                    car1_sprintLevel_Add,
                    car1_text_buy,
                    car1_btn_buy};
        } else if (cd.Number == 2) {
            slot = {car2_name,
                    car2_speedLevel_Add,
                    car2_staminaLevel_Add,
                    car2_recoverLevel_Add,
                    car2_sprintLevel_Add,
                    car2_text_buy,
                    car2_btn_buy};
        } else {
            continue;
        }
        slot.name->SetText(cd.Name);
        slot.speed->SetText(Bonus(cd.SpeedLvel));
        slot.stamina->SetText(Bonus(cd.StaminaLvel));
        slot.recover->SetText(Bonus(cd.RecoverLevel));
        slot.sprint->SetText(Bonus(cd.SprintLevel));
        // The price shows even for a car owned from an earlier game; its button then selects.
        slot.caption->SetText(Bonus(cd.Coin));
        // The listener keeps its own copy of the car for the rest of the run.
        auto car = std::make_shared<CarData>(cd);
        engine::Ref<engine::Text> caption = slot.caption;
        slot.buy->AddListener([this, car, caption] {
            if (caption) BuyOrSelect(*car, *caption);
        });
    }
}

void CarPanel::BuyOrSelect(const CarData& cd, engine::Text& caption) {
    CharacterManager* characters = CharacterManager::Instance();
    Character* player = characters->CharacterPlayer.get();
    if (!player || !player->CharacterData) return;
    if (player->IsHaveCar(cd.Number)) {
        player->SelectCurCar(cd.Number);
        return;
    }
    if (player->CharacterData->Coin_Dynamic() < cd.Coin) {
        EventManager::Instance()->CallEvent<std::string, MyAction<>, MyAction<>>(
            EventType::SHOWMESSAGE, "金币不足支付\n是否观看广告获取2000金币",
            MyAction<>::Bind<&CarPanel::ShowAdToAddCoin>(this),
            MyAction<>::Bind<&CarPanel::CancelMessageUI>(this));
        return;
    }
    if (characters->BuyCar(cd.Number)) caption.SetText("已购买");
}

// The coins arrive only when the advertisement has been watched; the garage comes back now.
void CarPanel::ShowAdToAddCoin() {
    CharacterManager::Instance()->AddCoin(2000);
    ShowCarPanel();
}

void CarPanel::CancelMessageUI() {
    ShowCarPanel();
}
