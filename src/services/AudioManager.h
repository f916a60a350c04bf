#pragma once

#include <map>
#include <memory>
#include <optional>

#include "core/ManagerBase.h"
#include "core/ScopedConnection.h"
#include "core/SpeedStep.h"
#include "engine/Asset.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "services/AudioClipType.h"
#include "services/SoundSettings.h"

// The game's four sounds on four audio sources of the game manager's object: looping music,
// one-shot coins, and the car and breathing channels that follow the speed step.
class AudioManager : public ManagerBase<AudioManager> {
public:
    // The object the four sources are added to (the game manager's, which survives every
    // scene switch); handed over by the game's composition before Init.
    void SetSourceHost(engine::GameObject& host) { m_sourceHost = host.SelfRef(); }
    void Init() override;
    void Update() override {}
    double NextChangeIn() const override { return engine::kNever; }
    void Clear() override;

    void PlayBackground(AudioClipType type);
    void StopPlayBackground();
    void PlayAudioShot(AudioClipType type);
    void PlayAudioNormal1(AudioClipType type);
    void StopAudioNormal1(AudioClipType type = AudioClipType::NONE);
    void PlayAudioNormal2(AudioClipType type);
    void StopAudioNormal2(AudioClipType type = AudioClipType::NONE);
    void CharacterRun(SpeedStep step);

    // The player's switches. Init reads them from the progress; a change mutes or unmutes the
    // sources at once (what plays goes on playing, unheard, so switching the music back on
    // does not restart it) and is stored with the progress straight away.
    const SoundSettings& Settings() const { return m_settings; }
    void SetMusicOn(bool on);
    void SetSoundEffectsOn(bool on);

    engine::Ref<engine::AudioSource> AudioSourceShot;
    engine::Ref<engine::AudioSource> AudioSourceBackground;
    engine::Ref<engine::AudioSource> AudioSourceNormal1;
    engine::Ref<engine::AudioSource> AudioSourceNormal2;
    std::optional<std::map<AudioClipType, std::shared_ptr<engine::AudioClip>>> ClipDic;
    AudioClipType CurBackgroundClipType = AudioClipType::NONE;
    AudioClipType CurNormalClipType1 = AudioClipType::NONE;
    AudioClipType CurNormalClipType2 = AudioClipType::NONE;
    AudioClipType CurShotClipType = AudioClipType::NONE;

private:
    friend class ManagerBase<AudioManager>;
    AudioManager() = default;

    void ApplySettings();
    void StoreSettings();

    engine::Ref<engine::GameObject> m_sourceHost;
    SoundSettings m_settings;
    ScopedConnection m_speedStepEvent;
};
