#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/NumberFormat.h"

namespace {

struct FloatCase {
    float value;
    std::string text;
};

// The amounts the upgrade panel writes, and what the general format does at its edges.
TEST(NumberFormatTest, FloatsHaveAtMostSevenDigitsAndNoTrailingZeros) {
    const std::vector<FloatCase> cases = {
        {1.2f, "1.2"},  // speed at level 1: 1 + 0.2 x 1 in single precision
        {1.0f + 0.2f * 7.0f, "2.4"},
        {20.2f, "20.2"},  // stamina at level 1
        {20.0f + 0.2f * 5.0f, "21"},
        {1.1f, "1.1"},  // recovery at level 1
        {0.2f, "0.2"},  // the gains
        {0.1f, "0.1"},
        {11.0f, "11"},  // sprint: a whole number stays whole
        {20.0f, "20"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {-2.5f, "-2.5"},
        {1234567.0f, "1234567"},
        {3.14159265f, "3.141593"},
        {0.0001f, "0.0001"},
        {12345678.0f, "1.234568E+07"},
    };
    for (const FloatCase& c : cases) EXPECT_EQ(NumberFormat::Float(c.value), c.text) << c.value;
}

TEST(NumberFormatTest, IntegersArePlainDecimalWithoutGrouping) {
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "0"}, {3000, "3000"}, {12345, "12345"}, {-7, "-7"}, {2147483647, "2147483647"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(NumberFormat::Int(value), text);
}

// The run screen's countdowns drop the fraction; they never round up to a second not left.
TEST(NumberFormatTest, CountdownsTruncateTowardZero) {
    const std::vector<FloatCase> cases = {
        {9.99f, "9"},  {0.5f, "0"},  {0.0f, "0"},   {799.6f, "799"},      {800.0f, "800"},
        {40.0f, "40"}, {-0.5f, "0"}, {-1.5f, "-1"}, {3e9f, "2147483647"},
    };
    for (const FloatCase& c : cases) EXPECT_EQ(NumberFormat::Truncated(c.value), c.text) << c.value;
}

}  // namespace
