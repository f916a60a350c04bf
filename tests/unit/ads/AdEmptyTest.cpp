/*
 * Drives one ad host, built from the scene's own data, through direct calls, dialog clicks and
 * messages posted as if from Android, and judges it by what it leaves behind. The traces are the
 * calls held by the recording bridge, the captured log and problem lines, the time scale, and a
 * counter of paid rewards. A message takes effect within the frame that the fixture steps for it,
 * so its result can be checked on the next line. Calls and log lines pile up until cleared, which
 * is why many tests clear them between steps.
 */
#include "ads/AdEmpty.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdHostFixture.h"
#include "core/GameError.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/SceneManager.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/World.h"

// Reaches the loop-dialog offer, which nothing in the game calls.
class AdEmptyTestAccess {
public:
    static void ShowLoopDialog(AdEmpty& host) { host.ShowLoopDialog(); }
};

namespace {

using engine::JavaCall;
using Store = AdEmpty::platformName;
using Strings = std::vector<std::string>;

class AdEmptyTest : public AdHostFixture {
protected:
    // A pending reward that counts how often it was paid.
    MyAction<> CountingReward() {
        // The action keeps a pointer to the fixture, so it must not run after the test ends.
        // Actions from separate calls add to the same counter.
        return MyAction<>::From([this] { ++m_paid; });
    }
    // Any text but "1" and "2" selects OPPO, and "x" stands for such a text. A failed assertion
    // here leaves only this helper; the calling test runs on.
    void SetStore(Store store) {
        AdEmpty::Instance->ChangePlatform(store == Store::MI     ? "1"
                                          : store == Store::VIVO ? "2"
                                                                 : "x");
        ASSERT_EQ(AdEmpty::Instance->CurrentPlateform(), store);
    }
    // Both lookups are dereferenced unchecked, so the dialog must exist and the named child must
    // carry a Button.
    engine::Button& ButtonOf(engine::GameObject* dialog, const char* name) {
        return *dialog->FindChild(name)->GetComponent<engine::Button>();
    }

    // Each test gets a new fixture object, so the count starts at 0 every time.
    int m_paid = 0;
};

TEST_F(AdEmptyTest, FirstHostBecomesTheInstanceAndSurvivesSceneSwitches) {
    // The plain builder is used because StartedHost clears the log lines, and the lines from
    // waking up are what is compared next.
    engine::GameObject* host = MakeHost();

    EXPECT_EQ(m_lines, (Strings{"awake()...", "赋值自身instance"}));
    ASSERT_TRUE(AdEmpty::Instance);
    EXPECT_EQ(&AdEmpty::Instance->gameObject(), host);
    EXPECT_TRUE(host->KeepAlive());

    ASSERT_TRUE(m_engine.GetScenes().LoadNow(2, engine::LoadSceneMode::Single));
    // Carries out pending destruction, so that a host found afterwards has really outlived the
    // switch and is not just waiting to be removed.
    m_engine.GetWorld().FlushDestroyed();
    EXPECT_EQ(m_engine.GetWorld().FindRoot("AdEmpty"), host);
    EXPECT_TRUE(AdEmpty::Instance);
}

TEST_F(AdEmptyTest, LaterHostDestroysItselfAndTheFirstKeepsItsPendingReward) {
    engine::GameObject* first = MakeHost();
    AdEmpty::Instance->onReward = CountingReward();
    m_lines.clear();

    // The second host can be looked at only until a frame ends. Its checks therefore come before
    // the message below, which steps one.
    engine::GameObject* second = MakeHost();
    EXPECT_EQ(m_lines, (Strings{"awake()...", "销毁自身"}));
    EXPECT_TRUE(second->IsDestroyed());
    EXPECT_EQ(&AdEmpty::Instance->gameObject(), first);

    // With two hosts of the same name built, the answer must still reach the first one and the
    // reward it was holding.
    Message("AdEmpty", "ReceiveRewardFromAndroid", "Reward");
    EXPECT_EQ(m_paid, 1);
    EXPECT_TRUE(m_problems.empty());
}

TEST_F(AdEmptyTest, HostMadeAfterTheFirstIsGoneTakesItsPlace) {
    // No frame runs between the two hosts, so the first is destroyed but perhaps not yet removed.
    // The instance must already count it as gone, or the next host would destroy itself as a
    // duplicate.
    engine::World::Destroy(MakeHost());
    engine::GameObject* next = MakeHost();
    EXPECT_FALSE(next->IsDestroyed());
    EXPECT_EQ(&AdEmpty::Instance->gameObject(), next);
}

TEST_F(AdEmptyTest, FirstFrameSwitchesTheLogOffForGood) {
    MakeHost();
    // Building the host is not enough to set the tag; it changes during the first frame, together
    // with the log switch.
    EXPECT_FALSE(AdEmpty::Instance->HasAdTag());
    m_engine.Step(0.016f);
    EXPECT_FALSE(engine::Log::Enabled());
    EXPECT_TRUE(AdEmpty::Instance->HasAdTag());
}

struct PlatformCase {
    std::string index;
    Store store;
};

// GoogleTest calls this to show the parameter in its output. The quotes make the blanks in " 1"
// and "1 " visible.
void PrintTo(const PlatformCase& c, std::ostream* os) {
    *os << "\"" << c.index << "\"";
}

class ChangePlatformTest : public AdEmptyTest,
                           public ::testing::WithParamInterface<PlatformCase> {};

// Sent by the Android side as a message: exact, case-sensitive, "1" MI, "2" VIVO, else OPPO.
TEST_P(ChangePlatformTest, MessageSetsTheStoreByTheTable) {
    StartedHost();
    // Starts from a store other than the expected one, so a message that changed nothing would
    // fail. A case expecting MI starts on OPPO, and one expecting OPPO starts on MI.
    SetStore(GetParam().store == Store::OPPO ? Store::MI : Store::OPPO);
    Message("AdEmpty", "ChangePlatform", GetParam().index);
    EXPECT_EQ(AdEmpty::Instance->CurrentPlateform(), GetParam().store);
    EXPECT_TRUE(m_problems.empty());
}

// Two inputs select a store of their own and the rest are near misses that must land on OPPO. The
// last one is a full-width digit, whose bytes differ from the plain "1".
INSTANTIATE_TEST_SUITE_P(
    Table, ChangePlatformTest,
    ::testing::Values(PlatformCase{"1", Store::MI}, PlatformCase{"2", Store::VIVO},
                      PlatformCase{"0", Store::OPPO}, PlatformCase{"3", Store::OPPO},
                      PlatformCase{"", Store::OPPO}, PlatformCase{"MI", Store::OPPO},
                      PlatformCase{" 1", Store::OPPO}, PlatformCase{"1 ", Store::OPPO},
                      PlatformCase{"01", Store::OPPO}, PlatformCase{"１", Store::OPPO}));

// What one store should do with the two requests. The method lists are compared separately after
// each request, while the log lines cover both in order, since the log is not cleared in between.
struct StoreCase {
    Store store;
    Strings nativeNotForced;  // ADShowNative(false)
    Strings chaPing;          // ADShowChaPing()
    Strings lines;
};

void PrintTo(const StoreCase& c, std::ostream* os) {
    *os << (c.store == Store::VIVO ? "VIVO" : c.store == Store::MI ? "MI" : "OPPO");
}

class StoreRulesTest : public AdEmptyTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(StoreRulesTest, NativeAndInterstitialRequestsFollowTheStore) {
    const StoreCase& c = GetParam();
    AdEmpty& host = StartedHost();
    SetStore(c.store);

    host.ADShowNative(false);
    EXPECT_EQ(Methods(), c.nativeNotForced);
    // Cleared so that the next comparison sees the interstitial request alone.
    engine::Android::Recorder()->ClearCalls();
    host.ADShowChaPing();
    EXPECT_EQ(Methods(), c.chaPing);
    engine::Android::Recorder()->ClearCalls();
    EXPECT_EQ(m_lines, c.lines);

    // Forced natives and the twins ignore the store.
    host.ADShowNative(true);
    // On OPPO the member function above turned an interstitial into "ADShowNative", yet the static
    // twin must still reach "ADShowChaPing" there.
    AdEmpty::ADShowNative_Static();
    AdEmpty::ADShowChaPing_Static();
    EXPECT_EQ(Methods(), (Strings{"ADShowNative", "ADShowNative", "ADShowChaPing"}));
}

// On OPPO, for example, the unforced native request makes no call and writes one line. The
// interstitial request then calls "ADShowNative" and writes two more, which gives the three lines
// listed.
INSTANTIATE_TEST_SUITE_P(
    Stores, StoreRulesTest,
    ::testing::Values(
        StoreCase{Store::VIVO, {}, {"ADShowChaPing"}, {"非小米平台，原生已禁用", "ADShowChaPing"}},
        StoreCase{
            Store::MI, {"ADShowNative"}, {"ADShowChaPing"}, {"ADShowNative", "ADShowChaPing"}},
        StoreCase{Store::OPPO,
                  {},
                  {"ADShowNative"},
                  {"非小米平台，原生已禁用", "ADShowNative", "OPPO平台插屏自动转化为原生"}}));

TEST_F(AdEmptyTest, RewardAnswerPaysThePendingRewardExactlyOnce) {
    AdEmpty& host = StartedHost();
    host.onReward = CountingReward();
    host.ADShowReward("Reward");
    EXPECT_EQ(Calls(), (std::vector<JavaCall>{{"ADShowReward", {"Reward"}}}));
    EXPECT_TRUE(host.HasAdTag());

    // Stops time as it is while an ad is up, so that the return to 1 below can only come from the
    // answer.
    engine::Time::SetTimeScale(0);
    Message("AdEmpty", "ReceiveRewardFromAndroid", "Reward");
    EXPECT_EQ(m_paid, 1);
    // Paying empties the slot. That is why the two repeated answers below find nothing to pay and
    // the count stays at 1.
    EXPECT_FALSE(host.onReward);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);

    Message("AdEmpty", "ReceiveRewardFromAndroid", "Reward");
    Message("AdEmpty", "ReceiveRewardFromAndroid", "Reward");
    EXPECT_EQ(m_paid, 1);
    EXPECT_TRUE(m_problems.empty());
}

TEST_F(AdEmptyTest, NextRequestReplacesAPendingRewardThatWasNeverPaid) {
    AdEmpty& host = StartedHost();
    int first = 0;
    // Captures a local by reference, which holds because the action is replaced before the test
    // returns.
    host.onReward = MyAction<>::From([&] { ++first; });
    // A refused answer leaves the first reward in its slot, so it is the assignment below that
    // drops it, and the paying answer reaches only the second.
    Message("AdEmpty", "ReceiveRewardFromAndroid", "fail");
    host.onReward = CountingReward();
    Message("AdEmpty", "ReceiveRewardFromAndroid", "Reward");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(m_paid, 1);
}

TEST_F(AdEmptyTest, RewardThatAsksForTheNextRewardKeepsTheNewRequest) {
    AdEmpty& host = StartedHost();
    host.onReward = MyAction<>::From([this] {
        ++m_paid;
        // Assigns the slot while the slot's own action is running. The host has to empty the slot
        // before it calls the reward; emptying it afterwards would wipe out this new request.
        AdEmpty::Instance->onReward = CountingReward();
    });
    Message("AdEmpty", "ReceiveRewardFromAndroid", "Reward");
    EXPECT_EQ(m_paid, 1);
    EXPECT_TRUE(host.onReward);
    // The second answer pays the action stored by the first, taking the count from 1 to 2.
    Message("AdEmpty", "ReceiveRewardFromAndroid", "Reward");
    EXPECT_EQ(m_paid, 2);
}

// The label stands in for the text in test output, because some texts hold a zero byte, broken
// UTF-8 or 100000 characters.
struct Answer {
    const char* label;
    std::string text;
};

void PrintTo(const Answer& a, std::ostream* os) {
    *os << a.label;
}

class RefusedAnswerTest : public AdEmptyTest, public ::testing::WithParamInterface<Answer> {};

// Anything but exactly "Reward" pays nothing, keeps the reward pending, and still gives the
// game its time back.
TEST_P(RefusedAnswerTest, PaysNothingAndStillRestoresTheTimeScale) {
    AdEmpty& host = StartedHost();
    host.onReward = CountingReward();
    // Time is stopped first so that the check for 1.0 proves the refused answer restored it.
    engine::Time::SetTimeScale(0);
    Message("AdEmpty", "ReceiveRewardFromAndroid", GetParam().text);
    EXPECT_EQ(m_paid, 0);
    EXPECT_TRUE(host.onReward);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(m_problems.empty());
}

// Lengths are given where the bytes need them. Without the 7, the string would end at its zero
// byte and become plain "Reward", which pays. The 9 counts two leading bytes, six letters and one
// trailing byte.
INSTANTIATE_TEST_SUITE_P(
    Answers, RefusedAnswerTest,
    ::testing::Values(Answer{"fail", "fail"}, Answer{"RewardSpaceFail", "Reward fail"},
                      Answer{"RewardFail", "Rewardfail"}, Answer{"FailReward", "failReward"},
                      Answer{"FailInside", "load_failed"}, Answer{"LowerCase", "reward"},
                      Answer{"UpperCase", "REWARD"}, Answer{"TrailingSpace", "Reward "},
                      Answer{"LeadingSpace", " Reward"}, Answer{"Newline", "Reward\n"},
                      Answer{"Plural", "Rewards"}, Answer{"Empty", ""},
                      Answer{"EmbeddedNul", std::string("Reward\0", 7)},
                      Answer{"NotUtf8", std::string("\xff\xfeReward\xc3", 9)},
                      Answer{"VeryLong", std::string(100000, 'R')},
                      Answer{"RewardThenPadding", "Reward" + std::string(10000, ' ')}));

TEST_F(AdEmptyTest, OnlyTheThreeEntryPointsAreReachableByMessage) {
    AdEmpty& host = StartedHost();
    host.onReward = CountingReward();
    // These include real member functions of the host, a name in the wrong case and one with a
    // trailing space. Each must be refused with one problem line, so the list is cleared before
    // every message.
    for (const char* operation : {"ShowLoopDialog", "Btn_Yes", "ADShowReward", "ADShowQuit",
                                  "receiverewardfromandroid", "ChangePlatform "}) {
        m_problems.clear();
        Message("AdEmpty", operation, "Reward");
        EXPECT_EQ(m_problems.size(), 1u) << operation;
    }
    m_problems.clear();
    Message("AdEmptyX", "ReceiveRewardFromAndroid", "Reward");
    EXPECT_EQ(m_problems.size(), 1u);
    EXPECT_EQ(m_paid, 0);
    // Had "ADShowReward" or "ADShowQuit" got through, the bridge would hold a call by now.
    EXPECT_TRUE(Calls().empty());
    // Still the store the host started with, so "ChangePlatform " with its trailing space was not
    // taken for the real operation.
    EXPECT_EQ(host.CurrentPlateform(), Store::VIVO);

    m_problems.clear();
    Message("AdEmpty", "SetAdTagToTrue", "");
    Message("AdEmpty", "ChangePlatform", "1");
    Message("AdEmpty", "ReceiveRewardFromAndroid", "Reward");
    EXPECT_TRUE(m_problems.empty());
    EXPECT_EQ(host.CurrentPlateform(), Store::MI);
    EXPECT_EQ(m_paid, 1);
}

TEST_F(AdEmptyTest, RewardDialogYesRequestsTheAdAndPaysOnTheAnswer) {
    AdEmpty& host = StartedHost();
    // Stores the reward and opens the dialog, but sends nothing to the bridge until a button is
    // clicked.
    host.ShowRewardPanel("观看广告领取1000金币", CountingReward());
    engine::GameObject* dialog = host.RewardDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->ActiveInHierarchy());
    EXPECT_EQ(host.DialogText()->text(), "观看广告领取1000金币");
    EXPECT_TRUE(Calls().empty()) << "the player answers first";

    ButtonOf(dialog, "Button_Yes").Click();
    EXPECT_FALSE(dialog->ActiveSelf());
    // The click stops time while the ad is awaited, and the answer below starts it again.
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_EQ(Calls(), (std::vector<JavaCall>{{"ADShowReward", {"Reward"}}}));

    Message("AdEmpty", "ReceiveRewardFromAndroid", "Reward");
    EXPECT_EQ(m_paid, 1);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(AdEmptyTest, RewardDialogNoAsksForAnInterstitialByTheStoreRule) {
    AdEmpty& host = StartedHost();
    for (Store store : {Store::VIVO, Store::OPPO}) {
        SetStore(store);
        // The bridge keeps calls from the previous round, so they are cleared to leave only the
        // one made by this round's click.
        engine::Android::Recorder()->ClearCalls();
        host.ShowRewardPanel("再来一次？", CountingReward());
        ButtonOf(host.RewardDialog(), "Button_No").Click();
        EXPECT_FALSE(host.RewardDialog()->ActiveSelf());
        // Declining still asks for an ad, chosen as in the store table: VIVO gives "ADShowChaPing"
        // and OPPO gives "ADShowNative".
        EXPECT_EQ(Methods(), Strings{store == Store::OPPO ? "ADShowNative" : "ADShowChaPing"});
        EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    }
    EXPECT_EQ(m_paid, 0);
}

TEST_F(AdEmptyTest, RewardPanelWithoutTextRequestsTheAdAtOnce) {
    AdEmpty& host = StartedHost();
    // No button is clicked before the calls are read, so the request must have been sent inside
    // this call, with the reward already stored for the answer.
    host.ShowRewardPanel("", CountingReward());
    EXPECT_FALSE(host.RewardDialog()->ActiveSelf());
    EXPECT_EQ(Calls(), (std::vector<JavaCall>{{"ADShowReward", {"Reward"}}}));
    Message("AdEmpty", "ReceiveRewardFromAndroid", "Reward");
    EXPECT_EQ(m_paid, 1);
}

TEST_F(AdEmptyTest, RewardPanelWithTextOnlyShowsItAndRequestsTheAdAtOnce) {
    AdEmpty& host = StartedHost();
    // Set only to be overwritten: the overload that takes just a text puts an action of its own in
    // the slot.
    host.onReward = CountingReward();
    host.ShowRewardPanel("广告播放中");
    EXPECT_TRUE(host.RewardDialog()->ActiveSelf());
    EXPECT_EQ(host.DialogText()->text(), "广告播放中");
    EXPECT_EQ(Calls(), (std::vector<JavaCall>{{"ADShowReward", {"Reward"}}}));
    Message("AdEmpty", "ReceiveRewardFromAndroid", "Reward");
    EXPECT_EQ(m_paid, 0) << "the earlier reward was replaced by one that does nothing";
    // The slot is emptied after an answer even when the action in it did nothing.
    EXPECT_FALSE(host.onReward);
}

TEST_F(AdEmptyTest, LoopDialogIsNeverOfferedInTheFirstSceneAndAsksForANativeAdElsewhere) {
    // Whole scenes are loaded in this test, so it steps no frame, as the game manager's first
    // frame would start the entire game. That also rules out the message helper, which steps one.
    MakeHost();
    ASSERT_TRUE(m_engine.GetScenes().LoadNow(0, engine::LoadSceneMode::Single));
    AdEmpty& host = *AdEmpty::Instance;
    ASSERT_EQ(engine::SceneManager::ActiveSceneIndex(), 0);
    AdEmptyTestAccess::ShowLoopDialog(host);
    EXPECT_TRUE(Calls().empty());
    EXPECT_FALSE(host.LoopDialog()->ActiveSelf());

    ASSERT_TRUE(m_engine.GetScenes().LoadNow(1, engine::LoadSceneMode::Single));
    AdEmptyTestAccess::ShowLoopDialog(host);
    EXPECT_EQ(Methods(), Strings{"ADShowNative"}) << "forced, even on VIVO";
    ASSERT_TRUE(host.LoopDialog()->ActiveInHierarchy());

    // Stored so that the Yes button has something to replace. If it left this action in place, the
    // direct call below would raise the count to 1.
    host.onReward = CountingReward();
    ButtonOf(host.LoopDialog(), "Button_Yes").Click();
    EXPECT_FALSE(host.LoopDialog()->ActiveSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_EQ(Calls().back(), (JavaCall{"ADShowReward", {"Reward"}}));
    // A fatal check, because the next line runs the action and needs one to be there.
    ASSERT_TRUE(host.onReward);
    host.onReward();
    EXPECT_EQ(m_paid, 0) << "watching from the loop dialog pays nothing";

    AdEmptyTestAccess::ShowLoopDialog(host);
    ButtonOf(host.LoopDialog(), "Button_No").Click();
    EXPECT_FALSE(host.LoopDialog()->ActiveSelf());
    // Calls have piled up since the start of the test, so only the newest is compared.
    EXPECT_EQ(Calls().back().method, "ADShowChaPing");
}

TEST_F(AdEmptyTest, DialogButtonsAreWiredOncePerDialog) {
    AdEmpty& host = StartedHost();
    // The accessors are called repeatedly on purpose. If each lookup added its listeners again,
    // the three rounds here and the lookup below would leave four on a button instead of one.
    for (int i = 0; i < 3; ++i) {
        host.RewardDialog();
        host.LoopDialog();
        host.DialogText();
    }
    for (engine::GameObject* dialog : {host.RewardDialog(), host.LoopDialog()}) {
        EXPECT_EQ(ButtonOf(dialog, "Button_No").ListenerCount(), 1u);
        EXPECT_EQ(ButtonOf(dialog, "Button_Yes").ListenerCount(), 1u);
    }
}

TEST_F(AdEmptyTest, HostWithoutItsCanvasFindsNoDialogsAndFailsToShowThem) {
    nlohmann::json bare = HostData();
    // The dialogs live under the canvas, which is a child of the host, so dropping the children
    // removes them all.
    bare.erase("children");
    MakeHost(bare);
    AdEmpty& host = *AdEmpty::Instance;
    EXPECT_EQ(host.RewardDialog(), nullptr);
    EXPECT_EQ(host.LoopDialog(), nullptr);
    EXPECT_EQ(host.DialogText(), nullptr);
    // Accessors answer a missing dialog with null, while operations that need one raise a
    // GameError instead of using the null pointer.
    EXPECT_THROW(host.ShowRewardPanel("x", CountingReward()), GameError);
    EXPECT_THROW(host.Btn_Yes(), GameError);
    EXPECT_EQ(host.m_Canvas(), nullptr);

    // The canvas may also sit elsewhere, found by its tag.
    auto elsewhere = engine::GameObject::Create("SomeCanvas");
    // The canvas lookup returned null just above, so finding this object also shows that a failed
    // search is not remembered.
    elsewhere->SetTag("CustomCanvas");
    EXPECT_EQ(host.m_Canvas(), elsewhere.Get());
}

TEST_F(AdEmptyTest, CanvasIsTheHostsOwnAndDrawsOverTheGame) {
    AdEmpty& host = StartedHost();
    engine::GameObject* canvas = host.m_Canvas();
    ASSERT_NE(canvas, nullptr);
    // The parent check tells the host's own canvas from one found elsewhere by its tag.
    EXPECT_EQ(canvas->Parent(), &host.gameObject());
    EXPECT_EQ(canvas->Tag(), "CustomCanvas");
    ASSERT_NE(canvas->GetComponent<engine::Canvas>(), nullptr);
    EXPECT_EQ(canvas->GetComponent<engine::Canvas>()->sortingOrder, 100);
}

// The dialogs as the scene lays them out: hidden at first, a caption on every button.
TEST_F(AdEmptyTest, SceneDialogsCarryTheirWidgets) {
    AdEmpty& host = StartedHost();
    for (engine::GameObject* dialog : {host.RewardDialog(), host.LoopDialog()}) {
        // Fatal checks guard each pointer before it is dereferenced, so a missing widget fails the
        // test rather than crashing it.
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(dialog->ActiveSelf());
        for (const char* name : {"Button_No", "Button_Yes"}) {
            engine::GameObject* button = dialog->FindChild(name);
            ASSERT_NE(button, nullptr) << name;
            EXPECT_NE(button->GetComponent<engine::Image>(), nullptr);
            ASSERT_NE(button->FindChild("Text"), nullptr);
            EXPECT_FALSE(button->FindChild("Text")->GetComponent<engine::Text>()->text().empty());
            const engine::Rect rect = button->GetComponent<engine::RectTransform>()->CanvasRect();
            const engine::Rect box{60, 430, 600, 420};
            // Only the point rect.x, rect.y is tested against the box, not the button's whole
            // extent.
            EXPECT_TRUE(box.Contains(rect.x, rect.y)) << name;
        }
    }
    EXPECT_NE(host.DialogText(), nullptr);
}

// The log line and the activity method are kept apart because they can differ: Close writes
// "CloseNativeAd" but calls "DestroyNativeAd".
struct DirectCall {
    const char* name;
    void (AdEmpty::*operation)();
    const char* line;
    const char* method;
};

void PrintTo(const DirectCall& c, std::ostream* os) {
    *os << c.name;
}

class DirectCallTest : public AdEmptyTest, public ::testing::WithParamInterface<DirectCall> {};

TEST_P(DirectCallTest, WritesItsLineAndCallsTheActivityEvenWhenThatFails) {
    AdEmpty& host = StartedHost();
    (host.*GetParam().operation)();
    EXPECT_EQ(m_lines, Strings{GetParam().line});
    EXPECT_EQ(Calls(), (std::vector<JavaCall>{{GetParam().method, {}}}));

    // The same operation runs again on a bridge that now fails. The failure must neither escape as
    // an exception nor show up as a problem line.
    engine::Android::Recorder()->SetFailing(true);
    EXPECT_NO_THROW((host.*GetParam().operation)());
    EXPECT_TRUE(m_problems.empty());
}

// The last argument names each test after its case. GoogleTest needs such names to be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Direct, DirectCallTest,
                         ::testing::Values(DirectCall{"Disable", &AdEmpty::Btn_DisableShowBanner,
                                                      "DisableShowBanner", "DisableShowBanner"},
                                           DirectCall{"Enable", &AdEmpty::Btn_EnableShowBanner,
                                                      "EnableShowBanner", "EnableShowBanner"},
                                           DirectCall{"Close", &AdEmpty::Btn_CloseNativeAd,
                                                      "CloseNativeAd", "DestroyNativeAd"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every forwarding operation and its twin reach the activity method of the advertising call.
TEST_F(AdEmptyTest, ForwardingOperationsAndTheirTwinsCallTheActivity) {
    AdEmpty& host = StartedHost();
    // MI is the store whose table row lets an unforced native request through.
    SetStore(Store::MI);
    host.ADShowKaiPing();
    AdEmpty::ADShowKaiPing_Static();
    host.ADShowBanner();
    AdEmpty::ADShowBanner_Static();
    host.ADShowNative_IntervalTime();
    AdEmpty::ADShowNative_IntervalTime_Static();
    host.ADShowNative_IntervalNumber();
    AdEmpty::ADShowNative_IntervalNumber_Static();
    host.ADShowQuit();
    AdEmpty::ADShowQuit_Static();
    host.ADShowMoreExciting();
    AdEmpty::ADShowMoreExciting_Static();
    host.ADShowMobileType();
    AdEmpty::ADShowMobileType_Static();
    host.YinSiZhengCe();
    AdEmpty::YinSiZhengCe_Static();
    // Eight operations give sixteen entries, each member call followed by its twin. The method
    // name is not always the operation's own: ADShowMoreExciting reaches "MoreExciting".
    EXPECT_EQ(Methods(),
              (Strings{"ADShowKaiPing", "ADShowKaiPing", "ADShowBanner", "ADShowBanner",
                       "ADShowNative_IntervalTime", "ADShowNative_IntervalTime",
                       "ADShowNative_IntervalNumber", "ADShowNative_IntervalNumber", "ADShowQuit",
                       "ADShowQuit", "MoreExciting", "MoreExciting", "ADShowMobileType",
                       "ADShowMobileType", "YinSiZhengCe", "YinSiZhengCe"}));
}

}  // namespace
