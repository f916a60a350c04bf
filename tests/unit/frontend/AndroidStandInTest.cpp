// The stand-in for the phone's activity, without a window: what each call shows,
// and what it answers the ad host through the message queue.
#include "frontend/AndroidStandIn.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/Android.h"
#include "engine/AndroidMethod.h"
#include "engine/Engine.h"
#include "frontend/AdOverlay.h"
#include "frontend/DrawList.h"

namespace {

using Kind = frontend::AndroidStandIn::AdKind;

class AndroidStandInTest : public testing::Test {
protected:
    AndroidStandInTest() {
        side.SetReporter([this](const std::string& line) { reported.push_back(line); });
        engine::Android::Messages().TakeAll();
    }

    std::vector<engine::InboundMessage> Answers() { return engine::Android::Messages().TakeAll(); }

    engine::Engine engine{engine::EngineOptions{}};
    frontend::AndroidStandIn side{3.0};
    std::vector<std::string> reported;
};

TEST_F(AndroidStandInTest, ARewardedAdvertisementWatchedToTheEndAnswersReward) {
    side.CallActivity("ADShowReward", {"Reward"});
    ASSERT_NE(side.Current(), nullptr);
    EXPECT_EQ(side.Current()->kind, Kind::Reward);
    EXPECT_EQ(side.CountdownShown(), 3);
    side.Advance(2.5);
    EXPECT_EQ(side.CountdownShown(), 1);
    EXPECT_TRUE(Answers().empty());
    side.Advance(0.6);
    EXPECT_EQ(side.Current(), nullptr);
    const auto answers = Answers();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].objectName, "AdEmpty");
    EXPECT_EQ(answers[0].operation, "ReceiveRewardFromAndroid");
    EXPECT_EQ(answers[0].text, "Reward");
}

TEST_F(AndroidStandInTest, ClosingARewardedAdvertisementEarlyAnswersFail) {
    side.CallActivity("ADShowReward", {"Reward"});
    side.Advance(1);
    side.CloseCurrent();
    EXPECT_EQ(side.Current(), nullptr);
    const auto answers = Answers();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_NE(answers[0].text.find("fail"), std::string::npos);
    // Time going on afterwards pays nothing more.
    side.Advance(5);
    EXPECT_TRUE(Answers().empty());
}

TEST_F(AndroidStandInTest, InterstitialAndNativeAdvertisementsCloseWithoutAnswer) {
    for (const auto& [method, kind] : {std::pair{"ADShowChaPing", Kind::Interstitial},
                                       std::pair{"ADShowNative", Kind::Native}}) {
        side.CallActivity(method, {});
        if (kind == Kind::Interstitial) {
            // It loads for a second first, as a real one does: the result stays readable.
            EXPECT_EQ(side.Current(), nullptr);
            side.Advance(0.9);
            EXPECT_EQ(side.Current(), nullptr);
            side.CloseCurrent();  // nothing shown yet, nothing closed
            side.Advance(0.11);
        }
        ASSERT_NE(side.Current(), nullptr) << method;
        EXPECT_EQ(side.Current()->kind, kind);
        side.Advance(60);  // they stay until closed
        ASSERT_NE(side.Current(), nullptr) << method;
        side.CloseCurrent();
        EXPECT_EQ(side.Current(), nullptr);
    }
    EXPECT_TRUE(Answers().empty());
}

TEST_F(AndroidStandInTest, RequestsMadeWhileOneIsShownWaitTheirTurn) {
    side.CallActivity("ADShowChaPing", {});
    side.CallActivity("ADShowReward", {"Reward"});
    EXPECT_EQ(side.Current(), nullptr) << "behind the interstitial that loads";
    side.Advance(frontend::AndroidStandIn::kInterstitialLoadSeconds);
    ASSERT_NE(side.Current(), nullptr);
    EXPECT_EQ(side.Current()->kind, Kind::Interstitial);
    // The reward's clock does not run while it waits behind the interstitial.
    side.Advance(10);
    side.CloseCurrent();
    ASSERT_NE(side.Current(), nullptr);
    EXPECT_EQ(side.Current()->kind, Kind::Reward);
    EXPECT_EQ(side.CountdownShown(), 3);
}

TEST_F(AndroidStandInTest, TheNativeCardNeverHoldsBackAFullScreenAdvertisement) {
    side.CallActivity("ADShowNative", {});
    side.CallActivity("ADShowReward", {"Reward"});
    ASSERT_NE(side.Current(), nullptr);
    EXPECT_EQ(side.Current()->kind, Kind::Reward);
    EXPECT_TRUE(side.NativeShown());
    side.Advance(3.1);
    EXPECT_EQ(Answers().size(), 1u);
    ASSERT_NE(side.Current(), nullptr);
    EXPECT_EQ(side.Current()->kind, Kind::Native);
    side.CloseCurrent();
    EXPECT_EQ(side.Current(), nullptr);
    EXPECT_TRUE(Answers().empty());
}

// Every method of the game's list but the three advertisements and the quit, and a method the
// game does not know, is only reported.
TEST_F(AndroidStandInTest, QuitEndsTheProgramAndOtherCallsAreOnlyReported) {
    const std::set<std::string> acted = {"ADShowReward", "ADShowChaPing", "ADShowNative",
                                         "ADShowQuit"};
    std::size_t calls = 0;
    for (const AndroidMethodSignature& signature : kAndroidMethods) {
        if (acted.contains(signature.name)) continue;
        side.CallActivity(signature.name, std::vector<std::string>(signature.strings, "x"));
        EXPECT_EQ(side.Current(), nullptr) << signature.name;
        ++calls;
    }
    side.CallActivity("NoSuchMethod", {"x"});
    EXPECT_EQ(side.Current(), nullptr);
    EXPECT_EQ(reported.back(), "android: NoSuchMethod \"x\"");
    EXPECT_FALSE(engine.QuitRequested());
    side.CallActivity("ADShowQuit", {});
    EXPECT_TRUE(engine.QuitRequested());
    EXPECT_EQ(calls, std::size(kAndroidMethods) - acted.size());
    EXPECT_EQ(reported.size(), calls + 2);
    EXPECT_EQ(reported.front(), "android: ADShowKaiPing");
    EXPECT_TRUE(Answers().empty());
}

// The simulated advertisements say where they are simulated: the desktop's own words unless the
// device gives its own.
TEST_F(AndroidStandInTest, TheOverlaySaysOnWhichDeviceTheAdvertisementIsSimulated) {
    auto captions = [](frontend::AndroidStandIn& ads) {
        frontend::AdOverlay overlay{ads};
        frontend::DrawList list;
        overlay.AddTo(list);
        std::vector<std::string> texts;
        for (const frontend::DrawItem& item : list.Items()) {
            if (item.kind == frontend::DrawItem::Kind::Label) texts.push_back(*item.text);
        }
        return texts;
    };
    frontend::AndroidStandIn web{3.0, "网页版的模拟广告"};
    for (frontend::AndroidStandIn* ads : {&side, &web}) {
        ads->SetReporter([](const std::string&) {});
        ads->CallActivity("ADShowNative", {});
        ads->CallActivity("ADShowChaPing", {});
        ads->Advance(frontend::AndroidStandIn::kInterstitialLoadSeconds);
    }
    // The interstitial over the native card: the card's captions come first.
    EXPECT_EQ(captions(side),
              (std::vector<std::string>{"原生广告", "桌面版的模拟广告", "关闭", "广告", "插屏广告",
                                        "（桌面版的模拟广告）", "关闭"}));
    EXPECT_EQ(captions(web),
              (std::vector<std::string>{"原生广告", "网页版的模拟广告", "关闭", "广告", "插屏广告",
                                        "（网页版的模拟广告）", "关闭"}));
}

}  // namespace
