#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "character/CharacterConfigData.h"
#include "character/CoinChange.h"
#include "core/SpeedStep.h"

// The runner's changing state and the player's progress. Every setter stores the value
// (clamped where noted) and then raises its event with the stored value, on every set, also
// when the value did not change: listeners rely on being told again.
class CharacterData {
public:
    // Owned cars are saved in this many slots; there are as many cars, numbered from 0.
    static constexpr int kCarSlots = 3;
    static constexpr int kCarCount = 3;
    // The progress is this many integers: coins, four levels, run level, car, the slots.
    static constexpr int kSavedValues = 7 + kCarSlots;

    explicit CharacterData(std::shared_ptr<CharacterConfigData> config);

    // Reads the ten progress keys of the preference store (raising ten events), and starts
    // speed, step, stamina and gauge afresh.
    void Load();
    // Writes the ten keys.
    void Save();
    // The ten values Save writes, in its order (coins first).
    using SavedValues = std::array<int, kSavedValues>;
    SavedValues ValuesToSave() const;
    // How the ten values stand against the preference store: whether the coins, and whether
    // any of the other nine, differ from what it holds. A key the store lacks counts as
    // holding `absent`'s value (what a load without it gave).
    struct Unsaved {
        bool coins = false;
        bool others = false;
        bool Any() const { return coins || others; }
    };
    Unsaved UnsavedValues(const SavedValues& absent) const;

    int CurRunLevel() const { return m_curRunLevel; }
    void SetCurRunLevel(int value) { m_curRunLevel = value; }
    const CharacterConfigData& ConfigData() const { return *m_configData; }
    const std::shared_ptr<CharacterConfigData>& ConfigDataPtr() const { return m_configData; }
    const std::vector<int>& HaveCarList() const { return m_haveCarList; }
    void SetHaveCarList(std::vector<int> list) { m_haveCarList = std::move(list); }
    bool IsHaveCar(int number) const;
    // Records a bought car so that it is among the saved slots (slot k holds car k).
    void AddHaveCar(int number);

    int CurCarNumber() const { return m_curCarNumber; }
    void SetCurCarNumber(int value);  // SELECTCAR
    SpeedStep SpeedStep_Dynamic() const { return m_speedStep_dynamic; }
    void SetSpeedStep_Dynamic(SpeedStep value);  // DYNAMIC_SPEEDSTEP
    int SpeedLevel_Dynamic() const { return m_speedLevel_dynamic; }
    void SetSpeedLevel_Dynamic(int value);  // UPGRADE_SPEEDLEVEL
    float Speed_Dynamic() const { return m_speed_dynamic; }
    void SetSpeed_Dynamic(float value);  // at least 0; DYNAMIC_SPEED
    int Coin_Dynamic() const { return m_coin_dynamic; }
    void SetCoin_Dynamic(int value, CoinChange why = CoinChange::SET);  // at least 0; DYNAMIC_COIN
    // Why the coins last changed: during DYNAMIC_COIN, why they changed to what it carries.
    CoinChange LastCoinChange() const { return m_lastCoinChange; }
    int StaminaLevel_Dynamic() const { return m_staminaLevel_dynamic; }
    void SetStaminaLevel_Dynamic(int value);  // UPGRADE_STAMINALEVEL
    float Stamina_Dynamic() const { return m_stamina_dynamic; }
    void SetStamina_Dynamic(float value);  // 0..Stamina_Value; DYNAMIC_STAMINA
    int RecoverLevel_Dyanmic() const { return m_recoverLevel_dynaic; }
    void SetRecoverLevel_Dyanmic(int value);  // UPGRADE_RECOVERLEVEL
    int SprintLevel_Dynamic() const { return m_sprintLevel_dynamic; }
    void SetSprintLevel_Dynamic(int value);  // UPGRADE_SPRINTLEVEL
    float SprintProgress_Dynamic() const { return m_sprintProgress_dynamic; }
    // Held within the gauge's range; DYNAMIC_SPRINT_PROGRESS.
    void SetSprintProgress_Dynamic(float value);

    // Levels turned into amounts, in 32-bit float arithmetic (Sprint_Value in integers).
    float Speed_Value() const;
    float Stamina_Value() const;
    float Recover_Value() const;
    float Sprint_Value() const;

    // coins + amount, held at the largest int instead of overflowing (and at 0 below).
    static int AddSaturated(int coins, int amount);
    // level + bonus, held within the int range (levels read from the store are unchecked).
    static int AddLevel(int level, int bonus);
    // The level above, or nothing at the highest level the int holds: a level read from the
    // store can be that high, and raising it must be refused rather than overflow.
    static std::optional<int> NextLevel(int level);

private:
    int m_curRunLevel = 0;
    std::shared_ptr<CharacterConfigData> m_configData;
    std::vector<int> m_haveCarList;
    int m_curCarNumber = 0;
    SpeedStep m_speedStep_dynamic = SpeedStep::IDLE;
    int m_speedLevel_dynamic = 0;
    float m_speed_dynamic = 0;
    int m_coin_dynamic = 0;
    CoinChange m_lastCoinChange = CoinChange::SET;
    int m_staminaLevel_dynamic = 0;
    float m_stamina_dynamic = 0;
    int m_recoverLevel_dynaic = 0;
    int m_sprintLevel_dynamic = 0;
    float m_sprintProgress_dynamic = 0;
};
