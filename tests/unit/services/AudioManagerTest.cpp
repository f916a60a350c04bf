/*
 * Tests the audio manager's four sources, its clip table, the choice of running sounds and the
 * stored sound switches. The fixture builds a game and an engine, names the game manager's object
 * as the host for the sources and then calls Init, so each test starts with the music playing.
 * Speed steps arrive as events, as they would in play, and playback moves on when a test calls
 * Play. Starts are told apart from mere continuation by PlaySerial. The settings test stands
 * outside the fixture and loads from an in-memory store.
 */
#include "services/AudioManager.h"

#include <gtest/gtest.h>

#include "ErrorOf.h"
#include "TempAssets.h"

#include <optional>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/GameError.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "game/Game.h"
#include "services/SceneMgr.h"

namespace {

using engine::AudioSource;

// The audio manager initialised by hand on the game manager's object. No frame is stepped
// (the game manager's first frame would start the whole game); sources are advanced directly.
class AudioManagerTest : public ::testing::Test {
    // Owns the managers; made first, so the fixture's other members can use them.
    Game m_game;

protected:
    AudioManagerTest()
        : m_engine({.assetRoots = {TAPDASH_ASSET_DIR, TAPDASH_GENERATED_ASSET_DIR}}) {
        // The sink is static, so it would outlast this fixture; the destructor puts an empty one
        // back.
        engine::Log::SetProblemSink([](std::string_view) {});
        // Has to come before Init, which puts its sources on this object.
        audio.SetSourceHost(GameManager::Instance()->gameObject());
        audio.Init();
    }
    ~AudioManagerTest() override { engine::Log::SetProblemSink({}); }

    static void Play(AudioSource& source, float seconds) { source.Advance(seconds, seconds); }
    // Goes through the event bus instead of calling the manager, so the tests also cover its
    // subscription.
    void Step(SpeedStep step) {
        EventManager::Instance()->CallEvent<SpeedStep>(EventType::DYNAMIC_SPEEDSTEP, step);
    }

    engine::Engine m_engine;
    // Members are built in the order they are declared, so the instance is fetched after the game
    // and the engine exist and before the constructor body uses it.
    AudioManager& audio = *AudioManager::Instance();
};

TEST_F(AudioManagerTest, FourSourcesOnTheGameManagerWithTheirSettings) {
    const auto& components = GameManager::Instance()->gameObject().Components();
    std::vector<AudioSource*> sources;
    for (const auto& component : components) {
        // The host may carry components of other kinds; the cast leaves those out.
        if (auto* source = dynamic_cast<AudioSource*>(component.get())) sources.push_back(source);
    }
    // Asserted, because the code below indexes four entries.
    ASSERT_EQ(sources.size(), 4u);
    EXPECT_EQ(sources[0], audio.AudioSourceShot.Get());
    EXPECT_EQ(sources[1], audio.AudioSourceBackground.Get());
    EXPECT_EQ(sources[2], audio.AudioSourceNormal1.Get());
    EXPECT_EQ(sources[3], audio.AudioSourceNormal2.Get());

    struct Expected {
        bool loop;
        int priority;
        float volume;
    };
    // Same order as the sources above: shot, background, then the two running channels. Only the
    // background loops.
    const Expected expected[] = {
        {false, 100, 0.4f}, {true, 200, 0.3f}, {false, 128, 0.1f}, {false, 105, 1.0f}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sources[i]->loop, expected[i].loop);
        EXPECT_FALSE(sources[i]->playOnAwake);
        EXPECT_EQ(sources[i]->priority, expected[i].priority);
        EXPECT_FLOAT_EQ(sources[i]->volume, expected[i].volume);
    }
}

TEST_F(AudioManagerTest, InitLoadsTheFourClipsAndStartsTheMusic) {
    ASSERT_TRUE(audio.ClipDic);
    const std::pair<AudioClipType, const char*> clips[] = {
        {AudioClipType::GETCOIN, "AudioClip/GetCoin"},
        {AudioClipType::CAR1, "AudioClip/Car1"},
        {AudioClipType::BREATHING, "AudioClip/Breathing"},
        {AudioClipType::BG, "AudioClip/BG"}};
    // The size together with the four lookups below proves the table holds exactly these clips.
    EXPECT_EQ(audio.ClipDic->size(), 4u);
    for (const auto& [type, path] : clips) {
        // Stops here on a missing clip, before the at() calls rely on it.
        ASSERT_TRUE(audio.ClipDic->count(type)) << path;
        EXPECT_EQ(audio.ClipDic->at(type)->Path(), path);
        EXPECT_GT(audio.ClipDic->at(type)->Length(), 0.0f);
    }
    EXPECT_TRUE(audio.AudioSourceBackground->IsPlaying());
    EXPECT_EQ(audio.AudioSourceBackground->clip, audio.ClipDic->at(AudioClipType::BG));
    EXPECT_EQ(audio.CurBackgroundClipType, AudioClipType::BG);
}

TEST_F(AudioManagerTest, SecondInitAddsNothingAndRestartsNothing) {
    // The serial goes up by one with each start, so an equal value after Init means the music was
    // left alone.
    const auto serial = audio.AudioSourceBackground->PlaySerial();
    audio.Init();
    std::size_t sources = 0;
    for (const auto& component : GameManager::Instance()->gameObject().Components()) {
        sources += dynamic_cast<AudioSource*>(component.get()) != nullptr;
    }
    EXPECT_EQ(sources, 4u);
    EXPECT_EQ(audio.AudioSourceBackground->PlaySerial(), serial);
    // A second subscription would have every step handled twice.
    EXPECT_EQ(EventSystem<SpeedStep>::HandlerCount(EventType::DYNAMIC_SPEEDSTEP), 1u);
}

TEST_F(AudioManagerTest, MusicIsNotRestartedWhilePlayingButStartsAfreshAfterAStop) {
    AudioSource& music = *audio.AudioSourceBackground;
    // Moves off zero, so that a restart would show in the position as well as in the serial.
    Play(music, 3.0f);
    const auto serial = music.PlaySerial();
    audio.PlayBackground(AudioClipType::BG);
    EXPECT_EQ(music.PlaySerial(), serial);
    EXPECT_FLOAT_EQ(music.Position(), 3.0f);

    audio.StopPlayBackground();
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_EQ(audio.CurBackgroundClipType, AudioClipType::NONE);
    // Stopping again with nothing playing must be harmless.
    audio.StopPlayBackground();
    EXPECT_EQ(audio.CurBackgroundClipType, AudioClipType::NONE);

    audio.PlayBackground(AudioClipType::BG);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_EQ(music.PlaySerial(), serial + 1);
    EXPECT_EQ(music.Position(), 0.0f);
}

// Every tap raises the step again; a running sound still playing goes on, one that has
// finished starts again on the next step event.
TEST_F(AudioManagerTest, RunningSoundsGoOnWhilePlayingAndStartAgainOnceFinished) {
    // The car is heard only on the main screen, so any other scene would leave this channel
    // silent.
    SceneMgr::Instance()->SceneType = SceneType::MAIN;
    AudioSource& car = *audio.AudioSourceNormal1;
    Step(SpeedStep::MID);
    const auto serial = car.PlaySerial();
    // Twenty taps of 0.01 s make 0.2 s. The clip has to be longer than that, or it would run out
    // and the serial would rise.
    for (int tap = 0; tap < 20; ++tap) {
        Play(car, 0.01f);
        Step(SpeedStep::MID);
    }
    EXPECT_EQ(car.PlaySerial(), serial);

    // A full clip length is enough to finish it from any position.
    Play(car, car.clip->Length());
    ASSERT_FALSE(car.IsPlaying()) << "a running sound does not loop";
    // The type stays CAR1 after the sound has run out, so it cannot be used alone to decide
    // whether a new start is needed.
    EXPECT_EQ(audio.CurNormalClipType1, AudioClipType::CAR1);
    // BIG picks the same car clip as MID, so what starts it again is that it had finished, not a
    // change of clip.
    Step(SpeedStep::BIG);
    EXPECT_TRUE(car.IsPlaying());
    EXPECT_EQ(car.PlaySerial(), serial + 1);
}

// One row of the table: a step and a screen, and the clip expected on each running channel. NONE
// means that channel stays silent.
struct RunCase {
    SpeedStep step;
    SceneType scene;
    AudioClipType car;
    AudioClipType breathing;
};

void PrintTo(const RunCase& c, std::ostream* os) {
    *os << SpeedStepName(c.step) << " on " << SceneTypeName(c.scene);
}

// The base is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class CharacterRunTest : public AudioManagerTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(CharacterRunTest, StepAndScreenChooseTheRunningSounds) {
    const RunCase& c = GetParam();
    SceneMgr::Instance()->SceneType = c.scene;
    Step(c.step);
    EXPECT_EQ(audio.CurNormalClipType1, c.car);
    EXPECT_EQ(audio.CurNormalClipType2, c.breathing);
    // A clip type can outlive its sound, so the playing state is checked separately; here the
    // sound has only just started, and the two must agree.
    EXPECT_EQ(audio.AudioSourceNormal1->IsPlaying(), c.car != AudioClipType::NONE);
    EXPECT_EQ(audio.AudioSourceNormal2->IsPlaying(), c.breathing != AudioClipType::NONE);
}

constexpr auto kNone = AudioClipType::NONE;
constexpr auto kCar = AudioClipType::CAR1;
constexpr auto kBreath = AudioClipType::BREATHING;

// The channels follow separate rules. The car needs the main screen and any step but IDLE.
// Breathing needs MID, BIG or FIRE and ignores the screen, so SMART on MAIN gives the car alone
// and MID on RUN gives breathing alone. The START row shows that the car is tied to MAIN and not
// merely barred from RUN.
INSTANTIATE_TEST_SUITE_P(
    Table, CharacterRunTest,
    ::testing::Values(RunCase{SpeedStep::SMART, SceneType::MAIN, kCar, kNone},
                      RunCase{SpeedStep::MID, SceneType::MAIN, kCar, kBreath},
                      RunCase{SpeedStep::BIG, SceneType::MAIN, kCar, kBreath},
                      RunCase{SpeedStep::FIRE, SceneType::MAIN, kCar, kBreath},
                      // On the run screen the car is never heard.
                      RunCase{SpeedStep::SMART, SceneType::RUN, kNone, kNone},
                      RunCase{SpeedStep::MID, SceneType::RUN, kNone, kBreath},
                      RunCase{SpeedStep::FIRE, SceneType::RUN, kNone, kBreath},
                      RunCase{SpeedStep::BIG, SceneType::START, kNone, kBreath},
                      RunCase{SpeedStep::IDLE, SceneType::MAIN, kNone, kNone}));

TEST_F(AudioManagerTest, IdleStopsBothRunningChannels) {
    SceneMgr::Instance()->SceneType = SceneType::MAIN;
    // FIRE on the main screen starts both channels, which gives IDLE something to stop on each.
    Step(SpeedStep::FIRE);
    ASSERT_TRUE(audio.AudioSourceNormal1->IsPlaying());
    ASSERT_TRUE(audio.AudioSourceNormal2->IsPlaying());
    Step(SpeedStep::IDLE);
    EXPECT_FALSE(audio.AudioSourceNormal1->IsPlaying());
    EXPECT_FALSE(audio.AudioSourceNormal2->IsPlaying());
    EXPECT_EQ(audio.CurNormalClipType1, AudioClipType::NONE);
    EXPECT_EQ(audio.CurNormalClipType2, AudioClipType::NONE);
    EXPECT_TRUE(audio.AudioSourceBackground->IsPlaying()) << "the music goes on";
}

TEST_F(AudioManagerTest, QuickCoinSoundsOverlapInsteadOfCuttingEachOther) {
    AudioSource& shot = *audio.AudioSourceShot;
    audio.PlayAudioShot(AudioClipType::GETCOIN);
    Play(shot, 0.02f);
    audio.PlayAudioShot(AudioClipType::GETCOIN);

    std::vector<std::string> heard;
    // Asks from serial 0, so both shots are visited; two equal paths mean the second was added
    // beside the first.
    shot.ForEachShotSince(0, [&](const AudioSource::Shot& s) { heard.push_back(s.clip->Path()); });
    EXPECT_EQ(heard, (std::vector<std::string>{"AudioClip/GetCoin", "AudioClip/GetCoin"}));
    EXPECT_EQ(audio.CurShotClipType, AudioClipType::GETCOIN);
}

TEST_F(AudioManagerTest, TypesWithoutAClipFailToPlayAndChangeNothing) {
    // These types exist in the enum but have no entry among the four loaded clips.
    for (AudioClipType type :
         {AudioClipType::NONE, AudioClipType::CAR2, AudioClipType::CAR3, AudioClipType::LEVELUP,
          AudioClipType::FAIL, AudioClipType::SUCCESS}) {
        SCOPED_TRACE(AudioClipTypeName(type));
        EXPECT_EQ(ErrorOf([&] { audio.PlayAudioShot(type); }), "PlayAudio() error!");
        EXPECT_EQ(ErrorOf([&] { audio.PlayAudioNormal1(type); }), "PlayAudio() error!");
        EXPECT_EQ(ErrorOf([&] { audio.PlayAudioNormal2(type); }), "PlayAudio() error!");
        EXPECT_EQ(ErrorOf([&] { audio.PlayBackground(type); }), "PlayAudio() error!");
    }
    EXPECT_EQ(audio.AudioSourceShot->ShotCount(), 0u);
    // Still NONE, so the type may be recorded only after its clip has been found.
    EXPECT_EQ(audio.CurShotClipType, AudioClipType::NONE);
    // A failed request must not stop or replace the music that is already playing.
    EXPECT_EQ(audio.CurBackgroundClipType, AudioClipType::BG);
    EXPECT_TRUE(audio.AudioSourceBackground->IsPlaying());
}

TEST_F(AudioManagerTest, WithoutSourcesNothingIsPlayedAndNothingFails) {
    // Takes the sources away along with their host object.
    engine::World::Destroy(&GameManager::Instance()->gameObject());
    EXPECT_NO_THROW(audio.PlayAudioShot(AudioClipType::GETCOIN));
    // NONE raises an error while the sources exist. Passing here means a missing source is noticed
    // before the clip is looked up.
    EXPECT_NO_THROW(audio.PlayAudioNormal1(AudioClipType::NONE));
    EXPECT_NO_THROW(audio.PlayBackground(AudioClipType::BG));
}

}  // namespace

// The switches are read with the progress: a file from before they existed has neither key
// and keeps every sound on; only a stored 0 turns one off.
TEST(SoundSettingsTest, StoredSwitchesAndTheirDefaults) {
    struct Case {
        std::optional<int> music, effects;
        bool musicOn, effectsOn;
    };
    // An empty optional stands for a key that was never written. The last row, 7 and -1, shows
    // that any value other than 0 counts as on.
    const Case cases[] = {
        {std::nullopt, std::nullopt, true, true},
        {0, 1, false, true},
        {1, 0, true, false},
        {0, 0, false, false},
        {7, -1, true, true},
    };
    for (const Case& c : cases) {
        // A new store for each row, so no key carries over from the row before.
        engine::MemoryPreferenceStore store;
        if (c.music) store.SetInt(SoundSettings::kMusicKey, *c.music);
        if (c.effects) store.SetInt(SoundSettings::kSoundEffectsKey, *c.effects);
        const SoundSettings settings = SoundSettings::Load(store);
        // -99 appears in no row, so in a failure message it marks a missing key.
        EXPECT_EQ(settings.music, c.musicOn) << c.music.value_or(-99);
        EXPECT_EQ(settings.soundEffects, c.effectsOn) << c.effects.value_or(-99);
    }
}

// Off mutes the sources at once without stopping them (the music is not started over when it
// comes back on), and the choice is in the store straight away.
TEST_F(AudioManagerTest, SwitchesMuteTheirSourcesAtOnceAndAreStored) {
    ASSERT_TRUE(audio.AudioSourceBackground->IsPlaying());
    const auto serial = audio.AudioSourceBackground->PlaySerial();
    audio.SetMusicOn(false);
    EXPECT_TRUE(audio.AudioSourceBackground->mute);
    EXPECT_TRUE(audio.AudioSourceBackground->IsPlaying());
    EXPECT_FALSE(audio.AudioSourceShot->mute);
    EXPECT_EQ(engine::Prefs().GetInt(SoundSettings::kMusicKey, -1), 0);
    // Only the music switch was changed, yet the effects key is present too: both are stored. The
    // fallback of -1 tells an unwritten key from a stored 0 or 1.
    EXPECT_EQ(engine::Prefs().GetInt(SoundSettings::kSoundEffectsKey, -1), 1);

    audio.SetSoundEffectsOn(false);
    // The effects switch covers three sources, the one-shot channel and both running channels.
    for (AudioSource* effect : {audio.AudioSourceShot.Get(), audio.AudioSourceNormal1.Get(),
                                audio.AudioSourceNormal2.Get()}) {
        EXPECT_TRUE(effect->mute);
    }
    EXPECT_EQ(engine::Prefs().GetInt(SoundSettings::kSoundEffectsKey, -1), 0);

    audio.SetMusicOn(true);
    EXPECT_FALSE(audio.AudioSourceBackground->mute);
    // Same serial as before the mute, so switching on again only lifts it.
    EXPECT_EQ(audio.AudioSourceBackground->PlaySerial(), serial);
}

// A second game in the same process reads the switches again from the store.
TEST_F(AudioManagerTest, InitTakesTheStoredSwitches) {
    // Written straight to the store after the fixture's Init, so the manager can learn of it only
    // by reading again.
    engine::Prefs().SetInt(SoundSettings::kMusicKey, 0);
    // A repeated Init adds no sources, but it must still reload the switches and apply them to the
    // existing ones.
    audio.Init();
    EXPECT_FALSE(audio.Settings().music);
    EXPECT_TRUE(audio.AudioSourceBackground->mute);
    EXPECT_FALSE(audio.AudioSourceShot->mute);
}
