#include "frontend/AndroidStandIn.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/Android.h"
#include "engine/AndroidMethod.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace frontend {

AndroidStandIn::AndroidStandIn(double rewardSeconds, std::string note)
    : m_rewardSeconds(rewardSeconds), m_note(std::move(note)) {}

void AndroidStandIn::Report(const std::string& line) const {
    if (m_reporter) {
        m_reporter(line);
    } else {
        engine::Log::Problem(line);
    }
}

void AndroidStandIn::CallActivity(std::string_view method, const std::vector<std::string>& args) {
    std::string line = "android: " + std::string(method);
    for (const std::string& arg : args) line += " \"" + arg + "\"";
    Report(line);

    // A call the game does not know is only reported: the line above says it all.
    const std::optional<AndroidMethod> known = AndroidMethodNamed(method);
    if (!known) return;
    switch (*known) {
        case AndroidMethod::ADShowReward: Show(AdKind::Reward); return;
        case AndroidMethod::ADShowChaPing: Show(AdKind::Interstitial); return;
        case AndroidMethod::ADShowNative: Show(AdKind::Native); return;
        case AndroidMethod::ADShowQuit:
            // On a phone the activity ends itself here; the game has already saved.
            if (engine::Engine::Exists()) engine::Engine::Current().RequestQuit();
            return;
        // Banners, pages and the interval variants have nothing to show without a phone: the
        // line above is all a developer needs to see that the game asked for them. Every
        // method is named here, so a new one is a decision of its own.
        case AndroidMethod::ADShowKaiPing:
        case AndroidMethod::ADShowBanner:
        case AndroidMethod::ADShowNative_IntervalTime:
        case AndroidMethod::ADShowNative_IntervalNumber:
        case AndroidMethod::MoreExciting:
        case AndroidMethod::ADShowMobileType:
        case AndroidMethod::YinSiZhengCe:
        case AndroidMethod::DisableShowBanner:
        case AndroidMethod::EnableShowBanner:
        case AndroidMethod::DestroyNativeAd: return;
    }
}

void AndroidStandIn::Show(AdKind kind) {
    if (kind == AdKind::Native) {
        m_native = true;
        return;
    }
    m_fullScreen.push_back(Overlay{kind, kind == AdKind::Reward ? m_rewardSeconds : 0.0,
                                   kind == AdKind::Interstitial ? kInterstitialLoadSeconds : 0.0});
}

bool AndroidStandIn::FullScreenShown() const {
    return !m_fullScreen.empty() && m_fullScreen.front().loading <= 0;
}

const AndroidStandIn::Overlay* AndroidStandIn::Current() const {
    if (FullScreenShown()) return &m_fullScreen.front();
    return m_native ? &m_nativeOverlay : nullptr;
}

void AndroidStandIn::Answer(const std::string& text) {
    Report("android: answers " + std::string(kRewardOperation) + " \"" + text + "\"");
    engine::Android::Messages().Post({kRewardTarget, kRewardOperation, text});
}

void AndroidStandIn::Advance(double realSeconds) {
    if (m_fullScreen.empty()) return;
    if (m_fullScreen.front().loading > 0) {
        m_fullScreen.front().loading -= realSeconds;
        return;
    }
    if (m_fullScreen.front().kind != AdKind::Reward) return;
    Overlay& reward = m_fullScreen.front();
    reward.secondsLeft -= realSeconds;
    if (reward.secondsLeft > 0) return;
    m_fullScreen.pop_front();
    Answer("Reward");
}

void AndroidStandIn::CloseCurrent() {
    if (!FullScreenShown()) {
        m_native = false;
        return;
    }
    const AdKind kind = m_fullScreen.front().kind;
    m_fullScreen.pop_front();
    if (kind == AdKind::Reward) Answer("fail: closed early");
}

double AndroidStandIn::NextChangeIn() const {
    if (m_fullScreen.empty()) return engine::kNever;
    const Overlay& front = m_fullScreen.front();
    if (front.loading > 0) return front.loading;
    if (front.kind != AdKind::Reward) return engine::kNever;
    // The countdown shows whole seconds: the next one is shown when the time left falls to it.
    const double left = front.secondsLeft;
    return std::max(0.0, left - (std::ceil(left) - 1));
}

int AndroidStandIn::CountdownShown() const {
    const Overlay* shown = Current();
    if (!shown || shown->kind != AdKind::Reward) return 0;
    return static_cast<int>(std::ceil(shown->secondsLeft));
}

}  // namespace frontend
