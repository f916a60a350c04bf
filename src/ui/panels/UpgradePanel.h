#pragma once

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

    // The five refresh handlers share this: the panel and the player's data as it was when
    // the panel was set up.
    struct RefreshState {
        UpgradePanel* panel = nullptr;
        ::CharacterData* characterData = nullptr;
        void SpeedLevel(int level);
        void StaminaLevel(int level);
        void RecoverLevel(int level);
        void SprintLevel(int level);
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
    // Buys one level of an attribute for its price, or offers coins when they fall short.
    void BuyLevel(int (CharacterConfigData::*price)() const, int (::CharacterData::*level)() const,
                  void (::CharacterData::*setLevel)(int));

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
