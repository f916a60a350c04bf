#include "ads/AdvertisingSystem.h"

#include "engine/Android.h"
#include "engine/Log.h"

namespace {

// Most of the activity's methods take nothing; the log line then is the method's own name.
void LogAndCall(std::string_view line, std::string_view method) {
    engine::Log::Write(line);
    AdvertisingSystem::CallAndroid(method);
}

}  // namespace

void AdvertisingSystem::CallAndroid(std::string_view method, const std::vector<std::string>& args) {
    try {
        engine::Android::Bridge().CallActivity(method, args);
    } catch (const engine::JavaException&) {
        // A store build without this ad, a desktop run, an activity that threw: the game goes
        // on as if the ad had been shown and dismissed. Only bridge failures are dropped; a
        // failure of our own (out of memory) still surfaces.
    }
}

void AdvertisingSystem::ADShowKaiPing() {
    LogAndCall("ADShowKaiPing", "ADShowKaiPing");
}

void AdvertisingSystem::ADShowBanner() {
    LogAndCall("ADShowBanner", "ADShowBanner");
}

void AdvertisingSystem::ADShowReward(const std::string& award) {
    engine::Log::Write("ADShowReward:" + award);
    CallAndroid("ADShowReward", {award});
}

void AdvertisingSystem::ADShowNative() {
    LogAndCall("ADShowNative", "ADShowNative");
}

void AdvertisingSystem::ADShowNative_IntervalTime() {
    LogAndCall("ADShowNative_IntervalTime", "ADShowNative_IntervalTime");
}

void AdvertisingSystem::ADShowNative_IntervalNumber() {
    LogAndCall("ADShowNative_IntervalNumber", "ADShowNative_IntervalNumber");
}

void AdvertisingSystem::ADShowChaPing() {
    LogAndCall("ADShowChaPing", "ADShowChaPing");
}

// Quitting is the last thing the game does; it leaves no line behind.
void AdvertisingSystem::ADShowQuit() {
    CallAndroid("ADShowQuit");
}

// The activity knows this page as "MoreExciting", not by the game's operation name.
void AdvertisingSystem::ADShowMoreExciting() {
    LogAndCall("ADShowMoreExciting", "MoreExciting");
}

void AdvertisingSystem::ADShowMobileType() {
    LogAndCall("ADShowMobileType", "ADShowMobileType");
}

void AdvertisingSystem::YinSiZhengCe() {
    LogAndCall("YinSiZhengCe", "YinSiZhengCe");
}
