// The site's sounds are MP3s made from the synthesised WAVs. The game's audio model times a
// sound by its length, so each must last exactly as long as the WAV it was made from: then the
// game plays in the browser exactly as on the desktop. The sounds themselves come after the
// first screen; until then the game reads their stand-ins in the first data package, which must
// say the same lengths.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/SoundLength.h"

namespace {

TEST(SoundLengthsTest, EveryShippedSoundLastsAsLongAsItsWav) {
    const std::filesystem::path wavs = TAPDASH_GENERATED_SOUND_DIR;
    const std::filesystem::path mp3s = TAPDASH_WEB_SOUND_DIR;
    const std::filesystem::path standIns = TAPDASH_WEB_FIRST_SOUND_DIR;
    int compared = 0;
    for (const auto& entry : std::filesystem::directory_iterator(wavs)) {
        if (entry.path().extension() != ".wav") continue;
        const std::filesystem::path mp3 = mp3s / entry.path().stem().concat(".mp3");
        ASSERT_TRUE(std::filesystem::exists(mp3)) << mp3;
        const float wav = engine::SoundLength::OfWav(entry.path());
        ASSERT_GT(wav, 0) << entry.path();
        // To the sample, at the WAVs' 44100 samples a second.
        EXPECT_NEAR(engine::SoundLength::OfMp3(mp3), wav, 1.0f / 44100) << mp3;
        const std::filesystem::path standIn = standIns / mp3.filename();
        ASSERT_TRUE(std::filesystem::exists(standIn)) << standIn;
        EXPECT_LT(std::filesystem::file_size(standIn), std::filesystem::file_size(mp3)) << standIn;
        EXPECT_NEAR(engine::SoundLength::OfMp3(standIn), wav, 1.0f / 44100) << standIn;
        ++compared;
    }
    EXPECT_EQ(compared, 4);
}

}  // namespace
