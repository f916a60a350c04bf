#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// Every method of the Android activity that the game calls, with how many strings it passes
// (all are public, void, and take only strings). It sits beside the Java bridge, below the
// game and the front ends, so that both the advertising code and the stand-ins for the
// Android side (frontend::AndroidStandIn) work from the one list. The advertising code can call the
// activity only through this list, and a test compiles the sample activity in assets/java and
// checks that its methods are exactly these, so the two sides cannot drift apart.
#define TAPDASH_ANDROID_METHODS(X)    \
    X(ADShowKaiPing, 0)               \
    X(ADShowBanner, 0)                \
    X(ADShowReward, 1)                \
    X(ADShowNative, 0)                \
    X(ADShowNative_IntervalTime, 0)   \
    X(ADShowNative_IntervalNumber, 0) \
    X(ADShowChaPing, 0)               \
    X(ADShowQuit, 0)                  \
    X(MoreExciting, 0)                \
    X(ADShowMobileType, 0)            \
    X(YinSiZhengCe, 0)                \
    X(DisableShowBanner, 0)           \
    X(EnableShowBanner, 0)            \
    X(DestroyNativeAd, 0)

enum class AndroidMethod {
#define TAPDASH_ANDROID_METHOD_NAME(name, strings) name,
    TAPDASH_ANDROID_METHODS(TAPDASH_ANDROID_METHOD_NAME)
#undef TAPDASH_ANDROID_METHOD_NAME
};

// A method's name on the Java side and the number of strings it takes.
struct AndroidMethodSignature {
    const char* name;
    std::size_t strings;
};

inline constexpr AndroidMethodSignature kAndroidMethods[] = {
#define TAPDASH_ANDROID_METHOD_SIGNATURE(name, strings) {#name, strings},
    TAPDASH_ANDROID_METHODS(TAPDASH_ANDROID_METHOD_SIGNATURE)
#undef TAPDASH_ANDROID_METHOD_SIGNATURE
};

constexpr const AndroidMethodSignature& SignatureOf(AndroidMethod method) {
    return kAndroidMethods[static_cast<std::size_t>(method)];
}

// The method of that name on the Java side, if the game calls one.
constexpr std::optional<AndroidMethod> AndroidMethodNamed(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kAndroidMethods); ++i) {
        if (kAndroidMethods[i].name == name) return static_cast<AndroidMethod>(i);
    }
    return std::nullopt;
}
