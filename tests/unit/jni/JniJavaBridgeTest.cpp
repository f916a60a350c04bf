#include "platform/jni/JniJavaBridge.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "../ads/AdvertisingSystemTestAccess.h"
#include "TestJvm.h"
#include "ads/AdvertisingSystem.h"
#include "engine/Android.h"
#include "platform/jni/JniStrings.h"
#include "platform/jni/LocalRef.h"

namespace {

using namespace std::string_literals;
using engine::Android;
using engine::InboundMessage;
using engine::JavaCall;
using engine::JavaException;
using platform::JniJavaBridge;
using platform::LocalRef;

constexpr const char* kSupport = "com.tapdash.test.TestSupport";

// Object name, operation, text: comparable and printable, unlike the engine's message.
using Message = std::tuple<std::string, std::string, std::string>;

std::vector<Message> TakeMessages() {
    std::vector<Message> taken;
    for (InboundMessage& m : Android::Messages().TakeAll()) {
        taken.emplace_back(std::move(m.objectName), std::move(m.operation), std::move(m.text));
    }
    return taken;
}

// Every test starts with the test activity installed, the real bridge in place and nothing
// recorded or queued; every test must end with no Java exception pending and without a
// complaint from -Xcheck:jni.
class JniTest : public ::testing::Test {
protected:
    void SetUp() override {
        env = TestJvm::Env();
        JniJavaBridge::RegisterNatives(env);
        TestJvm::CallStatic(kSupport, "useTestActivity", "()V");
        TestJvm::TakeActivityCalls();
        Android::Messages().TakeAll();
        Android::SetBridge(std::make_shared<JniJavaBridge>(TestJvm::Vm()));
        m_outputBefore = TestJvm::Output().size();
    }

    void TearDown() override {
        EXPECT_FALSE(env->ExceptionCheck());
        EXPECT_EQ(NewVmOutput().find("WARNING"), std::string::npos) << NewVmOutput();
        Android::SetBridge(nullptr);
    }

    std::string NewVmOutput() const { return TestJvm::Output().substr(m_outputBefore); }

    // Sends a message the way an ad SDK's callback does, from a Java thread of its own.
    void SendFromJavaThread(jstring objectName, jstring operation, jstring text) {
        TestJvm::CallStatic(kSupport, "sendFromJavaThread",
                            "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                            {JObject(objectName), JObject(operation), JObject(text)});
    }

    JNIEnv* env = nullptr;

private:
    std::size_t m_outputBefore = 0;
};

LocalRef<jstring> JavaString(JNIEnv* env, std::string_view utf8) {
    return LocalRef<jstring>(env, platform::NewJavaString(env, utf8));
}

// The eleven advertising operations, in their table's order.
void CallEveryAdvertisingOperation() {
    AdvertisingSystem::ADShowKaiPing();
    AdvertisingSystem::ADShowBanner();
    AdvertisingSystem::ADShowReward("Reward");
    AdvertisingSystem::ADShowNative();
    AdvertisingSystem::ADShowNative_IntervalTime();
    AdvertisingSystem::ADShowNative_IntervalNumber();
    AdvertisingSystem::ADShowChaPing();
    AdvertisingSystem::ADShowQuit();
    AdvertisingSystem::ADShowMoreExciting();
    AdvertisingSystem::ADShowMobileType();
    AdvertisingSystem::YinSiZhengCe();
}

TEST_F(JniTest, EveryAdvertisingCallReachesTheActivity) {
    CallEveryAdvertisingOperation();
    // The ad host's own three calls.
    AdvertisingSystem::CallAndroid(AndroidMethod::DisableShowBanner);
    AdvertisingSystem::CallAndroid(AndroidMethod::EnableShowBanner);
    AdvertisingSystem::CallAndroid(AndroidMethod::DestroyNativeAd);

    const std::vector<JavaCall> expected = {
        {"ADShowKaiPing", {}},
        {"ADShowBanner", {}},
        {"ADShowReward", {"Reward"}},
        {"ADShowNative", {}},
        {"ADShowNative_IntervalTime", {}},
        {"ADShowNative_IntervalNumber", {}},
        {"ADShowChaPing", {}},
        {"ADShowQuit", {}},
        {"MoreExciting", {}},
        {"ADShowMobileType", {}},
        {"YinSiZhengCe", {}},
        {"DisableShowBanner", {}},
        {"EnableShowBanner", {}},
        {"DestroyNativeAd", {}},
    };
    EXPECT_EQ(TestJvm::TakeActivityCalls(), expected);
    // The test activity answers a rewarded ad at once, from inside the call.
    EXPECT_EQ(TakeMessages(),
              (std::vector<Message>{{"AdEmpty", "ReceiveRewardFromAndroid", "Reward"}}));
}

TEST_F(JniTest, SeveralStringArgumentsArePassedInOrder) {
    Android::Bridge().CallActivity("TwoStrings", {"一", "二"});
    EXPECT_EQ(TestJvm::TakeActivityCalls(), (std::vector<JavaCall>{{"TwoStrings", {"一", "二"}}}));
}

struct TextCase {
    const char* name;
    std::string sent;
    std::string received;  // what the Java side sees, read back as UTF-8
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class JniTextTest : public JniTest, public ::testing::WithParamInterface<TextCase> {};

// Out through ADShowReward, back through the activity's sendMessage answer.
TEST_P(JniTextTest, TextRoundTripsThroughTheActivity) {
    const TextCase& text = GetParam();
    AdvertisingSystem::ADShowReward(text.sent);

    EXPECT_EQ(TestJvm::TakeActivityCalls(),
              (std::vector<JavaCall>{{"ADShowReward", {text.received}}}));
    EXPECT_EQ(TakeMessages(),
              (std::vector<Message>{{"AdEmpty", "ReceiveRewardFromAndroid", text.received}}));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, JniTextTest,
    ::testing::Values(TextCase{"Empty", "", ""},
                      TextCase{"Chinese", "看广告领取1000金币", "看广告领取1000金币"},
                      TextCase{"Emoji", "🎁🚗💨", "🎁🚗💨"}, TextCase{"EmbeddedNul", "a\0b"s, "a\0b"s},
                      // Bad UTF-8 from the game still makes a call, with U+FFFD in its place.
                      TextCase{"BrokenUtf8", "x\xFFy", "x\xEF\xBF\xBDy"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JniTest, MessagesFromAJavaThreadReachTheQueue) {
    SendFromJavaThread(JavaString(env, "AdEmpty").get(),
                       JavaString(env, "ReceiveRewardFromAndroid").get(),
                       JavaString(env, "Reward").get());
    SendFromJavaThread(JavaString(env, "AdEmpty").get(), JavaString(env, "ChangePlatform").get(),
                       JavaString(env, "广告😀").get());
    // Null strings from Java arrive as empty ones.
    SendFromJavaThread(nullptr, JavaString(env, "SetAdTagToTrue").get(), nullptr);
    // Java may hold half a surrogate pair; it arrives replaced, not cut short.
    const jchar broken[] = {0xD83D, u'x'};
    LocalRef<jstring> lone(env, env->NewString(broken, 2));
    SendFromJavaThread(JavaString(env, "AdEmpty").get(), JavaString(env, "ChangePlatform").get(),
                       lone.get());

    const std::vector<Message> expected = {
        {"AdEmpty", "ReceiveRewardFromAndroid", "Reward"},
        {"AdEmpty", "ChangePlatform", "广告😀"},
        {"", "SetAdTagToTrue", ""},
        {"AdEmpty", "ChangePlatform", "\xEF\xBF\xBDx"},
    };
    EXPECT_EQ(TakeMessages(), expected);
}

TEST_F(JniTest, AThreadUnknownToTheVmIsAttachedForTheCallAndDetachedWhenItEnds) {
    std::thread game([] { AdvertisingSystem::ADShowBanner(); });
    game.join();

    EXPECT_EQ(TestJvm::TakeActivityCalls(), (std::vector<JavaCall>{{"ADShowBanner", {}}}));
    const LocalRef<jstring> name = JavaString(env, "tapdash");
    EXPECT_EQ(TestJvm::CallStaticInt(kSupport, "countThreadsNamed", "(Ljava/lang/String;)I",
                                     {JObject(name.get())}),
              0);
}

TEST_F(JniTest, AJavaExceptionInTheMethodBecomesAJavaExceptionHereAndIsCleared) {
    try {
        Android::Bridge().CallActivity("Explode", {});
        ADD_FAILURE() << "no exception";
    } catch (const JavaException& error) {
        const std::string what = error.what();
        EXPECT_NE(what.find("Explode"), std::string::npos) << what;
        EXPECT_NE(what.find("java.lang.IllegalStateException: 广告 SDK 坏了"), std::string::npos)
            << what;
    }
    EXPECT_FALSE(env->ExceptionCheck());

    AdvertisingSystemTestAccess::CallAndroid("Explode");  // and through the ad code, silence
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(TestJvm::TakeActivityCalls(),
              (std::vector<JavaCall>{{"Explode", {}}, {"Explode", {}}}));
}

// Someone else's exception left on the thread: no JNI call may be made over it, so the call
// fails cleanly and leaves the thread clean.
TEST_F(JniTest, AnExceptionAlreadyPendingFailsTheCallAndIsCleared) {
    LocalRef<jclass> error(env, env->FindClass("java/lang/IllegalStateException"));
    ASSERT_TRUE(error);
    env->ThrowNew(error.get(), "left over");

    EXPECT_THROW(Android::Bridge().CallActivity("ADShowBanner", {}), JavaException);
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_TRUE(TestJvm::TakeActivityCalls().empty());
}

// The ways a phone's app can fail to be what the game expects.
struct MissingCase {
    const char* name;
    const char* playerClass;
    const char* field;
    const char* fieldType;
    const char* activitySetup;  // a static method of TestSupport
    const char* failedStep;     // in the bridge's message
};

void PrintTo(const MissingCase& c, std::ostream* os) {
    *os << c.name;
}

const MissingCase kMissing[] = {
    {"MissingClass", "com.tapdash.player.NoSuchPlayer", "currentActivity", "Landroid/app/Activity;",
     "useTestActivity", "no player class"},
    {"MissingField", "com.tapdash.player.TapdashPlayer", "noSuchActivity", "Landroid/app/Activity;",
     "useTestActivity", "no activity field"},
    {"FieldOfAnotherType", "com.tapdash.player.TapdashPlayer", "currentActivity",
     "Ljava/lang/String;", "useTestActivity", "no activity field"},
    {"NoActivityYet", "com.tapdash.player.TapdashPlayer", "currentActivity",
     "Landroid/app/Activity;", "useNoActivity", "no current activity"},
    {"MissingMethods", "com.tapdash.player.TapdashPlayer", "currentActivity",
     "Landroid/app/Activity;", "useBareActivity", "the activity has no method"},
};

class JniMissingTest : public JniTest, public ::testing::WithParamInterface<MissingCase> {
protected:
    void SetUp() override {
        JniTest::SetUp();
        const MissingCase& c = GetParam();
        TestJvm::CallStatic(kSupport, c.activitySetup, "()V");
        Android::SetBridge(
            std::make_shared<JniJavaBridge>(TestJvm::Vm(), c.playerClass, c.field, c.fieldType));
    }
};

TEST_P(JniMissingTest, TheBridgeThrowsNamingTheStep) {
    for (const JavaCall& call :
         {JavaCall{"ADShowBanner", {}}, JavaCall{"ADShowReward", {"Reward"}}}) {
        try {
            Android::Bridge().CallActivity(call.method, call.args);
            ADD_FAILURE() << "no exception for " << call.method;
        } catch (const JavaException& error) {
            EXPECT_NE(std::string(error.what()).find(GetParam().failedStep), std::string::npos)
                << error.what();
        }
        EXPECT_FALSE(env->ExceptionCheck());
    }
    EXPECT_TRUE(TestJvm::TakeActivityCalls().empty());
}

TEST_P(JniMissingTest, EveryAdvertisingCallStaysSilent) {
    CallEveryAdvertisingOperation();
    AdvertisingSystem::CallAndroid(AndroidMethod::DestroyNativeAd);

    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_TRUE(TestJvm::TakeActivityCalls().empty());
    EXPECT_EQ(Android::Messages().Pending(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, JniMissingTest, ::testing::ValuesIn(kMissing),
                         [](const auto& info) { return std::string(info.param.name); });

// The game's thread never returns to Java, so a reference the bridge forgot to delete would
// pile up for the whole run. Many calls, good and failing, must leave the VM holding exactly
// the local references it held before.
TEST_F(JniTest, CallsLeaveNoLocalReferencesBehind) {
    const int before = TestJvm::LiveLocalReferences();
    // In rounds, because once references pile up every JNI call gets slower with their number:
    // a leak should fail the test in a second, not time it out.
    constexpr int kRounds = 100;
    constexpr int kCallsPerRound = 1000;
    for (int round = 0; round < kRounds; ++round) {
        for (int i = 0; i < kCallsPerRound; ++i) {
            Android::Bridge().CallActivity("TwoStrings", {"一", "二"});
        }
        ASSERT_EQ(TestJvm::LiveLocalReferences(), before) << "round " << round;
    }
    EXPECT_EQ(TestJvm::TakeActivityCalls().size(), std::size_t{kRounds * kCallsPerRound});

    // Each failing step takes its own way out.
    TestJvm::CallStatic(kSupport, "useBareActivity", "()V");
    JniJavaBridge missingField(TestJvm::Vm(), JniJavaBridge::kPlayerClass, "noSuchActivity");
    JniJavaBridge missingClass(TestJvm::Vm(), "com.tapdash.player.NoSuchPlayer");
    for (int i = 0; i < 2000; ++i) {
        EXPECT_THROW(Android::Bridge().CallActivity("ADShowReward", {"Reward"}), JavaException);
        EXPECT_THROW(missingField.CallActivity("ADShowBanner", {}), JavaException);
        EXPECT_THROW(missingClass.CallActivity("ADShowBanner", {}), JavaException);
    }
    TestJvm::CallStatic(kSupport, "useTestActivity", "()V");
    for (int i = 0; i < 2000; ++i) {
        EXPECT_THROW(Android::Bridge().CallActivity("Explode", {}), JavaException);
    }
    TestJvm::CallStatic(kSupport, "useNoActivity", "()V");
    for (int i = 0; i < 2000; ++i) {
        EXPECT_THROW(Android::Bridge().CallActivity("ADShowBanner", {}), JavaException);
    }
    EXPECT_EQ(TestJvm::LiveLocalReferences(), before);
    TestJvm::TakeActivityCalls();
}

// Proves the count above can fail: leaking on purpose is seen, reference by reference.
TEST_F(JniTest, LeakedLocalReferencesAreCounted) {
    const int before = TestJvm::LiveLocalReferences();
    std::vector<jstring> leaked;
    for (int i = 0; i < 100; ++i) leaked.push_back(platform::NewJavaString(env, "leak"));
    EXPECT_EQ(TestJvm::LiveLocalReferences(), before + 100);
    for (jstring s : leaked) env->DeleteLocalRef(s);
    EXPECT_EQ(TestJvm::LiveLocalReferences(), before);
}

// What the Android app's library does when it is loaded, built here as a module of its own.
TEST_F(JniTest, LoadingTheLibraryBindsTheNativesAndInstallsTheBridge) {
    LocalRef<jclass> natives(env, env->FindClass("com/tapdash/player/TapdashNative"));
    ASSERT_TRUE(natives);
    ASSERT_EQ(env->UnregisterNatives(natives.get()), JNI_OK);
    Android::SetBridge(nullptr);

    const LocalRef<jstring> path = JavaString(env, TAPDASH_JNI_ONLOAD_PROBE);
    TestJvm::CallStatic(kSupport, "load", "(Ljava/lang/String;)V", {JObject(path.get())});

    EXPECT_EQ(Android::Recorder(), nullptr);  // the recording default is gone
    AdvertisingSystem::ADShowBanner();
    EXPECT_EQ(TestJvm::TakeActivityCalls(), (std::vector<JavaCall>{{"ADShowBanner", {}}}));
    SendFromJavaThread(JavaString(env, "AdEmpty").get(), JavaString(env, "SetAdTagToTrue").get(),
                       JavaString(env, "").get());
    EXPECT_EQ(TakeMessages(), (std::vector<Message>{{"AdEmpty", "SetAdTagToTrue", ""}}));
}

}  // namespace
