#pragma once

#include <cstddef>
#include <memory>

#include "character/CharacterData.h"
#include "engine/Button.h"
#include "engine/Text.h"
#include "ui/UIPanelWithFields.h"

class EventManager;
class CharacterManager;

// Spends coins on the four attribute levels. Its labels follow the level and coin events
// only, so they show the data whoever changes it (upgrades here, cars, rewards).
class UpgradePanel : public UIPanelWithFields {
public:
    UpgradePanel();

    void InitData() override;
    void ClearData() override {}

private:
    static constexpr const char* kCloseButton = "BG/Button-Close";

    // One attribute's row of the panel (kRows, in the panel's order: speed, stamina, recovery,
    // sprint): where its widgets are, which of the panel's fields hold them, what a level costs,
    // which level it is, and how its labels read.
    struct AttributeRow;
    static const AttributeRow kRows[];

    // The refresh handlers share this: the panel and the player's data as it was when the
    // panel was set up.
    struct RefreshState {
        UpgradePanel* panel = nullptr;
        ::CharacterData* characterData = nullptr;
        // A level of row `Row` changed: its level and its value.
        template <std::size_t Row>
        void Level(int level);
        void RemainCoin(int coin);
    };

    void UpgradeSpeedLevel();
    void UpgradeStaminaLvel();
    void UpgradeRecoverLevel();
    void UpgradeSprintLevel();
    void HandleCoinNotEnough();
    void ShowAdToAddCoin();
    void CancelMessageUI();

    ::CharacterData& PlayerData() const;
    // Buys one level of a row's attribute for its price, or offers coins when they fall short.
    void BuyLevel(const AttributeRow& row);

    engine::Ref<engine::Button> btn_close;
    engine::Ref<engine::Text> text_remainCoin;
    engine::Ref<engine::Button> btn_Speed;
    engine::Ref<engine::Text> text_SpeedLevel;
    engine::Ref<engine::Text> text_Speed;
    engine::Ref<engine::Text> text_SpeedAdd;
    engine::Ref<engine::Button> btn_Stamina;
    engine::Ref<engine::Text> text_StaminaLevel;
    engine::Ref<engine::Text> text_Stamina;
    engine::Ref<engine::Text> text_StaminaAdd;
    engine::Ref<engine::Button> btn_Recover;
    engine::Ref<engine::Text> text_StaminaRecoverLevel;
    engine::Ref<engine::Text> text_Recover;
    engine::Ref<engine::Text> text_RecoverAdd;
    engine::Ref<engine::Button> btn_Sprint;
    engine::Ref<engine::Text> text_SprintLevel;
    engine::Ref<engine::Text> text_Sprint;
    engine::Ref<engine::Text> text_SprintAdd;
    EventManager* eventManager = nullptr;
    CharacterManager* characterMgr = nullptr;

    std::unique_ptr<RefreshState> m_refreshState;
};
