#include "character/CharacterData.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <string>
#include <type_traits>

#include "character/RunConfigData.h"
#include "core/EventManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace {

// The ten keys of the saved progress. Builds already in players' hands read and write
// exactly these, so they never change.
constexpr const char* kCoinKey = "Coin_Dynamic";
constexpr const char* kSpeedLevelKey = "SpeedLevel_Dynamic";
constexpr const char* kStaminaLevelKey = "StaminaLevel_Dynamic";
constexpr const char* kRecoverLevelKey = "RecoverLevel_Dynamic";
constexpr const char* kSprintLevelKey = "SprintLevel_Dynamic";
constexpr const char* kRunLevelKey = "CurRunLevel";
constexpr const char* kCarNumberKey = "CurCarNumber";
constexpr const char* kCarSlotKeys[CharacterData::kCarSlots] = {"HavaCarNumber0", "HavaCarNumber1",
                                                                "HavaCarNumber2"};
// The keys in the order Save writes them, coins first. The store's lookups take strings; they
// are made once, not on every frame that compares.
const std::array<std::string, CharacterData::kSavedValues>& SavedKeys() {
    static const std::array<std::string, CharacterData::kSavedValues> keys = {
        kCoinKey,     kSpeedLevelKey, kStaminaLevelKey, kRecoverLevelKey, kSprintLevelKey,
        kRunLevelKey, kCarNumberKey,  kCarSlotKeys[0],  kCarSlotKeys[1],  kCarSlotKeys[2]};
    return keys;
}

EventManager& Bus() {
    return *EventManager::Instance();
}

// What every setter does once it has held the value where it must stay: store it, then tell
// the stored value, also when it did not change (listeners rely on being told again).
template <class T>
void StoreAndTell(T& field, std::type_identity_t<T> value,
                  EventKey<std::type_identity_t<T>> event) {
    field = value;
    Bus().CallEvent<T>(event, field);
}

}  // namespace

CharacterData::CharacterData(std::shared_ptr<CharacterConfigData> config)
    : m_configData(std::move(config)) {
    Load();
}

void CharacterData::Load() {
    engine::PreferenceStore& store = engine::Prefs();
    const CharacterConfigData& config = ConfigData();

    m_haveCarList.assign(kCarSlots, 0);
    for (int slot = 0; slot < kCarSlots; ++slot) {
        m_haveCarList[static_cast<std::size_t>(slot)] = store.GetInt(kCarSlotKeys[slot], 0);
    }

    // The car number picks a row of the car list and the run level a row of the challenge
    // tables; a damaged or hand-edited store must not send either past its table.
    int carNumber = store.GetInt(kCarNumberKey, m_curCarNumber);
    if (carNumber < 0 || carNumber >= kCarCount) {
        engine::Log::Problem("saved progress: car " + std::to_string(carNumber) +
                             " does not exist; riding car 0");
        carNumber = 0;
    }
    SetCurCarNumber(carNumber);

    SetCoin_Dynamic(store.GetInt(kCoinKey, config.Coin_Init()));
    SetSpeedLevel_Dynamic(store.GetInt(kSpeedLevelKey, config.Speed_Init_Level()));
    SetStaminaLevel_Dynamic(store.GetInt(kStaminaLevelKey, config.Stamina_Init_Level()));
    SetRecoverLevel_Dyanmic(store.GetInt(kRecoverLevelKey, config.Recover_Init_Level()));
    SetSprintLevel_Dynamic(store.GetInt(kSprintLevelKey, config.Sprint_Init_Level()));

    const int runLevel = store.GetInt(kRunLevelKey, m_curRunLevel);
    const int heldRunLevel = std::clamp(runLevel, 0, RunConfigData::kRows - 1);
    if (heldRunLevel != runLevel) {
        engine::Log::Problem("saved progress: challenge level " + std::to_string(runLevel) +
                             " is outside 0.." + std::to_string(RunConfigData::kRows - 1) +
                             "; using " + std::to_string(heldRunLevel));
    }
    SetCurRunLevel(heldRunLevel);

    SetSpeedStep_Dynamic(SpeedStep::IDLE);
    SetSpeed_Dynamic(0);
    // Every start gives the stamina of the starting level, whatever level was saved: an
    // upgraded maximum has to be earned back by idling.
    SetStamina_Dynamic(config.Stamina_Init() + config.Stamina_Init_LevelAdd() *
                                                   static_cast<float>(config.Stamina_Init_Level()));
    SetSprintProgress_Dynamic(config.SprintProgress_Init_Range()[0]);
}

CharacterData::SavedValues CharacterData::ValuesToSave() const {
    // Without an owned-car list the three slots are written as 0.
    SavedValues values = {m_coin_dynamic,        m_speedLevel_dynamic,  m_staminaLevel_dynamic,
                          m_recoverLevel_dynaic, m_sprintLevel_dynamic, m_curRunLevel,
                          m_curCarNumber};
    constexpr std::size_t kFirstSlot = kSavedValues - kCarSlots;
    for (std::size_t slot = 0; slot < kCarSlots && slot < m_haveCarList.size(); ++slot) {
        values[kFirstSlot + slot] = m_haveCarList[slot];
    }
    return values;
}

void CharacterData::Save() {
    engine::PreferenceStore& store = engine::Prefs();
    const SavedValues values = ValuesToSave();
    for (std::size_t i = 0; i < values.size(); ++i) store.SetInt(SavedKeys()[i], values[i]);
    // The caller decides when the store is made durable (the exit flushes once, after it).
}

CharacterData::Unsaved CharacterData::UnsavedValues(const SavedValues& absent) const {
    const engine::PreferenceStore& store = engine::Prefs();
    const SavedValues values = ValuesToSave();
    Unsaved unsaved;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (store.GetInt(SavedKeys()[i], absent[i]) == values[i]) continue;
        (i == 0 ? unsaved.coins : unsaved.others) = true;
    }
    return unsaved;
}

bool CharacterData::IsHaveCar(int number) const {
    return std::find(m_haveCarList.begin(), m_haveCarList.end(), number) != m_haveCarList.end();
}

void CharacterData::AddHaveCar(int number) {
    if (number < 0 || number >= kCarSlots) {
        // Not a listed car (the caller checks): it could not be saved, so it is not kept.
        return;
    }
    // Only the three slots are saved, so every owned car has to sit in one of them: slot k
    // holds k while car k is owned. The other slots hold 0 (car 0, owned from the start),
    // exactly as a first start leaves them, so a purchase only ever writes its own slot;
    // a store laid out otherwise is put in that order here without losing a car.
    bool owned[kCarSlots] = {};
    for (int value : m_haveCarList) {
        if (value >= 0 && value < kCarSlots) owned[value] = true;
    }
    owned[number] = true;
    const int filler = owned[0] ? 0 : number;  // never claims a car that is not owned
    if (m_haveCarList.size() < static_cast<std::size_t>(kCarSlots)) m_haveCarList.resize(kCarSlots);
    for (int slot = 0; slot < kCarSlots; ++slot) {
        m_haveCarList[static_cast<std::size_t>(slot)] = owned[slot] ? slot : filler;
    }
}

void CharacterData::SetCurCarNumber(int value) {
    StoreAndTell(m_curCarNumber, value, EventType::SELECTCAR);
}

void CharacterData::SetSpeedStep_Dynamic(SpeedStep value) {
    StoreAndTell(m_speedStep_dynamic, value, EventType::DYNAMIC_SPEEDSTEP);
}

void CharacterData::SetSpeedLevel_Dynamic(int value) {
    StoreAndTell(m_speedLevel_dynamic, value, EventType::UPGRADE_SPEEDLEVEL);
}

void CharacterData::SetSpeed_Dynamic(float value) {
    StoreAndTell(m_speed_dynamic, std::max(value, 0.0f), EventType::DYNAMIC_SPEED);
}

void CharacterData::SetCoin_Dynamic(int value, CoinChange why) {
    m_lastCoinChange = why;
    StoreAndTell(m_coin_dynamic, std::max(value, 0), EventType::DYNAMIC_COIN);
}

void CharacterData::SetStaminaLevel_Dynamic(int value) {
    StoreAndTell(m_staminaLevel_dynamic, value, EventType::UPGRADE_STAMINALEVEL);
}

// Held at 0 first and at the level's most last, so a most below 0 wins (as it always has).
void CharacterData::SetStamina_Dynamic(float value) {
    StoreAndTell(m_stamina_dynamic, std::min(std::max(value, 0.0f), Stamina_Value()),
                 EventType::DYNAMIC_STAMINA);
}

void CharacterData::SetRecoverLevel_Dyanmic(int value) {
    StoreAndTell(m_recoverLevel_dynaic, value, EventType::UPGRADE_RECOVERLEVEL);
}

void CharacterData::SetSprintLevel_Dynamic(int value) {
    StoreAndTell(m_sprintLevel_dynamic, value, EventType::UPGRADE_SPRINTLEVEL);
}

void CharacterData::SetSprintProgress_Dynamic(float value) {
    const auto& range = ConfigData().SprintProgress_Init_Range();
    StoreAndTell(m_sprintProgress_dynamic, std::min(std::max(value, range[0]), range[1]),
                 EventType::DYNAMIC_SPRINT_PROGRESS);
}

float CharacterData::Speed_Value() const {
    const CharacterConfigData& config = ConfigData();
    return config.Speed_Init() +
           config.Speed_Init_LevelAdd() * static_cast<float>(m_speedLevel_dynamic);
}

float CharacterData::Stamina_Value() const {
    const CharacterConfigData& config = ConfigData();
    return config.Stamina_Init() +
           config.Stamina_Init_LevelAdd() * static_cast<float>(m_staminaLevel_dynamic);
}

float CharacterData::Recover_Value() const {
    const CharacterConfigData& config = ConfigData();
    return config.Recover_Init() +
           config.Recover_Init_LevelAdd() * static_cast<float>(m_recoverLevel_dynaic);
}

float CharacterData::Sprint_Value() const {
    const CharacterConfigData& config = ConfigData();
    // 32-bit integer arithmetic, wrapping like the 32-bit sum it has always been rather than
    // overflowing: a level read from a damaged store can be anything.
    const auto sum = static_cast<std::uint32_t>(config.Sprint_Init()) +
                     static_cast<std::uint32_t>(config.Sprint_Init_LevelAdd()) *
                         static_cast<std::uint32_t>(m_sprintLevel_dynamic);
    return static_cast<float>(static_cast<std::int32_t>(sum));
}

int CharacterData::AddSaturated(int coins, int amount) {
    const std::int64_t sum = static_cast<std::int64_t>(coins) + amount;
    return static_cast<int>(std::clamp<std::int64_t>(sum, 0, INT_MAX));
}

int CharacterData::AddLevel(int level, int bonus) {
    const std::int64_t sum = static_cast<std::int64_t>(level) + bonus;
    return static_cast<int>(std::clamp<std::int64_t>(sum, INT_MIN, INT_MAX));
}

std::optional<int> CharacterData::NextLevel(int level) {
    if (level == INT_MAX) return std::nullopt;
    return level + 1;
}
