// The start-up check of the data folder: the game's own data is whole, and a copy with one part
// taken away names exactly that part, whether a document names it or the code loads it.
#include "app/GameDataCheck.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Missing = std::vector<std::string>;

Missing MissingFrom(std::vector<fs::path> roots) {
    const engine::Resources resources(std::move(roots));
    return app::GameDataCheck(resources).Missing();
}

TEST(GameDataCheck, TheGamesOwnDataIsWhole) {
    EXPECT_EQ(MissingFrom({TAPDASH_ASSET_DIR, TAPDASH_GENERATED_ASSET_DIR}), Missing{});
}

// A copy of the game's data, made once, from which each case takes one file away.
class DataCopy : public testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string pattern = (fs::temp_directory_path() / "tapdash-data-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        s_copy = pattern;
        for (const char* from : {TAPDASH_ASSET_DIR, TAPDASH_GENERATED_ASSET_DIR}) {
            fs::copy(from, s_copy, fs::copy_options::recursive | fs::copy_options::skip_existing);
        }
    }
    static void TearDownTestSuite() { fs::remove_all(s_copy); }

    // What the check says of the copy with `file` taken out (or, with `damage`, written over
    // with text that is no JSON); the file is put back afterwards.
    static Missing Without(const std::string& file, bool damage = false) {
        const fs::path path = s_copy / file;
        const fs::path aside = s_copy / "aside";
        fs::rename(path, aside);
        if (damage) std::ofstream(path) << "{\"name\": ";
        Missing missing = MissingFrom({s_copy});
        if (damage) fs::remove(path);
        fs::rename(aside, path);
        return missing;
    }

    static inline fs::path s_copy;
};

TEST_F(DataCopy, EachPartTakenAwayIsNamed) {
    struct Case {
        std::string file;
        std::string named;
    };
    const Case cases[] = {
        {"Scenes/Scene1.json", "scene 1 (Scenes/Scene1.json)"},
        {"Resources/Prefabs/Character.json", "template Prefabs/Character"},
        // Named in the UI template, by an animation's frames, and by the code alone.
        {"Resources/UI/Panel.svg", "picture UI/Panel"},
        {"Resources/Runner/Run2.svg", "picture Runner/Run2"},
        {"Resources/UI/IconMusicOff.svg", "picture UI/IconMusicOff"},
        {"Resources/Car/Car2Wheel.svg", "picture Car/Car2Wheel"},
        {"Resources/AudioClip/BG.wav", "sound AudioClip/BG"},
    };
    ASSERT_EQ(MissingFrom({s_copy}), Missing{});
    for (const Case& c : cases) EXPECT_EQ(Without(c.file), Missing{c.named}) << c.file;
}

TEST_F(DataCopy, ADamagedDocumentCannotBeRead) {
    EXPECT_EQ(Without("Scenes/Scene0.json", true),
              Missing{"scene 0 (Scenes/Scene0.json), which cannot be read"});
}

TEST(GameDataCheck, TheLineNamesAFewAndCountsTheRest) {
    EXPECT_EQ(app::GameDataCheck::Describe({"picture A"}), "picture A");
    EXPECT_EQ(app::GameDataCheck::Describe({"picture A", "sound B"}), "picture A and sound B");
    EXPECT_EQ(app::GameDataCheck::Describe({"a", "b", "c"}), "a, b and c");
    EXPECT_EQ(app::GameDataCheck::Describe({"a", "b", "c", "d", "e"}), "a, b, c and 2 more");
}

}  // namespace
