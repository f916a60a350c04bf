#include "engine/FilePath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "TestAssets.h"

namespace {

namespace fs = std::filesystem;

using engine::FilePath;

// Names made plain and their extensions read as text come out as the desktop's own
// std::filesystem makes them, for the names the game builds and the odd ones around them.
TEST(FilePathTest, NamesAreMadePlainAndSplitAsTheFileSystemLibraryDoes) {
    const char* names[] = {
        "",
        ".",
        "./",
        "./a",
        "a/.",
        "a/./b",
        "x/./",
        "a//b",
        "//a",
        "/./a",
        "a/b/",
        "/",
        "a/b/..",
        "a/..",
        "a/b/../..",
        "a/../b/",
        "../a/..",
        "../",
        "..",
        "../..",
        "/..",
        "/a/..",
        "a/b/../../..",
        "/assets/Resources/UI//Dot.svg",
        "/assets/Resources/./UI/Dot.svg",
        "/x/Resources/UI/Second/.svg",
        "Resources/UI/Dot/",
        "a/.svg",
        ".svg",
        "a.b.svg",
        "a.",
        "a/...",
        "..svg",
        "a/.b",
        "UI/Coin.SVG",
        "a.d/b",
    };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(FilePath::Normal(name), fs::path(name).lexically_normal().native());
        EXPECT_EQ(FilePath::Extension(name), fs::path(name).extension().native());
    }
}

TEST(FilePathTest, JoinPutsOneSlashBetweenAFolderAndANameInside) {
    const std::pair<const char*, const char*> cases[] = {
        {"/assets", "Resources"}, {"/assets/", "Resources"}, {"", "Resources"},
        {"/", "Resources"},       {"a/b", "c/d.json"},       {"a", ""},
    };
    for (const auto& [folder, name] : cases) {
        SCOPED_TRACE(std::string(folder) + " + " + name);
        EXPECT_EQ(FilePath::Join(folder, name), (fs::path(folder) / name).native());
    }
}

// Sorted as paths are, a folder's files come before a name that goes on past the folder's own
// ("UI/Dot.svg" before "UI.svg", "UI-x/..."): a plain text order would put them the other way.
TEST(FilePathTest, NamesAreOrderedFolderByFolder) {
    std::vector<std::string> names = {
        "/a/UI.svg",           "/a/UI/Dot.svg", "/a/UI-x/Dot.svg",
        "/a/UI/Dot.png",       "/a/UI",         "/a/Car/Wheel.svg",
        "/a/UIx.svg",          "/a/U",          "/a/UI/Dot/Inner.svg",
        "/a/\xE5\x9B\xBE.svg",
    };
    std::vector<fs::path> paths(names.begin(), names.end());
    std::sort(names.begin(), names.end(), FilePath::Before);
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(names, std::vector<std::string>(paths.begin(), paths.end()));
    EXPECT_FALSE(FilePath::Before("/a/UI", "/a/UI"));
}

// Every regular file of a tree is found, also through a link to a file, and nothing else: no
// folder, no link to a folder (followed, the tree would be listed twice, or for ever).
TEST(FilePathTest, EveryFileUnderAFolderIsListedOnceWithItsFolders) {
    TestAssets assets;
    assets.Write("Resources/UI/Dot.svg", "<svg/>");
    assets.Write("Resources/UI/Deep/Deeper/Coin.png", "png");
    assets.Write("Resources/Top.json", "{}");
    fs::create_directories(assets.Root() / "Resources/Empty");
    fs::create_symlink(assets.Root() / "Resources/Top.json",
                       assets.Root() / "Resources/UI/Link.json");
    fs::create_directory_symlink(assets.Root() / "Resources", assets.Root() / "Resources/UI/Loop");
    const std::string folder = (assets.Root() / "Resources").native();

    std::vector<std::string> files;
    FilePath::AddFilesUnder(folder, files);
    EXPECT_EQ(
        std::multiset<std::string>(files.begin(), files.end()),
        (std::multiset<std::string>{folder + "/UI/Dot.svg", folder + "/UI/Deep/Deeper/Coin.png",
                                    folder + "/Top.json", folder + "/UI/Link.json"}));

    std::vector<std::string> none;
    FilePath::AddFilesUnder(folder + "/Missing", none);
    FilePath::AddFilesUnder(folder + "/Top.json", none);
    EXPECT_TRUE(none.empty());
}

}  // namespace
