/*
 * Maps both switches to stored integers: a missing key reads as 1, and a stored 5 loads as on and
 * is written back as 1.
 */
#include "services/SoundSettings.h"

SoundSettings SoundSettings::Load(const engine::PreferenceStore& store) {
    SoundSettings settings;
    settings.music = store.GetInt(kMusicKey, 1) != 0;
    settings.soundEffects = store.GetInt(kSoundEffectsKey, 1) != 0;
    return settings;
}

void SoundSettings::Store(engine::PreferenceStore& store) const {
    store.SetInt(kMusicKey, music ? 1 : 0);
    store.SetInt(kSoundEffectsKey, soundEffects ? 1 : 0);
}
