// Where labels break, measured with a made-up font: a Chinese character (or any character
// outside ASCII) is 10 pixels wide, an ASCII one 5, so each case can be counted by hand. The
// same rules with the game's real font and label boxes are in tests/e2e/LineBreakTest.cpp.
#include "text/LineBreaker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

int FakeWidth(std::string_view run) {
    int width = 0;
    for (unsigned char c : run) {
        if (c < 0x80) width += 5;
        if (c >= 0xC0) width += 10;  // the first byte of a character outside ASCII
    }
    return width;
}

struct Case {
    const char* what;
    std::string text;
    int width;
    std::vector<std::string> lines;
};

class Breaks : public ::testing::TestWithParam<Case> {};

TEST_P(Breaks, AtTheWidthWhereTheRulesAllow) {
    const Case& c = GetParam();
    EXPECT_EQ(text::LineBreaker().Break(c.text, c.width, FakeWidth), c.lines) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    LineBreaker, Breaks,
    ::testing::Values(
        Case{"what fits stays on one line", "挑战成功", 40, {"挑战成功"}},
        Case{"between any two Chinese characters", "是否观看广告", 35, {"是否观", "看广告"}},
        // "奖励1000" would fit in 40 px; the number keeps its unit and both move on.
        Case{"a number never leaves its counted word",
             "获取奖励1000金币!",
             60,
             {"获取奖励", "1000金币!"}},
        Case{"nor its unit", "接受200米挑战", 40, {"接受", "200米挑", "战"}},
        Case{"nor a unit of two parts", "+0.5米/秒", 30, {"+0.5米/秒"}},
        Case{"a number alone is never split", "奖励1000", 30, {"奖励", "1000"}},
        Case{"closing punctuation never starts a line",
             "成功!请继续",
             20,
             {"成", "功!", "请继", "续"}},
        Case{"nor does a Chinese comma", "看完广告，提前关闭", 40, {"看完广", "告，提前", "关闭"}},
        Case{"a newline always breaks, and is not shown",
             "金币不足支付\n是否观看",
             200,
             {"金币不足支付", "是否观看"}},
        Case{"an empty line between two newlines", "甲\n\n乙", 100, {"甲", "", "乙"}},
        Case{"Latin words break at spaces, which are not shown",
             "tap to go faster",
             40,
             {"tap to", "go", "faster"}},
        Case{"a piece wider than the line stays whole", "100000000金币", 30, {"100000000金币"}},
        Case{"no width: newlines only", "挑战失败!\n请继续努力!", 0, {"挑战失败!", "请继续努力!"}},
        Case{"nothing: no lines", "", 100, {}}));

TEST(LineBreaker, TheUnitsAreTheCallersChoice) {
    const text::LineBreaker plain(std::vector<std::string>{});
    EXPECT_EQ(plain.Break("1000金币", 25, FakeWidth), (std::vector<std::string>{"1000", "金币"}));
    const text::LineBreaker withKm({"公里"});
    EXPECT_EQ(withKm.Break("跑了5公里", 30, FakeWidth),
              (std::vector<std::string>{"跑了", "5公里"}));
}

}  // namespace
