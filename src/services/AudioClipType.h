/*
 * Numbers the clips that AudioManager keys its map by; NONE means no current clip.
 */
#pragma once

#include <cstdint>

enum class AudioClipType : std::int32_t {
    NONE = 0,
    GETCOIN = 1,
    CAR1 = 2,
    CAR2 = 3,
    CAR3 = 4,
    LEVELUP = 5,
    FAIL = 6,
    SUCCESS = 7,
    BREATHING = 8,
    BG = 9,
};

const char* AudioClipTypeName(AudioClipType type);
