// The game's own messages broken into lines at their labels' widths and font sizes, measured
// with the real Chinese font through SDL_ttf, as the window draws them: at the full 720-pixel
// layout, in the default 450x800 window and in a 360x640 one. The messages come from the game
// itself, played headless by tapdash-sim; the boxes and sizes from the UI template.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameRun.h"
#include "platform/sdl/FontFinder.h"
#include "text/LineBreaker.h"

namespace e2e {
namespace {

using nlohmann::json;
using text::LineBreaker;

const std::string kMessage = "UICanvas/Panel-Message/BG/Text-Message";
const std::string kUpgrade = "UICanvas/Panel-Main/Panel-Upgrade/BG/";
const std::string kToMain =
    "frame 0.016\nclick UICanvas/Panel-Start/BG/Button-StartGame\nframes 105 0.016\n";

// A label's box and type as the UI template gives them, in layout pixels.
struct LabelBox {
    int width = 0;
    int fontSize = 32;
    bool bold = false;
    bool outlined = false;
};

std::optional<LabelBox> FindBox(const json& node, const std::string& path, int parentWidth) {
    const std::size_t slash = path.find('/');
    if (node.value("name", "") != path.substr(0, slash)) return std::nullopt;
    const json& rect = node.value("rect", json());
    const int width = rect.is_array() ? rect[2].get<int>() : parentWidth;
    if (slash != std::string::npos) {
        for (const json& child : node.value("children", json::array())) {
            if (auto box = FindBox(child, path.substr(slash + 1), width)) return box;
        }
        return std::nullopt;
    }
    for (const json& component : node.value("components", json::array())) {
        if (component.value("type", "") != "Text") continue;
        return LabelBox{width, component.value("fontSize", 32), component.value("bold", false),
                        component.contains("outline")};
    }
    return std::nullopt;
}

// The texts of every state the script printed.
std::vector<json> TextsOfStates(const GameRun& run, const std::string& name,
                                const std::string& script, const json& progress) {
    const std::filesystem::path prefs =
        run.Write(name + ".json", json{{"values", progress}}.dump());
    const std::filesystem::path lines = run.Write(name + ".sim", script);
    const RunResult result =
        run.Shell(ShellWords({TAPDASH_SIM, "--prefs", prefs.string(), lines.string()}));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::vector<json> texts;
    std::istringstream out(result.out);
    for (std::string line; std::getline(out, line);) {
        const json state = json::parse(line, nullptr, false);
        if (state.is_object() && state.contains("texts")) texts.push_back(state["texts"]);
    }
    return texts;
}

// Every message the game shows in its message box, and the upgrade panel's values, as the
// game writes them: the offers at every challenge level, the results, the coin offers.
std::map<std::string, std::string> GameTexts(const GameRun& run) {
    std::map<std::string, std::string> shown;  // text → the label that shows it
    auto keep = [&](const json& texts) {
        for (const auto& [path, text] : texts.items()) {
            const bool message = path == kMessage;
            const bool upgrade = path.rfind(kUpgrade, 0) == 0 &&
                                 (path.ends_with("/Text-Base") || path.ends_with("/Text-Upgrade"));
            if ((message || upgrade) && !text.get<std::string>().empty()) shown[text] = path;
        }
    };
    const std::string upgradeSpeed = kUpgrade + "Empty-Speed/Button-ConsumeCoin";
    const std::string panels =
        kToMain +
        "click UICanvas/Panel-Main/BG/Button-RemainCoin\nstate\n"
        "click UICanvas/Panel-Message/BG/Button-Cancel\n"
        "click UICanvas/Panel-Main/BG/Button-Upgrade\nstate\n"
        "click " +
        upgradeSpeed +
        "\nstate\n"
        "click UICanvas/Panel-Message/BG/Button-Cancel\n"
        "click " +
        kUpgrade +
        "Button-Close\n"
        "click UICanvas/Panel-Main/BG/Button-Car\n"
        "click UICanvas/Panel-Main/Panel-Car/BG/Empty-Car1/Button-Buy\nstate\n"
        "click UICanvas/Panel-Message/BG/Button-Cancel\n"
        "click UICanvas/Panel-Main/Panel-Car/BG/Button-Close\n"
        "click UICanvas/Panel-Main/BG/Button-Run\n"
        "click UICanvas/Panel-Message/BG/Button-Confirm\nframe 0.016\n"
        "click UICanvas/Panel-Run/BG/Button-Abandon\nstate\n";
    for (const json& texts : TextsOfStates(run, "panels", panels, json::object())) keep(texts);

    const std::string tap = "click UICanvas/Panel-Run/BG/Button-ClickToSpeedUp\n";
    const std::string won = kToMain +
                            "click UICanvas/Panel-Main/BG/Button-Run\n"
                            "click UICanvas/Panel-Message/BG/Button-Confirm\nframe 0.016\n" +
                            Repeat(Repeat(tap, 4) + "frame 0.1\n", 31) + "frames 40 0.1\nstate\n";
    for (const json& texts : TextsOfStates(run, "won", won, json::object())) keep(texts);
    std::string success;
    for (const auto& [text, path] : shown) {
        if (text.find("成功") != std::string::npos) success = text;
    }
    EXPECT_NE(success.find("1000"), std::string::npos) << "the first challenge was not won";

    // The offer of every challenge level; its reward is the one that level's success pays.
    const std::string offer = kToMain + "click UICanvas/Panel-Main/BG/Button-Run\nstate\n";
    for (int level = 0; level < 10; ++level) {
        for (const json& texts :
             TextsOfStates(run, "offer" + std::to_string(level), offer, {{"CurRunLevel", level}})) {
            keep(texts);
            const std::string text = texts.value(kMessage, "");
            const std::string_view before = "获取";
            const std::size_t from = text.find(before), to = text.find("金币");
            if (from == std::string::npos || to == std::string::npos) continue;
            if (success.find("1000") == std::string::npos) continue;
            const std::string reward = text.substr(from + before.size(), to - from - before.size());
            shown[std::string(success).replace(success.find("1000"), 4, reward)] = kMessage;
        }
    }
    return shown;
}

struct FontDeleter {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};

class LineBreak : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        s_font = sdl::FontFinder::FindChineseFont();
        std::ifstream in(TAPDASH_ASSET_DIR "/Resources/Prefabs/UICanvas.json");
        s_template = json::parse(in);
    }
    static void TearDownTestSuite() { TTF_Quit(); }

    // The font as the window opens it for a label of this size and weight.
    std::unique_ptr<TTF_Font, FontDeleter> Open(int pixelSize, bool bold) const {
        std::unique_ptr<TTF_Font, FontDeleter> font(
            TTF_OpenFontIndex(s_font->path.c_str(), pixelSize, s_font->index));
        if (font) {
            TTF_SetFontHinting(font.get(), TTF_HINTING_LIGHT);
            if (bold) TTF_SetFontStyle(font.get(), TTF_STYLE_BOLD);
        }
        return font;
    }

    static inline std::optional<sdl::FontFile> s_font;
    static inline json s_template;
};

// The breaks players saw go wrong: a reward cut inside its number, a unit alone on a line.
struct Expected {
    std::string text;
    double scale;
    std::vector<std::string> lines;
};
const Expected kExpected[] = {
    {"挑战成功!成功获取奖励1000金币!", 1.0, {"挑战成功!成功获取奖励", "1000金币!"}},
    {"挑战成功!成功获取奖励1000金币!", 0.625, {"挑战成功!成功获取奖励", "1000金币!"}},
    {"金币不足支付\n是否观看广告获取1000金币",
     0.625,
     {"金币不足支付", "是否观看广告获取", "1000金币"}},
};

bool StartsWithAny(const std::string& text, std::initializer_list<const char*> starts) {
    for (const char* start : starts) {
        if (text.starts_with(start)) return true;
    }
    return false;
}

// The numbers of a text, each with the unit or counted word after it if it has one:
// "200米", "1000金币", "+0.2米/秒", "11%".
std::vector<std::string> NumbersWithUnits(const std::string& text) {
    static const std::regex kNumber("[+]?[0-9][0-9.]*(米/秒|/秒|米|秒|金币|%)?");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kNumber);
         it != std::sregex_iterator(); ++it) {
        found.push_back(it->str());
    }
    return found;
}

// The lines one after the other, as the text reads without its breaks.
std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += line;
    return all;
}

// The lines as a failure shows them: [first][second].
std::string Bracketed(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += "[" + line + "]";
    return all;
}

// What every break must keep: nothing lost, every line in its box, no closing punctuation at
// the start of a line, and every number whole with its unit.
void ExpectWellBroken(const std::string& text, const std::vector<std::string>& lines, int width,
                      const LineBreaker::Measure& measure, const std::string& where) {
    std::string withoutNewlines = text;
    std::erase(withoutNewlines, '\n');
    EXPECT_EQ(Joined(lines), withoutNewlines) << where;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(measure(lines[i]), width) << where;
        EXPECT_FALSE(i > 0 && StartsWithAny(lines[i], {"!", "！", "，", "。", "、", ")", "）"}))
            << "closing punctuation starts a line: " << where;
    }
    for (const std::string& whole : NumbersWithUnits(withoutNewlines)) {
        const bool onOneLine = std::any_of(
            lines.begin(), lines.end(),
            [&](const std::string& line) { return line.find(whole) != std::string::npos; });
        EXPECT_TRUE(onOneLine) << "\"" << whole << "\" is split: " << where;
    }
}

TEST_F(LineBreak, TheGamesMessagesBreakOnlyWhereTheRulesAllowAndFitTheirBoxes) {
    ASSERT_TRUE(s_font) << "no font with Chinese characters; install fonts-wqy-microhei";
    GameRun run;
    const std::map<std::string, std::string> texts = GameTexts(run);
    ASSERT_GE(texts.size(), 25u) << "the game's messages were not all collected";

    const LineBreaker breaker;
    for (const double scale : {1.0, 0.625, 0.5}) {
        for (const auto& [text, path] : texts) {
            const std::optional<LabelBox> box = FindBox(s_template, path, 720);
            ASSERT_TRUE(box) << path;
            // As the window sizes a label: an outline takes a few pixels off each side.
            const int pixelSize = static_cast<int>(std::lround(box->fontSize * scale));
            const int outline =
                box->outlined ? std::max(1, static_cast<int>(std::lround(pixelSize / 16.0))) : 0;
            const int width = static_cast<int>(std::lround(box->width * scale)) - 2 * outline;
            const auto font = Open(pixelSize, box->bold);
            ASSERT_TRUE(font) << TTF_GetError();
            auto measure = [&font](std::string_view piece) {
                int w = 0, h = 0;
                const std::string line(piece);
                return TTF_SizeUTF8(font.get(), line.c_str(), &w, &h) == 0 ? w : 0;
            };

            const std::vector<std::string> lines = breaker.Break(text, width, measure);
            ExpectWellBroken(text, lines, width, measure,
                             text + " at scale " + std::to_string(scale) + ", " +
                                 std::to_string(width) + " px: " + Bracketed(lines));
            for (const Expected& expected : kExpected) {
                if (expected.text == text && expected.scale == scale) {
                    EXPECT_EQ(lines, expected.lines) << text << " at scale " << scale;
                }
            }
        }
    }
}

}  // namespace
}  // namespace e2e
