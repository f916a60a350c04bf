// How long a sound file plays, read from the file: PCM WAV from its header, MP3 from LAME's
// Info tag (exact to the sample) or by counting its frames.
#include "engine/SoundLength.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "TestAssets.h"

namespace {

const std::filesystem::path kSounds = TAPDASH_TEST_DATA_DIR "/data/sounds";

void Little(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A mono 16-bit PCM WAV of `samples` samples, with an extra chunk before its data.
std::string Wav(std::uint32_t rate, std::uint32_t samples) {
    std::string wav = "RIFF";
    Little(wav, 4 + 24 + 12 + 8 + samples * 2, 4);
    wav += "WAVEfmt ";
    Little(wav, 16, 4);
    Little(wav, 1, 2);         // PCM
    Little(wav, 1, 2);         // mono
    Little(wav, rate, 4);      // samples a second
    Little(wav, rate * 2, 4);  // bytes a second
    Little(wav, 2, 2);
    Little(wav, 16, 2);
    wav += "LIST";
    Little(wav, 3, 4);
    wav += std::string("abc\0", 4);  // odd-sized chunks are padded to an even size
    wav += "data";
    Little(wav, samples * 2, 4);
    return wav + std::string(samples * 2, '\0');
}

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SoundLengthTest, WavAndMp3FilesLastAsLongAsTheirSamples) {
    TestAssets files;
    files.Write("tone.wav", Wav(44100, 11025));
    // An ID3v2 tag of 300 bytes before the first frame (its size in 7-bit bytes: 2, 44).
    files.Write("tagged.mp3", std::string("ID3\x03\0\0\0\0\x02\x2C", 10) + std::string(300, 'x') +
                                  Read(kSounds / "tone.mp3"));
    struct Case {
        std::filesystem::path file;
        float shortest, longest;
    };
    // A quarter of a second as LAME made it: exact to one sample (the encoder's delay and
    // padding left out), at a constant bitrate and 44100 Hz, a variable one and 32000 Hz.
    const float sample = 1.0f / 32000;
    // Without the encoder's Info frame the frames are counted, the encoder's delay and padding
    // with them: a little longer (under 2304 samples), never shorter.
    const auto padded = [](float rate) { return 0.25f + 2304 / rate; };
    const Case cases[] = {
        {files.Root() / "tone.wav", 0.25f, 0.25f},
        {kSounds / "tone.mp3", 0.25f - sample, 0.25f + sample},
        {kSounds / "tone-vbr.mp3", 0.25f - sample, 0.25f + sample},
        {files.Root() / "tagged.mp3", 0.25f - sample, 0.25f + sample},
        {kSounds / "tone-untagged.mp3", 0.25f, padded(44100)},
        // MPEG 2 at 22050 Hz: frames of 576 samples, too small for an Info tag.
        {kSounds / "tone-mpeg2.mp3", 0.25f, padded(22050)},
    };
    for (const Case& sound : cases) {
        const float seconds = engine::SoundLength::Of(sound.file);
        EXPECT_GE(seconds, sound.shortest) << sound.file;
        EXPECT_LE(seconds, sound.longest) << sound.file;
    }
}

TEST(SoundLengthTest, WhatIsNoSoundHasNoLength) {
    TestAssets files;
    files.Write("text.mp3", "ID3 but nothing after it");
    files.Write("text.wav", "RIFF....WAVEfmt ");
    files.Write("no-data.wav", Wav(44100, 10).substr(0, 36));
    files.Write("empty.mp3", "");
    // A damaged chunk size as large as a size can be: the reading ends, it never steps back.
    std::string damaged = Wav(44100, 10);
    damaged.replace(40, 4, std::string(4, '\xFF'));
    files.Write("damaged.wav", damaged);
    for (const char* name :
         {"text.mp3", "text.wav", "no-data.wav", "empty.mp3", "missing.wav", "damaged.wav"}) {
        EXPECT_LT(engine::SoundLength::Of(files.Root() / name), 0) << name;
    }
}

}  // namespace
