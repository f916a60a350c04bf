/*
 * Sells levels of four attributes, described by the table kRows so that setup, refresh and
 * purchase share one code path. A click goes through its Upgrade method to BuyLevel, which changes
 * the player's data and never touches a label. The labels are rewritten by RefreshState's handlers
 * when level and coin events arrive. If the coins fall short, the panel raises a message event
 * that carries its own callbacks.
 */
#include "ui/panels/UpgradePanel.h"

#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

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
    // Looked up afresh at each call, so a purchase works on the manager's present player, and a
    // missing one raises an error instead of a null access.
    const auto& player = characterMgr->CharacterPlayer;
    if (!player || !player->CharacterData) throw GameError("error!");
    return *player->CharacterData;
}

// The entries are pointers to members, which name a field or method without an object. One static
// table can therefore serve any panel and any data, applied as this->*row.button or
// (data.*row.level)().
struct UpgradePanel::AttributeRow {
    const char* group;
    engine::Ref<engine::Button> UpgradePanel::*button;
    engine::Ref<engine::Text> UpgradePanel::*levelText;
    engine::Ref<engine::Text> UpgradePanel::*valueText;
    engine::Ref<engine::Text> UpgradePanel::*gainText;
    EventKey<int> levelChanged;
    // Takes no level, so a level costs the same however high the attribute already is.
    int (CharacterConfigData::*price)() const;
    int (::CharacterData::*level)() const;
    void (::CharacterData::*setLevel)(int);
    // The attribute at the data's level, and what a level adds, as the labels read them.
    std::string (*value)(const ::CharacterData& data);
    // Depends on the configuration alone, which is why InitData writes this label once, while the
    // value label is rewritten at each level change.
    std::string (*gain)(const CharacterConfigData& config);
};

// The order matters: the Upgrade methods pick their row by index 0 to 3. A row inserted in the
// middle would make the later buttons buy the wrong attribute.
const UpgradePanel::AttributeRow UpgradePanel::kRows[] = {
    {"BG/Empty-Speed", &UpgradePanel::btn_Speed, &UpgradePanel::text_SpeedLevel,
     &UpgradePanel::text_Speed, &UpgradePanel::text_SpeedAdd, EventType::UPGRADE_SPEEDLEVEL,
     &CharacterConfigData::Coin_Init_Upgrade_Speed, &::CharacterData::SpeedLevel_Dynamic,
     &::CharacterData::SetSpeedLevel_Dynamic,
     [](const ::CharacterData& data) { return NumberFormat::Float(data.Speed_Value()) + "米/秒"; },
     [](const CharacterConfigData& config) {
         return "+" + NumberFormat::Float(config.Speed_Init_LevelAdd()) + "米/秒";
     }},
    {"BG/Empty-Stamina", &UpgradePanel::btn_Stamina, &UpgradePanel::text_StaminaLevel,
     &UpgradePanel::text_Stamina, &UpgradePanel::text_StaminaAdd, EventType::UPGRADE_STAMINALEVEL,
     &CharacterConfigData::Coin_Init_Upgrade_Stamina, &::CharacterData::StaminaLevel_Dynamic,
     &::CharacterData::SetStaminaLevel_Dynamic,
     [](const ::CharacterData& data) { return NumberFormat::Float(data.Stamina_Value()); },
     [](const CharacterConfigData& config) {
         return "+" + NumberFormat::Float(config.Stamina_Init_LevelAdd());
     }},
    {"BG/Empty-StaminaRecover", &UpgradePanel::btn_Recover, &UpgradePanel::text_StaminaRecoverLevel,
     &UpgradePanel::text_Recover, &UpgradePanel::text_RecoverAdd, EventType::UPGRADE_RECOVERLEVEL,
     &CharacterConfigData::Coin_Init_Upgrade_Recover, &::CharacterData::RecoverLevel_Dyanmic,
     &::CharacterData::SetRecoverLevel_Dyanmic,
     [](const ::CharacterData& data) { return NumberFormat::Float(data.Recover_Value()) + "/秒"; },
     [](const CharacterConfigData& config) {
         return "+" + NumberFormat::Float(config.Recover_Init_LevelAdd()) + "/秒";
     }},
    // Worked out in whole numbers, so it always reads as one ("11%").
    {"BG/Empty-Sprint", &UpgradePanel::btn_Sprint, &UpgradePanel::text_SprintLevel,
     &UpgradePanel::text_Sprint, &UpgradePanel::text_SprintAdd, EventType::UPGRADE_SPRINTLEVEL,
     &CharacterConfigData::Coin_Init_Upgrade_Sprint, &::CharacterData::SprintLevel_Dynamic,
     &::CharacterData::SetSprintLevel_Dynamic,
     [](const ::CharacterData& data) { return NumberFormat::Float(data.Sprint_Value()) + "%"; },
     [](const CharacterConfigData& config) {
         return "+" + NumberFormat::Int(config.Sprint_Init_LevelAdd()) + "%";
     }},
};

void UpgradePanel::InitData() {
    // Created before any subscription, because the handlers are bound to its raw address; it has
    // to exist as long as they can be called.
    m_refreshState = std::make_unique<RefreshState>();
    m_refreshState->panel = this;
    m_refreshState->characterData = &PlayerData();
    RefreshState* state = m_refreshState.get();
    engine::GameObject* root = PanelTran.Get();
    const CharacterConfigData& config = PlayerData().ConfigData();

    // The row number is a template parameter because Bind takes the handler as a template
    // argument, so Level<Row> must be known at compile time. An ordinary loop index could not be
    // used.
    const auto setUp = [&]<std::size_t Row>() {
        const AttributeRow& row = kRows[Row];
        engine::GameObject* group = Helper::FindChild(root, row.group);
        this->*row.button = Helper::FindChild<engine::Button>(group, "Button-ConsumeCoin");
        // The price and the gain are the only row labels written during setup; level and value
        // wait for their event.
        Helper::FindChild<engine::Text>(&(this->*row.button)->gameObject(), "Text-ConsumeCoin")
            ->SetText(NumberFormat::Int((config.*row.price)()));
        this->*row.levelText = Helper::FindChild<engine::Text>(group, "Image-Box/Text-Level");
        this->*row.valueText = Helper::FindChild<engine::Text>(group, "Image-Box2/Text-Base");
        this->*row.gainText = Helper::FindChild<engine::Text>(group, "Image-Box2/Text-Upgrade");
        (this->*row.gainText)->SetText(row.gain(config));
        Subscribe(eventManager->AddEvent(row.levelChanged,
                                         MyAction<int>::Bind<&RefreshState::Level<Row>>(state)));
    };
    // Expands to setUp for rows 0, 1, 2 and 3 in that order. The count comes from kRows itself, so
    // an added row is set up without a change here, though it still needs its own click listener
    // below.
    [&]<std::size_t... Row>(std::index_sequence<Row...>) {
        (setUp.template operator()<Row>(), ...);
    }
    (std::make_index_sequence<std::size(kRows)>{});

    btn_close = Helper::FindChild<engine::Button>(root, kCloseButton);
    btn_close->AddListener([this] { UIManager::Instance()->CloseUIPanel(UIPanelType()); });
    text_remainCoin = Helper::FindChild<engine::Text>(root, "BG/Empty-RemainCoin/Text-RemainCoin");
    Subscribe(eventManager->AddEvent(EventType::DYNAMIC_COIN,
                                     MyAction<int>::Bind<&RefreshState::RemainCoin>(state)));

    // Attached after the rows are set up, since that is what fills these button fields.
    btn_Speed->AddListener([this] { UpgradeSpeedLevel(); });
    btn_Stamina->AddListener([this] { UpgradeStaminaLvel(); });
    btn_Recover->AddListener([this] { UpgradeRecoverLevel(); });
    btn_Sprint->AddListener([this] { UpgradeSprintLevel(); });
}

// The level text comes from the event, but the value is computed from the data, so the data must
// already hold the new level when the event is raised.
template <std::size_t Row>
void UpgradePanel::RefreshState::Level(int level) {
    const AttributeRow& row = kRows[Row];
    (panel->*row.levelText)->SetText(LevelText(level));
    (panel->*row.valueText)->SetText(row.value(*characterData));
}

void UpgradePanel::RefreshState::RemainCoin(int coin) {
    panel->text_remainCoin->SetText(NumberFormat::Int(coin));
}

// One level for its fixed price; when the coins fall short, the offer of an advertisement.
void UpgradePanel::BuyLevel(const AttributeRow& row) {
    ::CharacterData& data = PlayerData();
    // At the highest level there is nothing to buy: refused, and nothing is taken.
    const std::optional<int> next = ::CharacterData::NextLevel((data.*row.level)());
    if (!next) return;
    const int cost = (data.ConfigData().*row.price)();
    // Having exactly the price is enough: with a price of 500, 500 coins buy the level and leave
    // 0, while 499 lead to the offer. Neither coins nor level have changed by then.
    if (data.Coin_Dynamic() < cost) return HandleCoinNotEnough();
    // The price is taken before the level is set, so listeners to the coin change still see the
    // old level.
    data.SetCoin_Dynamic(data.Coin_Dynamic() - cost, CoinChange::PURCHASE);
    (data.*row.setLevel)(*next);
}

void UpgradePanel::UpgradeSpeedLevel() {
    BuyLevel(kRows[0]);
}

void UpgradePanel::UpgradeStaminaLvel() {
    BuyLevel(kRows[1]);
}

void UpgradePanel::UpgradeRecoverLevel() {
    engine::Log::Write("UpgradeStaminaRecover");
    BuyLevel(kRows[2]);
}

void UpgradePanel::UpgradeSprintLevel() {
    BuyLevel(kRows[3]);
}

void UpgradePanel::HandleCoinNotEnough() {
    // The argument types are spelled out so that the literal travels as std::string and not as a
    // character pointer. The 1000 in the text and the amount in ShowAdToAddCoin are separate
    // literals and have to be changed together.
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
    // Cancelling names this same panel as the next one to show.
    UIManager::Instance()->ShowUIPanel(::UIPanelType::UPGRADE);
}
