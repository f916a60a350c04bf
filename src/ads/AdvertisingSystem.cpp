#include "ads/AdvertisingSystem.h"

#include <cassert>

#include "engine/Android.h"
#include "engine/Log.h"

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

#define TAPDASH_AD_DEFINE_OPERATION(operation, method) \
    void AdvertisingSystem::operation() {              \
        engine::Log::Write(#operation);                \
        CallAndroid(AndroidMethod::method);            \
    }
TAPDASH_AD_PLAIN_OPERATIONS(TAPDASH_AD_DEFINE_OPERATION)
#undef TAPDASH_AD_DEFINE_OPERATION

void AdvertisingSystem::ADShowReward(const std::string& award) {
    engine::Log::Write("ADShowReward:" + award);
    CallAndroid(AndroidMethod::ADShowReward, {award});
}

void AdvertisingSystem::ADShowQuit() {
    CallAndroid(AndroidMethod::ADShowQuit);
}
