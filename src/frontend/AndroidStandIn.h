#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/JavaBridge.h"

namespace frontend {

// What a phone's activity would do with the game's calls, where there is no phone (a desktop
// window, a browser page): advertisements are simulated overlays shown above the game,
// quitting ends the program, and the rewarded advertisement answers the ad host exactly as
// the phone does, through the message queue. This class is only the model (what is shown, for
// how long, what it answers); AdOverlay draws it and takes its clicks, so it works and is
// tested without a screen.
class AndroidStandIn final : public engine::JavaBridge {
public:
    enum class AdKind { Reward, Interstitial, Native };

    struct Overlay {
        AdKind kind;
        // Real seconds left until a rewarded advertisement has been watched to the end.
        double secondsLeft = 0;
        // Real seconds until an interstitial has loaded and shows.
        double loading = 0;
    };

    // A real interstitial takes a moment to load: the player reads the challenge's result
    // before it covers the screen.
    static constexpr double kInterstitialLoadSeconds = 1.0;

    // The scene object and operation a phone answers a rewarded advertisement with.
    static constexpr const char* kRewardTarget = "AdEmpty";
    static constexpr const char* kRewardOperation = "ReceiveRewardFromAndroid";

    // What a simulated advertisement says it is, on the desktop; another device (a browser
    // page) gives its own wording.
    static constexpr const char* kDesktopNote = "桌面版的模拟广告";

    explicit AndroidStandIn(double rewardSeconds = 3.0, std::string note = kDesktopNote);

    void CallActivity(std::string_view method, const std::vector<std::string>& args) override;

    // Real time passes (not game time: the game stops its clock while an advertisement plays).
    void Advance(double realSeconds);

    // The topmost advertisement on screen, if any. Full-screen ones (rewarded, interstitial)
    // come one at a time: a request made while one is shown (or an interstitial loads) waits
    // its turn. The native card lies under them and never holds them back.
    const Overlay* Current() const;
    bool NativeShown() const { return m_native; }
    // A rewarded advertisement or an interstitial covers the screen (not one still loading):
    // an ad break, during which the game itself is not heard.
    bool FullScreenShown() const;
    // The player closes the topmost advertisement. A rewarded one closed before its end pays
    // nothing, and the game is told so.
    void CloseCurrent();
    // The whole seconds still shown on a rewarded advertisement's countdown (3, 2, 1).
    int CountdownShown() const;
    // Real seconds until what it shows changes by itself: an interstitial's loading ends, a
    // rewarded advertisement's countdown shows its next second (engine::kNever: nothing does).
    double NextChangeIn() const;
    double RewardSeconds() const { return m_rewardSeconds; }
    // The line under a simulated advertisement's title, so nobody takes it for a real one.
    const std::string& Note() const { return m_note; }

    // Where the calls are reported; stderr by default (through engine::Log::Problem).
    void SetReporter(std::function<void(const std::string&)> reporter) {
        m_reporter = std::move(reporter);
    }

private:
    void Report(const std::string& line) const;
    void Show(AdKind kind);
    void Answer(const std::string& text);

    double m_rewardSeconds;
    std::string m_note;
    std::deque<Overlay> m_fullScreen;
    bool m_native = false;
    Overlay m_nativeOverlay{AdKind::Native, 0};
    std::function<void(const std::string&)> m_reporter;
};

}  // namespace frontend
