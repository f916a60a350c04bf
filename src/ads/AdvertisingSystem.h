#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/AndroidMethod.h"

// The game's one-way door to the Android side: each operation writes its log line and asks the
// running activity to do one thing (show an ad, open a page, quit). Nothing comes back through
// these calls, and a phone that cannot do what was asked simply does nothing: every bridge
// failure is dropped here, so callers never have to care which store or device they run on.
// The operations that write their own name as the log line and call one method of the
// activity that takes nothing: the operation, and the method (the activity knows the page of
// more games as "MoreExciting", not by the game's operation name).
#define TAPDASH_AD_PLAIN_OPERATIONS(X)                          \
    X(ADShowKaiPing, ADShowKaiPing)                             \
    X(ADShowBanner, ADShowBanner)                               \
    X(ADShowNative, ADShowNative)                               \
    X(ADShowNative_IntervalTime, ADShowNative_IntervalTime)     \
    X(ADShowNative_IntervalNumber, ADShowNative_IntervalNumber) \
    X(ADShowChaPing, ADShowChaPing)                             \
    X(ADShowMoreExciting, MoreExciting)                         \
    X(ADShowMobileType, ADShowMobileType)                       \
    X(YinSiZhengCe, YinSiZhengCe)

class AdvertisingSystem {
public:
    AdvertisingSystem() = delete;

#define TAPDASH_AD_DECLARE_OPERATION(operation, method) static void operation();
    TAPDASH_AD_PLAIN_OPERATIONS(TAPDASH_AD_DECLARE_OPERATION)
#undef TAPDASH_AD_DECLARE_OPERATION
    // Its line names the award too.
    static void ADShowReward(const std::string& award);
    // Quitting is the last thing the game does; it leaves no line behind.
    static void ADShowQuit();

    // One call of a void method on the running activity, with any bridge failure dropped.
    // The ad host uses it for its own banner and native-ad calls, so the swallowing rule lives
    // in one place. Only the methods of AndroidMethod.h can be called, with their strings.
    static void CallAndroid(AndroidMethod method, const std::vector<std::string>& args = {});

private:
    // Tests call methods of their own test activity through the same door.
    friend class AdvertisingSystemTestAccess;
    static void CallAndroidByName(std::string_view method, const std::vector<std::string>& args);
};
