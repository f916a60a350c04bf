// An SVG's own size read from its text, and the text re-sized for the pixels it will cover.
#include "platform/sdl/SvgText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using sdl::SvgText;

// Parses short SVG strings and checks the size that SvgText reports and the text it rewrites. A
// table covers where the size comes from and when Parse must return nothing. The resizing test
// parses its result again for the size, then searches the string itself, since the size alone
// would not show a doubled attribute or damaged content.
struct SizeCase {
    const char* name;
    std::string text;
    std::optional<std::pair<int, int>> size;
};

// Width and height win over the viewBox, which fills in for whichever is missing or a percentage:
// in the "100%" row the width comes from the viewBox (30) while the height stays 50. Points
// convert as 72 x 96 / 72 = 96 pixels.
const SizeCase kSizes[] = {
    {"width and height", R"(<svg width="240" height="96" viewBox="0 0 120 48"/>)", {{240, 96}}},
    {"viewBox alone", R"(<svg viewBox="0,0 400.5 200">)", {{401, 200}}},
    {"units at 96 dots an inch", R"(<svg width="72pt" height="1in">)", {{96, 96}}},
    {"a percentage falls back to the viewBox",
     R"(<svg width="100%" height="50" viewBox="0 0 30 40">)",
     {{30, 50}}},
    {"after a declaration and a comment naming <svg",
     "<?xml version=\"1.0\"?>\n<!-- an <svg width=\"9\"> in words -->\n"
     "<svg xmlns=\"http://www.w3.org/2000/svg\" width='64' height='32'>",
     {{64, 32}}},
    {"no size at all", R"(<svg xmlns="http://www.w3.org/2000/svg"><rect/></svg>)", std::nullopt},
    {"not an SVG", R"(<html width="10" height="10">)", std::nullopt},
    {"an unclosed root", R"(<svg width="10" height="10")", std::nullopt},
};

TEST(SvgText, ItsOwnSizeComesFromTheRootElement) {
    for (const SizeCase& test : kSizes) {
        const std::optional<SvgText> svg = SvgText::Parse(test.text);
        ASSERT_EQ(svg.has_value(), test.size.has_value()) << test.name;
        // Both sides agree that there is no size, so there is nothing further to compare.
        if (!svg) continue;
        EXPECT_EQ(svg->Width(), test.size->first) << test.name;
        EXPECT_EQ(svg->Height(), test.size->second) << test.name;
    }
}

TEST(SvgText, ResizedItFillsExactlyThePixelsAskedFor) {
    const std::string original =
        "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"240\" "
        "height=\"96\" viewBox=\"0 0 240 96\" preserveAspectRatio=\"xMidYMid meet\">"
        "<rect width=\"240\" height=\"96\"/></svg>";
    const std::string sized = SvgText::Parse(original)->SizedTo(337, 81);
    const std::optional<SvgText> again = SvgText::Parse(sized);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Width(), 337);
    EXPECT_EQ(again->Height(), 81);
    // Stretched, not fitted, and every attribute once: the rasteriser takes the first.
    EXPECT_NE(sized.find("preserveAspectRatio=\"none\""), std::string::npos);
    EXPECT_EQ(sized.find("meet"), std::string::npos);
    // The root tag is cut out because the rect inside has a width of its own, which must stay. The
    // search for its end starts at the root, past the declaration's own closing bracket.
    const std::size_t root = sized.find("<svg");
    const std::string rootTag = sized.substr(root, sized.find('>', root) - root);
    // The first and last match are the same place only if the name occurs once.
    EXPECT_EQ(rootTag.find("width"), rootTag.rfind("width")) << rootTag;
    EXPECT_EQ(rootTag.find("240\" height"), std::string::npos) << rootTag;
    // The old viewBox has to survive, as it maps the drawing's coordinates onto the new size.
    EXPECT_NE(sized.find("viewBox=\"0 0 240 96\""), std::string::npos);
    EXPECT_NE(sized.find("<rect width=\"240\" height=\"96\"/></svg>"), std::string::npos);

    // Without a viewBox one is made from its size, or the new size would crop the picture.
    const std::string bare = SvgText::Parse("<svg width=\"10\" height=\"20\"/>")->SizedTo(5, 5);
    EXPECT_NE(bare.find("viewBox=\"0 0 10"), std::string::npos) << bare;
    EXPECT_NE(bare.find("/>"), std::string::npos) << bare;
}

}  // namespace
