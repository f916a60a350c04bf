/*
 * Gives each clip type its enumerator's spelling as text.
 */
#include "services/AudioClipType.h"

const char* AudioClipTypeName(AudioClipType type) {
    switch (type) {
        case AudioClipType::NONE: return "NONE";
        case AudioClipType::GETCOIN: return "GETCOIN";
        case AudioClipType::CAR1: return "CAR1";
        case AudioClipType::CAR2: return "CAR2";
        case AudioClipType::CAR3: return "CAR3";
        case AudioClipType::LEVELUP: return "LEVELUP";
        case AudioClipType::FAIL: return "FAIL";
        case AudioClipType::SUCCESS: return "SUCCESS";
        case AudioClipType::BREATHING: return "BREATHING";
        case AudioClipType::BG: return "BG";
    }
    // Reached only by a value that is no enumerator, such as one cast from 42; the result is then
    // still a printable string.
    return "?";
}
