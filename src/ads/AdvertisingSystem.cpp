#include "ads/AdvertisingSystem.h"

#include <cassert>

#include "engine/Android.h"
#include "engine/Log.h"

namespace {

// Most of the activity's methods take nothing; the log line then is the method's own name.
void LogAndCall(std::string_view line, AndroidMethod method) {
    engine::Log::Write(line);
    AdvertisingSystem::CallAndroid(method);
}

}  // namespace

void AdvertisingSystem::CallAndroid(AndroidMethod method, const std::vector<std::string>& args) {
    assert(args.size() == SignatureOf(method).strings &&
           "the activity's method takes other strings");
    CallAndroidByName(SignatureOf(method).name, args);
}

void AdvertisingSystem::CallAndroidByName(std::string_view method,
                                          const std::vector<std::string>& args) {
    try {
        engine::Android::Bridge().CallActivity(method, args);
    } catch (const engine::JavaException&) {
        // A store build without this ad, a desktop run, an activity that threw: the game goes
        // on as if the ad had been shown and dismissed. Only bridge failures are dropped; a
        // failure of our own (out of memory) still surfaces.
    }
}

void AdvertisingSystem::ADShowKaiPing() {
    LogAndCall("ADShowKaiPing", AndroidMethod::ADShowKaiPing);
}

void AdvertisingSystem::ADShowBanner() {
    LogAndCall("ADShowBanner", AndroidMethod::ADShowBanner);
}

void AdvertisingSystem::ADShowReward(const std::string& award) {
    engine::Log::Write("ADShowReward:" + award);
    CallAndroid(AndroidMethod::ADShowReward, {award});
}

void AdvertisingSystem::ADShowNative() {
    LogAndCall("ADShowNative", AndroidMethod::ADShowNative);
}

void AdvertisingSystem::ADShowNative_IntervalTime() {
    LogAndCall("ADShowNative_IntervalTime", AndroidMethod::ADShowNative_IntervalTime);
}

void AdvertisingSystem::ADShowNative_IntervalNumber() {
    LogAndCall("ADShowNative_IntervalNumber", AndroidMethod::ADShowNative_IntervalNumber);
}

void AdvertisingSystem::ADShowChaPing() {
    LogAndCall("ADShowChaPing", AndroidMethod::ADShowChaPing);
}

// Quitting is the last thing the game does; it leaves no line behind.
void AdvertisingSystem::ADShowQuit() {
    CallAndroid(AndroidMethod::ADShowQuit);
}

// The activity knows this page as "MoreExciting", not by the game's operation name.
void AdvertisingSystem::ADShowMoreExciting() {
    LogAndCall("ADShowMoreExciting", AndroidMethod::MoreExciting);
}

void AdvertisingSystem::ADShowMobileType() {
    LogAndCall("ADShowMobileType", AndroidMethod::ADShowMobileType);
}

void AdvertisingSystem::YinSiZhengCe() {
    LogAndCall("YinSiZhengCe", AndroidMethod::YinSiZhengCe);
}
