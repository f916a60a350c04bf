#pragma once

#include "engine/PreferenceStore.h"

// The player's two sound switches, kept with the progress: the music, and the sound effects
// (coins, car, breathing). A file written before the switches existed lacks their keys, and
// both are then on, as they were for that player.
struct SoundSettings {
    static constexpr const char* kMusicKey = "MusicOn";
    static constexpr const char* kSoundEffectsKey = "SoundEffectsOn";

    bool music = true;
    bool soundEffects = true;

    // 0 is off; any other number is on, so nothing a damaged file holds silences the game
    // against the player's will more than a plain 0 would.
    static SoundSettings Load(const engine::PreferenceStore& store);
    // Writes both switches as 1 (on) or 0 (off).
    void Store(engine::PreferenceStore& store) const;
};
