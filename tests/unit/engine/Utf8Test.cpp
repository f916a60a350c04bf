#include "engine/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

// What may go to a terminal: Chinese and emoji as they are; control characters, C1 controls
// and broken bytes escaped, each broken byte on its own.
TEST(Utf8, PrintableEscapesControlsAndBrokenBytesOnly) {
    struct Case {
        std::string text;
        bool valid;
        std::string printable;
    };
    const Case cases[] = {
        {"", true, ""},
        {"金币 🎁 Reward", true, "金币 🎁 Reward"},
        {"a\x1b[2Jb", true, "a\\x1B[2Jb"},
        {"tab\tnew\nline\r", true, "tab\\x09new\\x0Aline\\x0D"},
        {"nul\0end"s, true, "nul\\x00end"},
        {"del\x7f", true, "del\\x7F"},
        {"csi\xc2\x9b", true, "csi\\u009B"},
        {"\xff\xfe", false, "\\xFF\\xFE"},
        {"\xc0\x80", false, "\\xC0\\x80"},
        {"\xed\xa0\x80", false, "\\xED\\xA0\\x80"},
        {"\xf4\x90\x80\x80", false, "\\xF4\\x90\\x80\\x80"},
        {"cut \xe4\xbd", false, "cut \\xE4\\xBD"},
        {"\xe4\xbd"
         "A",
         false, "\\xE4\\xBDA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printable);
        EXPECT_EQ(engine::Utf8::IsValid(c.text), c.valid);
        EXPECT_EQ(engine::Utf8::Printable(c.text), c.printable);
        EXPECT_TRUE(engine::Utf8::IsValid(engine::Utf8::Printable(c.text)));
    }
}

}  // namespace
