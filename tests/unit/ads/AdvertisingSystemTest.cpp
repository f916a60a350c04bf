/*
 * Runs a table of advertising calls twice, first over a working recording bridge and then over one
 * that fails, and compares the method, arguments and log output with the table. The log sink notes
 * how many bridge calls exist when a line is written, which lets the first run prove that the line
 * comes before the call. A separate test checks that an error of another kind passes through to
 * the caller. The bridge and the log sinks are global, so each test sets them up and puts them
 * back.
 */
#include "ads/AdvertisingSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "AdvertisingSystemTestAccess.h"
#include "engine/Android.h"
#include "engine/Log.h"

namespace {

using engine::Android;
using engine::JavaCall;

struct LoggedLine {
    std::string text;
    std::size_t callsBefore;  // how many bridge calls had happened when the line was written
};

// One row of the table. The operation is a plain function pointer, so a lambda used here cannot
// capture anything. An empty logLine means that the call must write nothing.
struct AdCall {
    const char* name;
    void (*operation)();
    std::optional<std::string> logLine;
    JavaCall expected;
};

void PrintTo(const AdCall& call, std::ostream* os) {
    *os << call.name;
}

// The log line and the method are listed separately because they can differ. A reward request logs
// "ADShowReward:Reward" but passes "Reward" as an argument of "ADShowReward".
const AdCall kCalls[] = {
    {"KaiPing", &AdvertisingSystem::ADShowKaiPing, "ADShowKaiPing", {"ADShowKaiPing", {}}},
    {"Banner", &AdvertisingSystem::ADShowBanner, "ADShowBanner", {"ADShowBanner", {}}},
    {"Reward",
     [] { AdvertisingSystem::ADShowReward("Reward"); },
     "ADShowReward:Reward",
     {"ADShowReward", {"Reward"}}},
    // The award goes through untouched, whatever it holds.
    {"RewardText",
     [] { AdvertisingSystem::ADShowReward("金币 x1000 🎁"); },
     "ADShowReward:金币 x1000 🎁",
     {"ADShowReward", {"金币 x1000 🎁"}}},
    {"Native", &AdvertisingSystem::ADShowNative, "ADShowNative", {"ADShowNative", {}}},
    {"NativeIntervalTime",
     &AdvertisingSystem::ADShowNative_IntervalTime,
     "ADShowNative_IntervalTime",
     {"ADShowNative_IntervalTime", {}}},
    {"NativeIntervalNumber",
     &AdvertisingSystem::ADShowNative_IntervalNumber,
     "ADShowNative_IntervalNumber",
     {"ADShowNative_IntervalNumber", {}}},
    {"ChaPing", &AdvertisingSystem::ADShowChaPing, "ADShowChaPing", {"ADShowChaPing", {}}},
    {"Quit", &AdvertisingSystem::ADShowQuit, std::nullopt, {"ADShowQuit", {}}},
    {"MoreExciting",
     &AdvertisingSystem::ADShowMoreExciting,
     "ADShowMoreExciting",
     {"MoreExciting", {}}},
    {"MobileType",
     &AdvertisingSystem::ADShowMobileType,
     "ADShowMobileType",
     {"ADShowMobileType", {}}},
    {"YinSiZhengCe", &AdvertisingSystem::YinSiZhengCe, "YinSiZhengCe", {"YinSiZhengCe", {}}},
    // The ad host's direct calls write their own line; the helper itself writes none.
    {"CallAndroid",
     [] { AdvertisingSystem::CallAndroid(AndroidMethod::DestroyNativeAd); },
     std::nullopt,
     {"DestroyNativeAd", {}}},
    {"CallAndroidArgs",
     [] {
         // Goes through the access class, since this form takes any method name. The two arguments
         // must arrive in the same order.
         AdvertisingSystemTestAccess::CallAndroid("Custom", {"a", "b"});
     },
     std::nullopt,
     {"Custom", {"a", "b"}}},
};

class AdvertisingSystemTest : public ::testing::TestWithParam<AdCall> {
protected:
    void SetUp() override {
        Android::SetBridge(nullptr);  // a fresh recording bridge
        engine::Log::SetEnabled(true);
        engine::Log::SetSink([this](std::string_view line) {
            // The count is read at the moment of writing: 0 means that the line came before the
            // bridge call, 1 that it came after.
            m_lines.push_back({std::string(line), Android::Recorder()->Calls().size()});
        });
        engine::Log::SetProblemSink(
            [this](std::string_view line) { m_problems.emplace_back(line); });
    }

    void TearDown() override {
        // The sinks hold a pointer to this fixture, so they are removed before it is destroyed.
        engine::Log::SetSink({});
        engine::Log::SetProblemSink({});
        Android::SetBridge(nullptr);
    }

    // Exactly the operation's own line, or nothing for the silent ones.
    void ExpectOwnLogLineOnly(const AdCall& call) {
        std::vector<std::string> texts;
        for (const LoggedLine& line : m_lines) texts.push_back(line.text);
        if (call.logLine) {
            EXPECT_EQ(texts, std::vector<std::string>{*call.logLine});
        } else {
            // The streamed part is evaluated only when the check fails, so front() is never called
            // on an empty list.
            EXPECT_TRUE(texts.empty()) << texts.front();
        }
        EXPECT_TRUE(m_problems.empty());
    }

    std::vector<LoggedLine> m_lines;
    std::vector<std::string> m_problems;
};

TEST_P(AdvertisingSystemTest, ReachesItsActivityMethodAfterItsLogLine) {
    const AdCall& call = GetParam();
    call.operation();

    EXPECT_EQ(Android::Recorder()->Calls(), std::vector<JavaCall>{call.expected});
    ExpectOwnLogLineOnly(call);
    // For silent operations the list is empty and this loop checks nothing; the line above has
    // already covered them.
    for (const LoggedLine& line : m_lines) EXPECT_EQ(line.callsBefore, 0u) << line.text;
}

TEST_P(AdvertisingSystemTest, BridgeFailureIsDroppedSilently) {
    const AdCall& call = GetParam();
    Android::Recorder()->SetFailing(true);

    EXPECT_NO_THROW(call.operation());

    // A failing call is not recorded, yet the operation's line is still expected, as it is written
    // before the bridge is reached.
    EXPECT_TRUE(Android::Recorder()->Calls().empty());
    ExpectOwnLogLineOnly(call);  // nothing is said about the failure
}

INSTANTIATE_TEST_SUITE_P(Operations, AdvertisingSystemTest, ::testing::ValuesIn(kCalls),
                         [](const auto& info) { return std::string(info.param.name); });

// Only the bridge's own failures are expected from a phone; anything else is our bug and must
// not vanish into the ad code.
TEST(AdvertisingSystemFailures, OtherErrorsAreNotSwallowed) {
    struct BrokenBridge : engine::JavaBridge {
        void CallActivity(std::string_view, const std::vector<std::string>&) override {
            throw std::logic_error("bug");
        }
    };
    // This test has no fixture, so it restores the bridge itself. EXPECT_THROW does not end the
    // test on failure, so the last line is still reached.
    Android::SetBridge(std::make_shared<BrokenBridge>());
    EXPECT_THROW(AdvertisingSystem::ADShowBanner(), std::logic_error);
    Android::SetBridge(nullptr);
}

}  // namespace
