// The game as a user installs it: `cmake --install` into a fresh prefix (a home folder's
// ~/.local), then the installed programs run with the source tree and the build tree hidden
// behind empty folders, so what they show can only come from what was installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameRun.h"
#include "Screenshot.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kDriver = {"SDL_VIDEODRIVER=" TAPDASH_E2E_VIDEO_DRIVER,
                                          "SDL_AUDIODRIVER=dummy"};

// What the start screen's screenshot is taken with, installed and from the build tree alike.
std::vector<std::string> StartScreenShot(const fs::path& dataDir, const fs::path& picture) {
    return {"--data-dir",   dataDir.string(), "--window",
            "360x640",      "--fixed-dt",     "0.016667",
            "--screenshot", picture.string(), "--quit-after-screenshot"};
}

// An installed program run as a player would: no TAPDASH_ASSETS pointing anywhere else.
std::string Installed(const fs::path& program, const std::vector<std::string>& arguments) {
    std::vector<std::string> words = {"env", "-u", "TAPDASH_ASSETS"};
    words.insert(words.end(), kDriver.begin(), kDriver.end());
    words.push_back(program.string());
    words.insert(words.end(), arguments.begin(), arguments.end());
    return ShellWords(words);
}

class Install : public ::testing::Test {
protected:
    void SetUp() override {
        const RunResult installed = m_run.Shell(
            ShellWords({TAPDASH_CMAKE, "--install", TAPDASH_BUILD, "--prefix", Prefix().string()}));
        ASSERT_EQ(installed.exitCode, 0) << installed.out << installed.err;
        fs::create_directories(m_run.File("empty"));
    }

    fs::path Home() const { return m_run.File("home"); }
    fs::path Prefix() const { return Home() / ".local"; }

    // Runs `command` where the source and build trees are empty folders: in a user and mount
    // namespace of its own, so nothing outside this command sees the change.
    RunResult Hidden(const std::string& command) const {
        const std::string empty = ShellQuoted(m_run.File("empty").string());
        // The build tree is covered first: it may lie inside the source tree.
        const std::string inside = "mount --bind " + empty + " " + ShellQuoted(TAPDASH_BUILD) +
                                   " && mount --bind " + empty + " " + ShellQuoted(TAPDASH_SOURCE) +
                                   " && " + command;
        return m_run.Shell("unshare --user --map-root-user --mount sh -c " + ShellQuoted(inside));
    }

    bool CanHide() const {
        return m_run.Shell("unshare --user --map-root-user --mount true").exitCode == 0;
    }

    GameRun m_run;
};

TEST_F(Install, PutsTheProgramsDataAndDesktopFilesInPlace) {
    for (const char* file :
         {"bin/tapdash", "bin/tapdash-sim", "share/games/tapdash/Scenes/Scene0.json",
          "share/games/tapdash/Resources/Prefabs/UICanvas.json",
          "share/games/tapdash/Resources/UI/StartBG.svg",
          "share/games/tapdash/Resources/AudioClip/BG.wav",
          "share/applications/org.tapdash.Tapdash.desktop",
          "share/icons/hicolor/scalable/apps/org.tapdash.Tapdash.svg",
          "share/metainfo/org.tapdash.Tapdash.metainfo.xml", "share/man/man6/tapdash.6.gz",
          "share/man/man6/tapdash-sim.6.gz"}) {
        EXPECT_TRUE(fs::is_regular_file(Prefix() / file)) << file;
    }
    // The Java side is a phone's; the games/ programs and Debian's files are the packages'.
    for (const char* file : {"share/games/tapdash/java", "games", "share/doc", "share/lintian"}) {
        EXPECT_FALSE(fs::exists(Prefix() / file)) << file;
    }
}

TEST_F(Install, TheInstalledGameStartsFromItsOwnDataAlone) {
    if (!CanHide()) GTEST_SKIP() << "this machine allows no user namespaces to hide the trees in";
    const fs::path bin = Prefix() / "bin";

    // The hiding itself works, or nothing below would prove anything.
    const RunResult looked = Hidden("test ! -e " + ShellQuoted(TAPDASH_SOURCE "/assets") + " && " +
                                    Installed(bin / "tapdash", {"--help"}));
    ASSERT_EQ(looked.exitCode, 0) << looked.err;
    EXPECT_NE(looked.out.find("read from " + (Prefix() / "share/games/tapdash").string()),
              std::string::npos)
        << looked.out;

    const fs::path installedShot = m_run.File("installed.png");
    const RunResult played =
        Hidden(Installed(bin / "tapdash", StartScreenShot(m_run.File("data"), installedShot)));
    ASSERT_EQ(played.exitCode, 0) << played.err;

    const RunResult headless =
        Hidden("printf 'frame 0.016\\nstate\\n' | " + Installed(bin / "tapdash-sim", {}));
    ASSERT_EQ(headless.exitCode, 0) << headless.err;
    EXPECT_NE(headless.out.find("\"sceneType\":\"START\""), std::string::npos) << headless.out;

    // The same start screen as the game in the build tree shows: the installed data is whole.
    const fs::path buildTreeShot = m_run.File("build-tree.png");
    const RunResult reference =
        m_run.Launch(kDriver, StartScreenShot(m_run.File("data2"), buildTreeShot));
    ASSERT_EQ(reference.exitCode, 0) << reference.err;
    const Screenshot installed(installedShot), fromBuildTree(buildTreeShot);
    ASSERT_TRUE(installed.Loaded() && fromBuildTree.Loaded());
    EXPECT_GT(installed.Average(installed.Whole()).Brightness(), 40);
    EXPECT_LT(installed.Difference(fromBuildTree, installed.Whole()), 1.0);
}

TEST_F(Install, TheInstalledGameNamesTheFoldersItSearchedWhenItsDataIsGone) {
    fs::remove_all(Prefix() / "share/games/tapdash");
    // A copy of the program outside any build tree, with no data beside it.
    const RunResult result = m_run.Shell(Installed(Prefix() / "bin/tapdash-sim", {}));
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(
        result.err.find("not found; looked in " + (Prefix() / "share/games/tapdash").string()),
        std::string::npos)
        << result.err;
}

// The progress goes to ~/.local/share/tapdash/tapdash, inside the prefix here: removing what
// the install put there (the files install_manifest.txt lists, then the data folder whole)
// must leave it.
TEST_F(Install, RemovingTheInstalledGameKeepsTheProgress) {
    std::vector<fs::path> installed;
    for (const auto& entry : fs::recursive_directory_iterator(Prefix())) {
        if (!entry.is_directory()) installed.push_back(entry.path());
    }
    const fs::path script = m_run.Write("tap.txt", ToMainScreen() + "key space\nwait 5\nclose\n");
    std::vector<std::string> words = {
        "env", "-u", "TAPDASH_ASSETS", "-u", "XDG_DATA_HOME", "HOME=" + Home().string()};
    words.insert(words.end(), kDriver.begin(), kDriver.end());
    words.insert(words.end(), {(Prefix() / "bin/tapdash").string(), "--window", "360x640",
                               "--fixed-dt", "0.016667", "--script", script.string()});
    const RunResult played = m_run.Shell(ShellWords(words));
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const fs::path progress = Prefix() / "share/tapdash/tapdash/progress.json";
    ASSERT_TRUE(fs::is_regular_file(progress));

    // The folder the installed game says it reads its data from, removed whole.
    const RunResult help = m_run.Shell(Installed(Prefix() / "bin/tapdash", {"--help"}));
    const std::string said = "the game's data is read from ";
    const std::size_t from = help.out.find(said);
    ASSERT_NE(from, std::string::npos) << help.out;
    const std::size_t start = from + said.size();
    const fs::path data = help.out.substr(start, help.out.find(".\n", start) - start);

    for (const fs::path& file : installed) fs::remove(file);
    fs::remove_all(data);
    EXPECT_TRUE(fs::is_regular_file(progress));
    EXPECT_FALSE(fs::exists(Prefix() / "bin/tapdash"));
}

TEST_F(Install, ADataFolderNamedByThePlayerThatHoldsNoGameIsSaidInOneLine) {
    // The installed data is whole; the player's TAPDASH_ASSETS points at a folder without it.
    const fs::path wrong = m_run.File("empty");
    const RunResult result =
        m_run.Shell(ShellWords({"env", "TAPDASH_ASSETS=" + wrong.string(), "SDL_VIDEODRIVER=dummy",
                                (Prefix() / "bin/tapdash-sim").string()}));
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err, "the game's data was not found; looked in " + wrong.string() +
                              ". Install the game again, or set TAPDASH_ASSETS to the folder "
                              "that holds its Scenes and Resources.\n");
}

}  // namespace
}  // namespace e2e
