/*
 * Checks the conversions between UTF-8, Java's UTF-16 and modified UTF-8 against expected bytes
 * and code units written out by hand. One table drives a parameterised test in each direction,
 * with malformed input among its rows. A loop then sends the code points from 1 upwards,
 * surrogates excepted, through both directions, and a last test covers the two places where
 * modified UTF-8 differs.
 */
#include "platform/jni/JniStrings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;
using platform::Utf16ToUtf8;
using platform::Utf8ToModifiedUtf8;
using platform::Utf8ToUtf16;

constexpr char16_t R = 0xFFFD;  // the replacement character

struct Utf8Case {
    // Also becomes the test's name suffix, so it must be unique in its table and hold only
    // letters, digits or underscores.
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

// GoogleTest finds this by argument-dependent lookup, so a failure shows the row's name instead of
// the struct's raw bytes.
void PrintTo(const Utf8Case& c, std::ostream* os) {
    *os << c.name;
}

class Utf8ToUtf16Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ToUtf16Test, Converts) {
    EXPECT_EQ(Utf8ToUtf16(GetParam().utf8), GetParam().utf16);
}

// U+1F381 shows the pair arithmetic: less 0x10000 it is 0xF381, whose upper bits 0x3C give 0xD83C
// and whose low ten bits 0x381 give 0xDF81. ED A0 80 yields three replacements because A0 may not
// follow ED, while E4 BD is a valid start cut short and yields one. Some literals are split
// because a hex escape would swallow a following b or A as another digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8ToUtf16Test,
    ::testing::Values(
        Utf8Case{"Empty", "", u""}, Utf8Case{"Ascii", "Reward", u"Reward"},
        Utf8Case{"Chinese", "金币", {0x91D1, 0x5E01}},
        Utf8Case{"EmojiBecomesSurrogatePair", "🎁", {0xD83C, 0xDF81}},
        Utf8Case{"LastCodePoint", "\xF4\x8F\xBF\xBF", {0xDBFF, 0xDFFF}},
        Utf8Case{"EmbeddedNul", "a\0b"s, u"a\0b"s},
        // Broken input: one replacement per maximal broken piece, and nothing swallowed.
        Utf8Case{"BadLead",
                 "a\xFF"
                 "b",
                 {u'a', R, u'b'}},
        Utf8Case{"LoneContinuation", "\x80", {R}}, Utf8Case{"OverlongNul", "\xC0\x80", {R, R}},
        Utf8Case{"OverlongThreeBytes", "\xE0\x80\xAF", {R, R, R}},
        Utf8Case{"EncodedSurrogate", "\xED\xA0\x80", {R, R, R}},
        Utf8Case{"AboveUnicode", "\xF4\x90\x80\x80", {R, R, R, R}},
        Utf8Case{"TruncatedAtEnd", "\xE4\xBD", {R}},
        Utf8Case{"TruncatedBeforeAscii",
                 "\xF0\x9F\x8E"
                 "A",
                 {R, u'A'}}),
    [](const auto& info) { return std::string(info.param.name); });

struct Utf16Case {
    const char* name;
    std::u16string utf16;
    std::string utf8;
};

void PrintTo(const Utf16Case& c, std::ostream* os) {
    *os << c.name;
}

class Utf16ToUtf8Test : public ::testing::TestWithParam<Utf16Case> {};

TEST_P(Utf16ToUtf8Test, Converts) {
    EXPECT_EQ(Utf16ToUtf8(GetParam().utf16), GetParam().utf8);
}

// A high surrogate without its low half costs one replacement and the next unit is still
// converted, so 0xD83D, x becomes EF BF BD, x.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf16ToUtf8Test,
    ::testing::Values(Utf16Case{"Empty", u"", ""}, Utf16Case{"Chinese", {0x5956, 0x52B1}, "奖励"},
                      Utf16Case{"SurrogatePair", {0xD83D, 0xDE97}, "🚗"},
                      Utf16Case{"EmbeddedNul", u"a\0b"s, "a\0b"s},
                      Utf16Case{"LoneHighAtEnd", {u'a', 0xD83D}, "a\xEF\xBF\xBD"},
                      Utf16Case{"HighBeforeNonLow", {0xD83D, u'x'}, "\xEF\xBF\xBDx"},
                      Utf16Case{"LoneLow", {0xDE97, u'x'}, "\xEF\xBF\xBDx"},
                      Utf16Case{"ReversedPair", {0xDE97, 0xD83D}, "\xEF\xBF\xBD\xEF\xBF\xBD"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every scalar value survives the trip out to Java's UTF-16 and back, with the UTF-8 length
// its range calls for.
TEST(JniStrings, EveryCodePointRoundTrips) {
    // Starts at 1; zero is covered by the EmbeddedNul rows.
    for (char32_t cp = 1; cp <= 0x10FFFF; ++cp) {
        // A lone surrogate would come back as U+FFFD and could not round-trip.
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        std::u16string utf16;
        if (cp < 0x10000) {
            utf16.assign(1, static_cast<char16_t>(cp));
        } else {
            utf16 = {static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)),
                     static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF))};
        }
        const std::string utf8 = Utf16ToUtf8(utf16);
        const std::size_t expectedLength = cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
        // ASSERT rather than EXPECT, so a broken range stops at its first code point instead of
        // reporting thousands.
        ASSERT_EQ(utf8.size(), expectedLength) << std::hex << static_cast<unsigned>(cp);
        ASSERT_EQ(Utf8ToUtf16(utf8), utf16) << std::hex << static_cast<unsigned>(cp);
    }
}

TEST(JniStrings, ModifiedUtf8SpellsNulAndSupplementaryCharactersTheJavaWay) {
    EXPECT_EQ(Utf8ToModifiedUtf8("com.tapdash.player"), "com.tapdash.player");
    EXPECT_EQ(Utf8ToModifiedUtf8("a\0b"s),
              "a\xC0\x80"
              "b");
    EXPECT_EQ(Utf8ToModifiedUtf8("金"), "金");
    // Each surrogate is encoded as three bytes of its own: D83C becomes ED A0 BC and DF81 becomes
    // ED BE 81, six bytes in place of four.
    EXPECT_EQ(Utf8ToModifiedUtf8("🎁"), "\xED\xA0\xBC\xED\xBE\x81");
}

}  // namespace
