/*
 * Fills the car slots and turns a press on a slot's button into a selection, a purchase or an
 * offer of coins. InitData finds the widgets through the kSlots table before it fills them from
 * the car list, since filling writes to those widgets and attaches the button listeners. A press
 * runs BuyOrSelect, which checks ownership and coins afresh, so the caption is display only. When
 * coins fall short, SHOWMESSAGE carries two callbacks, and both lead back to this panel.
 */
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

constexpr const char* kBought = "已购买";

// Without a player no car counts as owned, so the slot shows its price.
bool Owned(int number) {
    const Character* player = CharacterManager::Instance()->CharacterPlayer.get();
    return player && player->IsHaveCar(number);
}

void ShowCarPanel() {
    UIManager::Instance()->ShowUIPanel(::UIPanelType::CAR);
}

}  // namespace

// Values follow the field order of Slot. The text fields share one type, so swapping two of them
// would still compile and put figures in the wrong place.
const CarPanel::Slot CarPanel::kSlots[2] = {
    {1, "BG/Empty-Car1", &CarPanel::empty_car1, &CarPanel::car1_speedLevel_Add,
     &CarPanel::car1_staminaLevel_Add, &CarPanel::car1_recoverLevel_Add,
     &CarPanel::car1_sprintLevel_Add, &CarPanel::car1_name, &CarPanel::car1_btn_buy,
     &CarPanel::car1_text_buy},
    {2, "BG/Empty-Car2", &CarPanel::empty_car2, &CarPanel::car2_speedLevel_Add,
     &CarPanel::car2_staminaLevel_Add, &CarPanel::car2_recoverLevel_Add,
     &CarPanel::car2_sprintLevel_Add, &CarPanel::car2_name, &CarPanel::car2_btn_buy,
     &CarPanel::car2_text_buy},
};

void CarPanel::InitData() {
    btn_close = Helper::FindChild<engine::Button>(PanelTran.Get(), kCloseButton);
    btn_close->AddListener([this] { UIManager::Instance()->CloseUIPanel(UIPanelType()); });
    for (const Slot& slot : kSlots) FindSlot(slot);
    InitCarData(CharacterManager::Instance()->CarDataList());
}

void CarPanel::FindSlot(const Slot& slot) {
    engine::GameObject* group = Helper::FindChild(PanelTran.Get(), slot.group);
    this->*slot.empty_car = group->SelfRef();
    this->*slot.name = Helper::FindChild<engine::Text>(group, "Text-CarName");
    this->*slot.speedLevel_Add =
        Helper::FindChild<engine::Text>(group, "Empty-Property/Text-SpeedName/Text-Add");
    this->*slot.staminaLevel_Add =
        Helper::FindChild<engine::Text>(group, "Empty-Property/Text-StaminaName/Text-Add");
    this->*slot.recoverLevel_Add =
        Helper::FindChild<engine::Text>(group, "Empty-Property/Text-RecoverName/Text-Add");
    this->*slot.sprintLevel_Add =
        Helper::FindChild<engine::Text>(group, "Empty-Property/Text-SprintName/Text-Add");
    this->*slot.text_buy = Helper::FindChild<engine::Text>(group, "Button-Buy/Text-Count");
    this->*slot.btn_buy = Helper::FindChild<engine::Button>(group, "Button-Buy");
}

void CarPanel::InitCarData(const std::vector<CarData>& carDatas) {
    for (const CarData& cd : carDatas) {
        // Slots are matched by car number, not by position in the list; a car without a slot, such
        // as car 0, is passed over.
        for (const Slot& slot : kSlots) {
            if (slot.number == cd.Number) FillSlot(slot, cd);
        }
    }
}

void CarPanel::FillSlot(const Slot& slot, const CarData& cd) {
    (this->*slot.name)->SetText(cd.Name);
    (this->*slot.speedLevel_Add)->SetText(Bonus(cd.SpeedLvel));
    (this->*slot.staminaLevel_Add)->SetText(Bonus(cd.StaminaLvel));
    (this->*slot.recoverLevel_Add)->SetText(Bonus(cd.RecoverLevel));
    (this->*slot.sprintLevel_Add)->SetText(Bonus(cd.SprintLevel));
    // A car owned from an earlier game reads as bought, as it would had it been bought just
    // now: a price on the car the player drives would ask them to pay for it again.
    engine::Ref<engine::Text> caption = this->*slot.text_buy;
    caption->SetText(Owned(cd.Number) ? kBought : Bonus(cd.Coin));
    // The listener keeps its own copy of the car for the rest of the run.
    auto car = std::make_shared<CarData>(cd);
    (this->*slot.btn_buy)->AddListener([this, car, caption] {
        if (caption) BuyOrSelect(*car, *caption);
    });
}

void CarPanel::BuyOrSelect(const CarData& cd, engine::Text& caption) {
    CharacterManager* characters = CharacterManager::Instance();
    Character* player = characters->CharacterPlayer.get();
    if (!player || !player->CharacterData) return;
    // Ownership is checked before the price, so an owned car is selected and never paid for again.
    if (player->IsHaveCar(cd.Number)) {
        player->SelectCurCar(cd.Number);
        return;
    }
    // Exactly enough is enough: at a price of 500, 499 coins bring up the offer and 500 go on to
    // BuyCar.
    if (player->CharacterData->Coin_Dynamic() < cd.Coin) {
        // The types are spelled out to match MessagePanel's subscription; a string literal would
        // not be deduced as std::string.
        EventManager::Instance()->CallEvent<std::string, MyAction<>, MyAction<>>(
            EventType::SHOWMESSAGE, "金币不足支付\n是否观看广告获取2000金币",
            MyAction<>::Bind<&CarPanel::ShowAdToAddCoin>(this),
            MyAction<>::Bind<&CarPanel::CancelMessageUI>(this));
        return;
    }
    // If BuyCar refuses, the caption keeps the price.
    if (characters->BuyCar(cd.Number)) caption.SetText(kBought);
}

// The coins arrive only when the advertisement has been watched; the garage comes back now.
void CarPanel::ShowAdToAddCoin() {
    // The same amount is written in the offer's text in BuyOrSelect, so the two must change
    // together.
    CharacterManager::Instance()->AddCoin(2000);
    ShowCarPanel();
}

void CarPanel::CancelMessageUI() {
    ShowCarPanel();
}
