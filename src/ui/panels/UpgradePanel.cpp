#include "ui/panels/UpgradePanel.h"

#include <optional>
#include <string>

#include "character/CharacterManager.h"
#include "core/EventManager.h"
#include "core/GameError.h"
#include "engine/Log.h"
#include "ui/Helper.h"
#include "ui/NumberFormat.h"
#include "ui/UIManager.h"

namespace {

std::string LevelText(int level) {
    return "Lv." + NumberFormat::Int(level);
}

}  // namespace

// The managers are singletons, the very ones the game manager holds; asking them directly
// lets the panel be built before the game manager has filled in its fields.
UpgradePanel::UpgradePanel()
    : UIPanelWithFields(::UIPanelType::UPGRADE, UIPaneLLayerType::MIDDLE,
                        {.hidesRunner = true, .pausesGame = true}, {.back = kCloseButton}),
      eventManager(EventManager::Instance()),
      characterMgr(CharacterManager::Instance()) {}

::CharacterData& UpgradePanel::PlayerData() const {
    const auto& player = characterMgr->CharacterPlayer;
    if (!player || !player->CharacterData) throw GameError("error!");
    return *player->CharacterData;
}

void UpgradePanel::InitData() {
    m_refreshState = std::make_unique<RefreshState>();
    m_refreshState->panel = this;

    engine::GameObject* root = PanelTran.Get();
    engine::GameObject* speed = Helper::FindChild(root, "BG/Empty-Speed");
    engine::GameObject* stamina = Helper::FindChild(root, "BG/Empty-Stamina");
    engine::GameObject* recover = Helper::FindChild(root, "BG/Empty-StaminaRecover");
    engine::GameObject* sprint = Helper::FindChild(root, "BG/Empty-Sprint");

    const CharacterConfigData& prices = PlayerData().ConfigData();
    auto buyButton = [](engine::GameObject* group, int price) {
        engine::Ref<engine::Button> button =
            Helper::FindChild<engine::Button>(group, "Button-ConsumeCoin");
        Helper::FindChild<engine::Text>(&button->gameObject(), "Text-ConsumeCoin")
            ->SetText(NumberFormat::Int(price));
        return button;
    };
    btn_Speed = buyButton(speed, prices.Coin_Init_Upgrade_Speed());
    btn_Stamina = buyButton(stamina, prices.Coin_Init_Upgrade_Stamina());
    btn_Recover = buyButton(recover, prices.Coin_Init_Upgrade_Recover());
    btn_Sprint = buyButton(sprint, prices.Coin_Init_Upgrade_Sprint());

    text_SpeedLevel = Helper::FindChild<engine::Text>(speed, "Image-Box/Text-Level");
    text_StaminaLevel = Helper::FindChild<engine::Text>(stamina, "Image-Box/Text-Level");
    text_StaminaRecoverLevel = Helper::FindChild<engine::Text>(recover, "Image-Box/Text-Level");
    text_SprintLevel = Helper::FindChild<engine::Text>(sprint, "Image-Box/Text-Level");
    text_Speed = Helper::FindChild<engine::Text>(speed, "Image-Box2/Text-Base");
    text_Stamina = Helper::FindChild<engine::Text>(stamina, "Image-Box2/Text-Base");
    text_Recover = Helper::FindChild<engine::Text>(recover, "Image-Box2/Text-Base");
    text_Sprint = Helper::FindChild<engine::Text>(sprint, "Image-Box2/Text-Base");
    text_SpeedAdd = Helper::FindChild<engine::Text>(speed, "Image-Box2/Text-Upgrade");
    text_StaminaAdd = Helper::FindChild<engine::Text>(stamina, "Image-Box2/Text-Upgrade");
    text_RecoverAdd = Helper::FindChild<engine::Text>(recover, "Image-Box2/Text-Upgrade");
    text_SprintAdd = Helper::FindChild<engine::Text>(sprint, "Image-Box2/Text-Upgrade");

    m_refreshState->characterData = &PlayerData();
    const CharacterConfigData& config = m_refreshState->characterData->ConfigData();
    RefreshState* state = m_refreshState.get();
    Subscribe(eventManager->AddEvent(EventType::UPGRADE_SPEEDLEVEL,
                                     MyAction<int>::Bind<&RefreshState::SpeedLevel>(state)));
    text_SpeedAdd->SetText(
        std::string("+").append(NumberFormat::Float(config.Speed_Init_LevelAdd())).append("米/秒"));
    Subscribe(eventManager->AddEvent(EventType::UPGRADE_STAMINALEVEL,
                                     MyAction<int>::Bind<&RefreshState::StaminaLevel>(state)));
    text_StaminaAdd->SetText(
        std::string("+").append(NumberFormat::Float(config.Stamina_Init_LevelAdd())));
    Subscribe(eventManager->AddEvent(EventType::UPGRADE_RECOVERLEVEL,
                                     MyAction<int>::Bind<&RefreshState::RecoverLevel>(state)));
    text_RecoverAdd->SetText(
        std::string("+").append(NumberFormat::Float(config.Recover_Init_LevelAdd())).append("/秒"));
    Subscribe(eventManager->AddEvent(EventType::UPGRADE_SPRINTLEVEL,
                                     MyAction<int>::Bind<&RefreshState::SprintLevel>(state)));
    text_SprintAdd->SetText(
        std::string("+").append(NumberFormat::Int(config.Sprint_Init_LevelAdd())).append("%"));

    btn_close = Helper::FindChild<engine::Button>(root, kCloseButton);
    btn_close->AddListener([this] { UIManager::Instance()->CloseUIPanel(UIPanelType()); });
    text_remainCoin = Helper::FindChild<engine::Text>(root, "BG/Empty-RemainCoin/Text-RemainCoin");
    Subscribe(eventManager->AddEvent(EventType::DYNAMIC_COIN,
                                     MyAction<int>::Bind<&RefreshState::RemainCoin>(state)));

    btn_Speed->AddListener([this] { UpgradeSpeedLevel(); });
    btn_Stamina->AddListener([this] { UpgradeStaminaLvel(); });
    btn_Recover->AddListener([this] { UpgradeRecoverLevel(); });
    btn_Sprint->AddListener([this] { UpgradeSprintLevel(); });
}

void UpgradePanel::RefreshState::SpeedLevel(int level) {
    panel->text_SpeedLevel->SetText(LevelText(level));
    panel->text_Speed->SetText(NumberFormat::Float(characterData->Speed_Value()) + "米/秒");
}

void UpgradePanel::RefreshState::StaminaLevel(int level) {
    panel->text_StaminaLevel->SetText(LevelText(level));
    panel->text_Stamina->SetText(NumberFormat::Float(characterData->Stamina_Value()));
}

void UpgradePanel::RefreshState::RecoverLevel(int level) {
    panel->text_StaminaRecoverLevel->SetText(LevelText(level));
    panel->text_Recover->SetText(NumberFormat::Float(characterData->Recover_Value()) + "/秒");
}

void UpgradePanel::RefreshState::SprintLevel(int level) {
    panel->text_SprintLevel->SetText(LevelText(level));
    // Worked out in whole numbers, so it always reads as one ("11%").
    panel->text_Sprint->SetText(NumberFormat::Float(characterData->Sprint_Value()) + "%");
}

void UpgradePanel::RefreshState::RemainCoin(int coin) {
    panel->text_remainCoin->SetText(NumberFormat::Int(coin));
}

// One level for its fixed price; when the coins fall short, the offer of an advertisement.
void UpgradePanel::BuyLevel(int (CharacterConfigData::*price)() const,
                            int (::CharacterData::*level)() const,
                            void (::CharacterData::*setLevel)(int)) {
    ::CharacterData& data = PlayerData();
    // At the highest level there is nothing to buy: refused, and nothing is taken.
    const std::optional<int> next = ::CharacterData::NextLevel((data.*level)());
    if (!next) return;
    const int cost = (data.ConfigData().*price)();
    if (data.Coin_Dynamic() < cost) return HandleCoinNotEnough();
    data.SetCoin_Dynamic(data.Coin_Dynamic() - cost, CoinChange::PURCHASE);
    (data.*setLevel)(*next);
}

void UpgradePanel::UpgradeSpeedLevel() {
    BuyLevel(&CharacterConfigData::Coin_Init_Upgrade_Speed, &::CharacterData::SpeedLevel_Dynamic,
             &::CharacterData::SetSpeedLevel_Dynamic);
}

void UpgradePanel::UpgradeStaminaLvel() {
    BuyLevel(&CharacterConfigData::Coin_Init_Upgrade_Stamina,
             &::CharacterData::StaminaLevel_Dynamic, &::CharacterData::SetStaminaLevel_Dynamic);
}

void UpgradePanel::UpgradeRecoverLevel() {
    engine::Log::Write("UpgradeStaminaRecover");
    BuyLevel(&CharacterConfigData::Coin_Init_Upgrade_Recover,
             &::CharacterData::RecoverLevel_Dyanmic, &::CharacterData::SetRecoverLevel_Dyanmic);
}

void UpgradePanel::UpgradeSprintLevel() {
    BuyLevel(&CharacterConfigData::Coin_Init_Upgrade_Sprint, &::CharacterData::SprintLevel_Dynamic,
             &::CharacterData::SetSprintLevel_Dynamic);
}

void UpgradePanel::HandleCoinNotEnough() {
    eventManager->CallEvent<std::string, MyAction<>, MyAction<>>(
        EventType::SHOWMESSAGE, "金币不足支付\n是否观看广告获取1000金币",
        MyAction<>::Bind<&UpgradePanel::ShowAdToAddCoin>(this),
        MyAction<>::Bind<&UpgradePanel::CancelMessageUI>(this));
}

// The coins come only when the advertisement has been watched; the message stays up.
void UpgradePanel::ShowAdToAddCoin() {
    characterMgr->AddCoin(1000);
}

void UpgradePanel::CancelMessageUI() {
    UIManager::Instance()->ShowUIPanel(::UIPanelType::UPGRADE);
}
