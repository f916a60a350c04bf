#include "engine/SoundLength.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <string>

#include "engine/FileBytes.h"

namespace engine {
namespace {

std::uint32_t ReadLittle32(const unsigned char* bytes) {
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) |
           (static_cast<std::uint32_t>(bytes[3]) << 24);
}

std::uint32_t ReadBig32(const unsigned char* bytes) {
    return (static_cast<std::uint32_t>(bytes[0]) << 24) | (bytes[1] << 16) | (bytes[2] << 8) |
           bytes[3];
}

// One MPEG audio layer III frame header.
struct Mp3Frame {
    int sampleRate = 0;
    int samples = 0;  // per frame
    std::size_t bytes = 0;
    std::size_t sideInfo = 0;  // bytes between the header (and its CRC) and the frame's data
    bool crc = false;
};

std::optional<Mp3Frame> ReadFrameHeader(const unsigned char* h) {
    if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0) return std::nullopt;
    const int version = (h[1] >> 3) & 3;  // 0: MPEG 2.5, 2: MPEG 2, 3: MPEG 1
    const int layer = (h[1] >> 1) & 3;    // 1: layer III
    const int bitrateIndex = h[2] >> 4;
    const int rateIndex = (h[2] >> 2) & 3;
    if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) {
        return std::nullopt;
    }
    static constexpr std::array<int, 15> kMpeg1Kbps{0,   32,  40,  48,  56,  64,  80, 96,
                                                    112, 128, 160, 192, 224, 256, 320};
    static constexpr std::array<int, 15> kMpeg2Kbps{0,  8,  16, 24,  32,  40,  48, 56,
                                                    64, 80, 96, 112, 128, 144, 160};
    static constexpr std::array<int, 3> kMpeg1Rates{44100, 48000, 32000};
    const bool mpeg1 = version == 3;
    const bool mono = (h[3] >> 6) == 3;
    Mp3Frame frame;
    frame.sampleRate = kMpeg1Rates[rateIndex] / (mpeg1 ? 1 : version == 2 ? 2 : 4);
    frame.samples = mpeg1 ? 1152 : 576;
    const int bitrate = (mpeg1 ? kMpeg1Kbps : kMpeg2Kbps)[bitrateIndex] * 1000;
    const int padding = (h[2] >> 1) & 1;
    frame.bytes =
        static_cast<std::size_t>(frame.samples / 8 * bitrate / frame.sampleRate + padding);
    frame.sideInfo = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    frame.crc = (h[1] & 1) == 0;
    return frame;
}

}  // namespace

float SoundLength::Of(const std::string& file) {
    const float wav = OfWav(file);
    return wav >= 0 ? wav : OfMp3(file);
}

// The length of a PCM WAV file from its header: the data's size over the byte rate.
float SoundLength::OfWav(const std::string& file) {
    // Only the header is read.
    const FileBytes::Handle in = FileBytes::Open(file);
    if (!in) return -1;
    const auto read = [&in](unsigned char* into, std::size_t count) {
        return std::fread(into, 1, count, in.get()) == count;
    };
    // A damaged size beyond what a seek can take (a long has 32 bits in a browser) ends the
    // reading; it must never turn into a step back.
    const auto skip = [&in](std::uint64_t count) {
        return count <= static_cast<std::uint64_t>(std::numeric_limits<long>::max()) &&
               std::fseek(in.get(), static_cast<long>(count), SEEK_CUR) == 0;
    };
    unsigned char header[12];
    if (!read(header, 12)) return -1;
    if (std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0) return -1;
    std::uint32_t byteRate = 0;
    unsigned char chunk[8];
    while (read(chunk, 8)) {
        const std::uint32_t size = ReadLittle32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            std::array<unsigned char, 16> format{};
            if (size < 16 || !read(format.data(), 16)) return -1;
            byteRate = ReadLittle32(format.data() + 8);
            if (!skip(std::uint64_t{size} - 16 + (size & 1))) return -1;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (byteRate == 0) return -1;
            return static_cast<float>(size) / static_cast<float>(byteRate);
        } else if (!skip(std::uint64_t{size} + (size & 1))) {
            return -1;
        }
    }
    return -1;
}

// The length of an MP3 file: with an encoder's Info (or Xing) tag in its first frame, the
// frames it counts less the encoder's delay and padding (LAME's tag gives both); without one,
// every frame is counted.
float SoundLength::OfMp3(const std::string& file) {
    const std::optional<std::string> text = FileBytes::Read(file);
    if (!text) return -1;
    const std::span<const unsigned char> bytes(reinterpret_cast<const unsigned char*>(text->data()),
                                               text->size());
    std::size_t at = 0;
    // An ID3v2 tag first: its size is in four 7-bit bytes.
    if (bytes.size() >= 10 && std::memcmp(bytes.data(), "ID3", 3) == 0) {
        at = 10 + (static_cast<std::size_t>(bytes[6] & 0x7F) << 21 | (bytes[7] & 0x7F) << 14 |
                   (bytes[8] & 0x7F) << 7 | (bytes[9] & 0x7F));
    }
    if (at + 4 > bytes.size()) return -1;
    const std::optional<Mp3Frame> first = ReadFrameHeader(bytes.data() + at);
    if (!first) return -1;

    const std::size_t tag = at + 4 + (first->crc ? 2 : 0) + first->sideInfo;
    if (tag + 12 <= bytes.size() && (std::memcmp(bytes.data() + tag, "Info", 4) == 0 ||
                                     std::memcmp(bytes.data() + tag, "Xing", 4) == 0)) {
        const std::uint32_t flags = ReadBig32(bytes.data() + tag + 4);
        if (flags & 1) {
            const std::uint32_t frames = ReadBig32(bytes.data() + tag + 8);
            std::size_t lame =
                tag + 12 + ((flags & 2) ? 4 : 0) + ((flags & 4) ? 100 : 0) + ((flags & 8) ? 4 : 0);
            long samples = static_cast<long>(frames) * first->samples;
            // LAME's own tag: the encoder's delay and padding, twelve bits each.
            if (lame + 24 <= bytes.size() && std::memcmp(bytes.data() + lame, "LAME", 4) == 0) {
                const unsigned char* gap = bytes.data() + lame + 21;
                samples -= (gap[0] << 4 | gap[1] >> 4) + ((gap[1] & 0x0F) << 8 | gap[2]);
            }
            if (samples <= 0) return -1;
            return static_cast<float>(samples) / static_cast<float>(first->sampleRate);
        }
    }
    long samples = 0;
    while (at + 4 <= bytes.size()) {
        const std::optional<Mp3Frame> frame = ReadFrameHeader(bytes.data() + at);
        if (!frame || frame->bytes < 4) break;
        samples += frame->samples;
        at += frame->bytes;
    }
    if (samples == 0) return -1;
    return static_cast<float>(samples) / static_cast<float>(first->sampleRate);
}

}  // namespace engine
