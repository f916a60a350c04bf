#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ads/AdvertisingSystem.h"

// Calls any method of the activity through the ad code's door, as the game never does.
class AdvertisingSystemTestAccess {
public:
    static void CallAndroid(std::string_view method, const std::vector<std::string>& args = {}) {
        AdvertisingSystem::CallAndroidByName(method, args);
    }
};
