// The table as the page reads it: whatever builds the text, the page must get every row of
// the table, in order, with the same numbers, as well-formed JSON.
#include "frontend/InputBindings.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using frontend::InputBindings;

TEST(InputBindingsJsonTest, HoldsEveryRowOfTheTableAndTheStickThresholds) {
    const nlohmann::json json = nlohmann::json::parse(InputBindings::Json());

    const auto keys = InputBindings::Keys();
    ASSERT_EQ(json.at("keys").size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i].name);
        const nlohmann::json& row = json["keys"][i];
        EXPECT_EQ(row.size(), 3u);
        EXPECT_EQ(row.at("key"), keys[i].key);
        EXPECT_EQ(row.at("shift"), keys[i].shift);
        EXPECT_EQ(row.at("action"), static_cast<int>(keys[i].action));
    }

    const auto pads = InputBindings::Pads();
    ASSERT_EQ(json.at("pads").size(), pads.size());
    for (std::size_t i = 0; i < pads.size(); ++i) {
        SCOPED_TRACE(pads[i].name);
        const nlohmann::json& row = json["pads"][i];
        EXPECT_EQ(row.size(), 4u);
        EXPECT_EQ(row.at("button"), pads[i].button);
        EXPECT_EQ(row.at("axis"), pads[i].axis);
        EXPECT_EQ(row.at("sign"), pads[i].sign);
        EXPECT_EQ(row.at("action"), static_cast<int>(pads[i].action));
    }

    // Written as the page's JavaScript will read them back: 0.5 and 0.3, not 0.300000012.
    EXPECT_EQ(json.at("stickPressed").dump(), "0.5");
    EXPECT_EQ(json.at("stickReleased").dump(), "0.3");
    EXPECT_EQ(json.size(), 4u);
}

}  // namespace
