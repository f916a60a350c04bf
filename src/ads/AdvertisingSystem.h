#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ads/AndroidMethod.h"

// The game's one-way door to the Android side: each operation writes its log line and asks the
// running activity to do one thing (show an ad, open a page, quit). Nothing comes back through
// these calls, and a phone that cannot do what was asked simply does nothing: every bridge
// failure is dropped here, so callers never have to care which store or device they run on.
class AdvertisingSystem {
public:
    AdvertisingSystem() = delete;

    static void ADShowKaiPing();
    static void ADShowBanner();
    static void ADShowReward(const std::string& award);
    static void ADShowNative();
    static void ADShowNative_IntervalTime();
    static void ADShowNative_IntervalNumber();
    static void ADShowChaPing();
    static void ADShowQuit();
    static void ADShowMoreExciting();
    static void ADShowMobileType();
    static void YinSiZhengCe();

    // One call of a void method on the running activity, with any bridge failure dropped.
    // The ad host uses it for its own banner and native-ad calls, so the swallowing rule lives
    // in one place. Only the methods of AndroidMethod.h can be called, with their strings.
    static void CallAndroid(AndroidMethod method, const std::vector<std::string>& args = {});

private:
    // Tests call methods of their own test activity through the same door.
    friend class AdvertisingSystemTestAccess;
    static void CallAndroidByName(std::string_view method, const std::vector<std::string>& args);
};
