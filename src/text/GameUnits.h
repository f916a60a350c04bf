#pragma once

#include <string>
#include <vector>

namespace text {

// The units and counted words of this game's captions, which a number holds on to when a
// label's lines are broken ("1000金币", "100米", "1.2米/秒"): metres, seconds, coins, m/s. Apart
// from the line breaker, so a front end that breaks lines by other means (a browser) keeps the
// same words with their numbers.
inline std::vector<std::string> GameUnits() {
    return {"米/秒", "/秒", "米", "秒", "金币"};
}

}  // namespace text
