#include "services/AudioManager.h"

#include "core/EventManager.h"
#include "core/GameError.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "services/ResourcePathConst.h"
#include "services/ResourceSystem.h"
#include "services/SceneMgr.h"

namespace {

struct SourceSettings {
    bool loop;
    bool playOnAwake;
    int priority;
    float volume;
};

constexpr SourceSettings kShot{false, false, 100, 0.4f};
constexpr SourceSettings kBackground{true, false, 200, 0.3f};
constexpr SourceSettings kNormal1{false, false, 128, 0.1f};
constexpr SourceSettings kNormal2{false, false, 105, 1.0f};

void AddSourceIfMissing(engine::Ref<engine::AudioSource>& source, engine::GameObject& host,
                        const SourceSettings& settings) {
    if (source) return;
    auto& added = host.AddComponent<engine::AudioSource>();
    added.loop = settings.loop;
    added.playOnAwake = settings.playOnAwake;
    added.priority = settings.priority;
    added.volume = settings.volume;
    source = engine::MakeRef(added);
}

}  // namespace

void AudioManager::Init() {
    // Without a host there are no sources, and every sound is then nothing, as for a source
    // that does not exist.
    if (engine::GameObject* host = m_sourceHost.Get()) {
        AddSourceIfMissing(AudioSourceShot, *host, kShot);
        AddSourceIfMissing(AudioSourceBackground, *host, kBackground);
        AddSourceIfMissing(AudioSourceNormal1, *host, kNormal1);
        AddSourceIfMissing(AudioSourceNormal2, *host, kNormal2);
    }
    m_settings = SoundSettings::Load(engine::Prefs());
    ApplySettings();

    if (!ClipDic) {
        // Loaded whole before it is kept: a missing clip leaves no half-filled map behind.
        std::map<AudioClipType, std::shared_ptr<engine::AudioClip>> clips;
        clips[AudioClipType::GETCOIN] =
            ResourceSystem::LoadAsset<engine::AudioClip>(ResourcePathConst::PATH_AUDIO_COIN);
        clips[AudioClipType::CAR1] =
            ResourceSystem::LoadAsset<engine::AudioClip>(ResourcePathConst::PATH_AUDIO_CAR1);
        clips[AudioClipType::BREATHING] =
            ResourceSystem::LoadAsset<engine::AudioClip>(ResourcePathConst::PATH_AUDIO_BREATHING);
        clips[AudioClipType::BG] =
            ResourceSystem::LoadAsset<engine::AudioClip>(ResourcePathConst::PATH_AUDIO_BG);
        ClipDic = std::move(clips);
    }

    // Initialising again must not follow each step twice: the earlier subscription ends first.
    m_speedStepEvent.Disconnect();
    m_speedStepEvent = EventManager::Instance()->AddEvent(
        EventType::DYNAMIC_SPEEDSTEP, MyAction<SpeedStep>::Bind<&AudioManager::CharacterRun>(this));

    PlayBackground(AudioClipType::BG);
}

void AudioManager::Clear() {
    ClipDic.reset();
}

namespace {

// The starting rule shared by the music and the two running channels: a sound that is still
// playing is not restarted, so a tap every frame does not stutter the engine noise.
void StartOn(
    engine::Ref<engine::AudioSource>& source, AudioClipType& current, AudioClipType type,
    const std::optional<std::map<AudioClipType, std::shared_ptr<engine::AudioClip>>>& clips) {
    if (!source) return;
    if (type == current && source->IsPlaying()) return;
    if (!clips) throw GameError("PlayAudio() error!");
    auto clip = clips->find(type);
    if (clip == clips->end()) throw GameError("PlayAudio() error!");
    source->clip = clip->second;
    source->Play();
    current = type;
}

void StopOn(engine::Ref<engine::AudioSource>& source, AudioClipType& current) {
    if (source && source->IsPlaying()) source->Stop();
    current = AudioClipType::NONE;
}

}  // namespace

void AudioManager::PlayBackground(AudioClipType type) {
    StartOn(AudioSourceBackground, CurBackgroundClipType, type, ClipDic);
}

void AudioManager::StopPlayBackground() {
    StopOn(AudioSourceBackground, CurBackgroundClipType);
}

void AudioManager::PlayAudioShot(AudioClipType type) {
    if (!AudioSourceShot) return;
    if (!ClipDic) throw GameError("PlayAudio() error!");
    auto clip = ClipDic->find(type);
    if (clip == ClipDic->end()) throw GameError("PlayAudio() error!");
    // Laid over whatever the source already plays: quick taps give overlapping coins, none cut.
    AudioSourceShot->PlayOneShot(clip->second);
    CurShotClipType = type;
}

void AudioManager::PlayAudioNormal1(AudioClipType type) {
    StartOn(AudioSourceNormal1, CurNormalClipType1, type, ClipDic);
}

void AudioManager::StopAudioNormal1(AudioClipType) {
    StopOn(AudioSourceNormal1, CurNormalClipType1);
}

void AudioManager::PlayAudioNormal2(AudioClipType type) {
    StartOn(AudioSourceNormal2, CurNormalClipType2, type, ClipDic);
}

void AudioManager::StopAudioNormal2(AudioClipType) {
    StopOn(AudioSourceNormal2, CurNormalClipType2);
}

void AudioManager::CharacterRun(SpeedStep step) {
    // The car is heard only on the main screen; on the run screen only the runner breathes.
    const bool onMain = SceneMgr::Instance()->SceneType == SceneType::MAIN;
    switch (step) {
        case SpeedStep::MID:
        case SpeedStep::BIG:
        case SpeedStep::FIRE:
            if (onMain) PlayAudioNormal1(AudioClipType::CAR1);
            PlayAudioNormal2(AudioClipType::BREATHING);
            break;
        case SpeedStep::SMART:
            if (onMain) PlayAudioNormal1(AudioClipType::CAR1);
            break;
        case SpeedStep::IDLE:
            StopAudioNormal1();
            StopAudioNormal2();
            break;
    }
}

void AudioManager::SetMusicOn(bool on) {
    m_settings.music = on;
    ApplySettings();
    StoreSettings();
}

void AudioManager::SetSoundEffectsOn(bool on) {
    m_settings.soundEffects = on;
    ApplySettings();
    StoreSettings();
}

void AudioManager::ApplySettings() {
    if (AudioSourceBackground) AudioSourceBackground->mute = !m_settings.music;
    for (engine::Ref<engine::AudioSource>* effects :
         {&AudioSourceShot, &AudioSourceNormal1, &AudioSourceNormal2}) {
        if (*effects) (*effects)->mute = !m_settings.soundEffects;
    }
}

// Written at once, without waiting for the next save of the progress: a player who turns the
// music off and closes the window expects it off next time.
void AudioManager::StoreSettings() {
    engine::PreferenceStore& store = engine::Prefs();
    m_settings.Store(store);
    store.StartFlush();
}
