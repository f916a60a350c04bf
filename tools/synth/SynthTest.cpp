/*
 * Checks the encoder byte by byte and the synthesised clips by their measurable properties. The
 * helpers read little-endian fields back out of an encoded buffer, so the header and sample tests
 * compare numbers, not raw bytes. The clip tests generate every sound afresh and look at length,
 * peak, silent ends and the tune's loop point; nothing touches the disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "SoundBank.h"
#include "WavWriter.h"

namespace {

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    // The top byte is widened to unsigned first, because a value of 0x80 or more shifted by 24 as
    // an int would run into the sign bit.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::int16_t Sample(const std::vector<std::uint8_t>& b, std::size_t index) {
    // The cast to a signed type brings negatives back: bytes 01 80 read as 0x8001, which is
    // -32767.
    return static_cast<std::int16_t>(U16(b, WavWriter::kHeaderSize + 2 * index));
}

}  // namespace

TEST(WavWriterTest, HeaderDescribesMono16BitPcmAt44100) {
    const std::vector<float> samples(5, 0.0f);
    const auto b = WavWriter::Encode(samples);
    ASSERT_EQ(b.size(), 44u + 10u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    // The RIFF size leaves out the tag and the size field itself, so 54 bytes in total give 46
    // here.
    EXPECT_EQ(U32(b, 4), b.size() - 8);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(U32(b, 16), 16u);
    EXPECT_EQ(U16(b, 20), 1u);      // PCM
    EXPECT_EQ(U16(b, 22), 1u);      // mono
    EXPECT_EQ(U32(b, 24), 44100u);  // sample rate
    EXPECT_EQ(U32(b, 28), 88200u);  // bytes per second
    EXPECT_EQ(U16(b, 32), 2u);      // block align
    EXPECT_EQ(U16(b, 34), 16u);     // bits
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
    EXPECT_EQ(U32(b, 40), 10u);
}

TEST(WavWriterTest, SamplesAreRoundedAndClampedNotWrapped) {
    const std::vector<float> samples{0.0f, 1.0f, -1.0f, 0.5f, 3.0f, -3.0f};
    const auto b = WavWriter::Encode(samples);
    EXPECT_EQ(Sample(b, 0), 0);
    EXPECT_EQ(Sample(b, 1), 32767);
    EXPECT_EQ(Sample(b, 2), -32767);
    // 0.5 * 32767 is 16383.5, and the half rounds away from zero; truncation would give 16383.
    EXPECT_EQ(Sample(b, 3), 16384);
    EXPECT_EQ(Sample(b, 4), 32767);
    EXPECT_EQ(Sample(b, 5), -32767);
}

TEST(SoundBankTest, ClipsHaveTheirLengthsAndPeakWithoutClipping) {
    struct Case {
        const char* name;
        std::vector<float> clip;
        double seconds;
    };
    const std::vector<Case> cases{{"GetCoin", SoundBank::GetCoin(), 0.2},
                                  {"Car1", SoundBank::Car1(), 1.5},
                                  {"Breathing", SoundBank::Breathing(), 1.2},
                                  {"BG", SoundBank::BG(), 16.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rounding matters because products such as 1.2 * 44100 may land just off a whole number
        // in floating point.
        EXPECT_EQ(c.clip.size(), static_cast<std::size_t>(std::lround(c.seconds * 44100)));
        float peak = 0.0f;
        for (float s : c.clip) peak = std::max(peak, std::abs(s));
        EXPECT_NEAR(peak, SoundBank::kPeak, 1e-4);
    }
}

TEST(SoundBankTest, OneShotsStartAndEndSilentAndTheTuneLoopsWithoutAJump) {
    for (const auto& clip : {SoundBank::GetCoin(), SoundBank::Car1(), SoundBank::Breathing()}) {
        EXPECT_LT(std::abs(clip.front()), 1e-3f);
        EXPECT_LT(std::abs(clip.back()), 1e-3f);
    }
    // Across the loop point the tune must move no more than it does between ordinary
    // neighbouring samples; a click would be a jump far above that.
    const auto bg = SoundBank::BG();
    // The limit comes from the tune itself, so it needs no hand-picked threshold when the music
    // changes.
    float largestStep = 0.0f;
    for (std::size_t i = 1; i < bg.size(); ++i)
        largestStep = std::max(largestStep, std::abs(bg[i] - bg[i - 1]));
    EXPECT_LE(std::abs(bg.front() - bg.back()), largestStep);
}
