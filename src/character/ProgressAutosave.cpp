/*
 * Writes progress to the preference store during play once it differs from what is stored. A coin
 * listener notes changes not caused by a tap; Update joins that note with a comparison against the
 * store, lets the policy decide, then saves and starts a flush. NextChangeIn weighs the same
 * conditions without changing them.
 */
#include "character/ProgressAutosave.h"

#include "character/CharacterManager.h"
#include "engine/Engine.h"
#include "engine/Time.h"

void ProgressAutosave::Awake() {
    if (CharacterData* data = Data()) Listen(*data);
}

CharacterData* ProgressAutosave::Data() const {
    const auto& player = CharacterManager::Instance()->CharacterPlayer;
    return player ? player->CharacterData.get() : nullptr;
}

void ProgressAutosave::Listen(CharacterData& data) {
    m_loaded = data.ValuesToSave();
    m_coins = data.Coin_Dynamic();
    m_coinEvent = ScopedEvent<int>(EventKey<int>(EventType::DYNAMIC_COIN),
                                   MyAction<int>::Bind<&ProgressAutosave::CoinsChanged>(this));
}

void ProgressAutosave::CoinsChanged(int coins) {
    // The screens are told the same coins again now and then; only a change counts.
    if (coins == m_coins) return;
    m_coins = coins;
    const CharacterData* data = Data();
    // Relies on SetCoin_Dynamic recording the cause before it raises the event.
    if (!data || data->LastCoinChange() != CoinChange::TAP) m_coinsWithoutTap = true;
}

double ProgressAutosave::NextChangeIn(float) const {
    CharacterData* data = Data();
    if (!data) return engine::kNever;
    // Zero asks for a frame at once, so Update can connect the listener or use up the note.
    if (!m_coinEvent.Connected() || m_coinsWithoutTap) return 0;
    const CharacterData::Unsaved unsaved = data->UnsavedValues(m_loaded);
    if (!unsaved.Any()) return engine::kNever;
    if (unsaved.others) return 0;
    return m_policy.SecondsToWrite(engine::Time::WallTime());
}

void ProgressAutosave::Update() {
    CharacterData* data = Data();
    if (!data) return;
    if (!m_coinEvent.Connected()) Listen(*data);
    const CharacterData::Unsaved unsaved = data->UnsavedValues(m_loaded);
    const bool important = unsaved.others || m_coinsWithoutTap;
    // Cleared even when no write follows, so a note counts for one Update.
    m_coinsWithoutTap = false;
    if (!m_policy.Frame(engine::Time::WallTime(), unsaved.Any(), important)) return;
    data->Save();
    engine::Prefs().StartFlush();
}
