#pragma once

#include "character/AutosavePolicy.h"
#include "character/CharacterData.h"
#include "core/ScopedEvent.h"
#include "engine/Behaviour.h"

// Saves the player's progress during play, so that it survives a crash, a kill or a power cut
// and not only the exit, the window's close and the background (which save through the game
// manager). It sits on the game manager's object and looks once a frame, also while the game
// is paused (purchases happen on the paused upgrade panel): what differs from the store is
// written as AutosavePolicy says, and the write goes to the store's own thread, so a save
// never holds up a frame.
//
// What changed is told by the data: the coins say why they changed (CoinChange) as they are
// told on the bus, and a change of any of the other nine values is a purchase, a car or a
// challenge won.
class ProgressAutosave final : public engine::Behaviour {
public:
    void Awake() override;
    void Update() override;
    // Coins earned by taps are written when their ten seconds are up; anything else at once.
    double NextChangeIn(float timeScale) const override;

private:
    CharacterData* Data() const;
    void Listen(CharacterData& data);
    void CoinsChanged(int coins);

    AutosavePolicy m_policy;
    // The progress as loaded: a first start, with nothing stored, has nothing to save until
    // something changes.
    CharacterData::SavedValues m_loaded{};
    int m_coins = 0;
    // Since the last frame, coins changed without a tap.
    bool m_coinsWithoutTap = false;
    ScopedConnection m_coinEvent;
};
