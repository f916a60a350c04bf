/*
 * Checks that a badge hides itself unless the store is OPPO, both inside the real ad host and with
 * no host at all.
 */
#include "ads/plat.h"

#include <gtest/gtest.h>

#include "AdHostFixture.h"

namespace {

class platTest : public AdHostFixture {
protected:
    engine::GameObject* Badge() {
        // Needs a live host, and looks the badge up afresh on each call.
        return AdEmpty::Instance->gameObject().FindChild("CustomCanvas/Badge-OPPO");
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) m_engine.Step(0.016f);
    }
};

TEST_F(platTest, BadgeIsHiddenOnItsFirstFrameOutsideOppo) {
    MakeHost();
    ASSERT_NE(Badge(), nullptr);
    ASSERT_NE(Badge()->GetComponent<plat>(), nullptr);
    m_engine.Step(0.016f);
    EXPECT_FALSE(Badge()->ActiveSelf());
    // The host's first frame switched the log off. Left off, the empty list below would prove
    // nothing.
    engine::Log::SetEnabled(true);
    m_lines.clear();
    Frames(3);
    EXPECT_TRUE(m_lines.empty()) << "switched off once, then left alone";
}

TEST_F(platTest, BadgeStaysOnOppoAndGoesOnTheFrameAfterTheStoreChanges) {
    MakeHost();
    // Neither "1" nor "2", so the store becomes OPPO.
    AdEmpty::Instance->ChangePlatform("2021");
    Frames(5);
    ASSERT_TRUE(Badge()->ActiveSelf());

    engine::Android::Messages().Post({"AdEmpty", "ChangePlatform", "1"});
    engine::Log::SetEnabled(true);
    m_lines.clear();
    // One step both delivers the message and hides the badge.
    m_engine.Step(0.016f);
    EXPECT_FALSE(Badge()->ActiveSelf());
    EXPECT_EQ(m_lines, std::vector<std::string>{"成功设置"});
}

TEST_F(platTest, WorksWithoutAnyHost) {
    auto badge = engine::GameObject::Create("Badge");
    badge->AddComponent<plat>();
    m_engine.Step(0.016f);
    EXPECT_FALSE(badge->ActiveSelf());
}

}  // namespace
