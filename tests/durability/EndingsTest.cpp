// How a play ends for the progress, through the real driver: a file it may not read, a newer
// game's file, a disk full at the end, a script that just stops, a reader that goes away.
// Each ends with its exit code and its line, and none loses what was there or was played.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ChildProcess.h"
#include "Scratch.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The script has no close command, so the play ends when the input does. Its three taps are what
// turn the 40 coins of the kept file into the 43 the table below expects; 103 frames of 0.016 s,
// about 1.65 s, pass between the start and the first tap.
constexpr const char* kPlay =
    "frame 0.016\n"
    "click UICanvas/Panel-Start/BG/Button-StartGame\n"
    "frames 103 0.016\n"
    "click UICanvas/Panel-Main/BG/Empty-Character/Button-ClickAddSpeed\n"
    "click UICanvas/Panel-Main/BG/Empty-Character/Button-ClickAddSpeed\n"
    "click UICanvas/Panel-Main/BG/Empty-Character/Button-ClickAddSpeed\n"
    "frame 0.016\n";

// Gives -1 for a file that is not JSON, has no values or lacks the coin entry: parsing runs with
// exceptions off, so broken text yields a discarded value that is no object.
int StoredCoins(const fs::path& file) {
    const nlohmann::json root = nlohmann::json::parse(ReadText(file), nullptr, false);
    if (!root.is_object() || !root.contains("values")) return -1;
    return root["values"].value("Coin_Dynamic", -1);
}

// True only if the shell could run the command and it exited with 0, so a missing tool counts as
// not working.
bool Works(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// How the driver is started: as the test itself runs, as a user whom file modes bind, or on a
// small tmpfs with no room left.
enum class Runs { kAsIs, kWithoutRoot, kOnAFullDisk };
enum class Ends { kEndOfInput, kOutputClosed };

TEST(EndingsTest, EachEndingHasItsLineAndExitCodeAndLosesNothing) {
    const fs::path folder = ScratchPath("endings");
    const std::string kept = R"({"values": {"Coin_Dynamic": 40}})";
    const std::string newer = R"({"format": "tapdash-progress", "version": 99, )"
                              R"("values": {"Coin_Dynamic": 40}})";
    struct Case {
        const char* name;
        std::string progress;
        mode_t mode;
        Runs runs;
        Ends ends;
        int exitCode;
        std::string line;  // a line that says it ("" where nobody reads)
        // -1 leaves the file unchecked; 40 also demands that every byte is unchanged.
        int coins;         // in the file afterwards
    };
    const Case cases[] = {
        {"a file it may not read", kept, 0000, Runs::kWithoutRoot, Ends::kEndOfInput, 2,
         "cannot be read (Permission denied); it is left as it is", 40},
        {"a newer game's file", newer, 0644, Runs::kAsIs, Ends::kEndOfInput, 0,
         "saved by a newer version of the game (format 99", 40},
        {"a disk full at the end", kept, 0644, Runs::kOnAFullDisk, Ends::kEndOfInput, 4,
         "the progress of this play was not saved", -1},
        {"a script without close", kept, 0644, Runs::kAsIs, Ends::kEndOfInput, 0, "", 43},
        {"nobody reads the output", kept, 0644, Runs::kAsIs, Ends::kOutputClosed, 5, "", 43},
    };
    // Root reads a file whatever its mode, so mode 0000 refuses nothing until the driver runs as
    // another user. An ordinary user is refused already and needs no setpriv, which could not
    // switch users for it anyway.
    const bool asRoot = ::geteuid() == 0;
    // The full disk needs a user and a mount namespace, which some systems and containers forbid;
    // trying once here tells whether the case can run.
    const bool fullDisks = Works("unshare -rm true");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.runs == Runs::kOnAFullDisk && !fullDisks) {
            std::cout << "no mount namespace here for a full disk: \"" << c.name << "\" skipped\n";
            continue;
        }
        fs::remove_all(folder);
        fs::create_directories(folder);
        // Anyone may come in, so that a driver that is not root can try the file.
        fs::permissions(folder, fs::perms::all);
        const fs::path progress = folder / "progress.json";
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before the mode is set; a mode of 0000 set first would keep an ordinary user from
        // writing it.
        std::ofstream(progress) << c.progress;
        fs::permissions(progress, static_cast<fs::perms>(c.mode));

        std::vector<std::string> program = {TAPDASH_SIM, "--prefs", progress.string()};
        if (c.runs == Runs::kWithoutRoot && asRoot) {
            program.insert(program.begin(),
                           {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"});
        } else if (c.runs == Runs::kOnAFullDisk) {
            // A disk of its own, in a mount namespace of its own, filled up once the progress
            // is on it.
            const fs::path disk = folder / "disk";
            fs::create_directories(disk);
            // The words after the script become $0 to $3: sh, the disk, the progress file and the
            // driver. The copy is made before cat fills the 64k, so the driver can read its
            // progress but finds no room to save. cat fails once the disk is full, and the true
            // after it keeps the chain going. exec puts the driver in the shell's place, so the
            // status Wait returns is the driver's own.
            program = {"unshare",
                       "-rm",
                       "sh",
                       "-c",
                       "mount -t tmpfs -o size=64k tmpfs \"$1\" && cp \"$2\" \"$1/\" && "
                       "{ cat /dev/zero >\"$1/filler\" 2>/dev/null; true; } && "
                       "exec \"$3\" --prefs \"$1/progress.json\"",
                       "sh",
                       disk.string(),
                       progress.string(),
                       TAPDASH_SIM};
        }
        ChildProcess sim(program, {}, true);
        sim.Write(kPlay);
        std::vector<std::string> lines;
        if (c.ends == Ends::kOutputClosed) {
            sim.Write("state\n");
            sim.CloseOutput();
            // Answers that nobody reads.
            for (int i = 0; i < 100; ++i) sim.Write("state\n");
        }
        // Must come before the reading: the driver ends at the end of its input, and ReadLine
        // would otherwise sit out its timeout.
        sim.CloseInput();
        if (c.ends == Ends::kEndOfInput) {
            while (std::optional<std::string> line = sim.ReadLine(60s)) lines.push_back(*line);
        }
        const std::optional<int> status = sim.Wait(60s);
        ASSERT_TRUE(status) << "the driver did not end";
        // A driver killed by SIGPIPE when its output has gone would fail here, as it has no exit
        // code to compare.
        ASSERT_TRUE(WIFEXITED(*status)) << "ended by a signal";
        EXPECT_EQ(WEXITSTATUS(*status), c.exitCode);
        if (!c.line.empty()) {
            int saying = 0;
            for (const std::string& line : lines) saying += line.find(c.line) != std::string::npos;
            EXPECT_EQ(saying, 1) << "one line says it";
            if (c.exitCode == 4) {
                ASSERT_FALSE(lines.empty());
                EXPECT_NE(lines.back().find(c.line), std::string::npos) << "the last line";
            }
        }
        // An ordinary user could not read back a file of mode 0000, so the owner's rights return
        // once the driver has ended.
        fs::permissions(progress, fs::perms::owner_read | fs::perms::owner_write);
        if (c.coins == 40) {
            EXPECT_EQ(ReadText(progress), c.progress) << "every byte kept";
        }
        if (c.coins >= 0) {
            EXPECT_EQ(StoredCoins(progress), c.coins);
        }
    }
    fs::remove_all(folder);
}

#ifdef TAPDASH_GAME
// The desktop game ends the same ways: a progress it may not read is left as it is (exit 2),
// and a play whose saves all fail ends with a last line saying so (exit 4).
TEST(EndingsTest, TheDesktopGameSaysAnUnreadableFileAndAPlayItCouldNotSave) {
    const fs::path folder = ScratchPath("desktop-endings");
    const std::string kept = R"({"values": {"Coin_Dynamic": 40}})";
    struct Case {
        const char* name;
        mode_t mode;
        Runs runs;
        int exitCode;
        std::string lastLine;
    };
    const Case cases[] = {
        {"a file it may not read", 0000, Runs::kWithoutRoot, 2, "cannot be read"},
        {"a disk full at the end", 0644, Runs::kOnAFullDisk, 4,
         "the progress of this play was not saved"},
    };
    const bool fullDisks = Works("unshare -rm true");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.runs == Runs::kOnAFullDisk && !fullDisks) continue;
        fs::remove_all(folder);
        fs::create_directories(folder / "data");
        fs::permissions(folder, fs::perms::all);
        fs::permissions(folder / "data", fs::perms::all);
        const fs::path progress = folder / "data" / "progress.json";
        std::ofstream(progress) << kept;
        fs::permissions(progress, static_cast<fs::perms>(c.mode));
        // Three taps, then the script ends and the window closes, which saves.
        std::ofstream(folder / "script.txt") << kThreeTaps;
        fs::permissions(folder / "script.txt", fs::perms::all);
        // DATA holds the place of the data folder, at index 2, which differs between the two
        // cases.
        std::vector<std::string> program = {
            TAPDASH_GAME, "--data-dir", "DATA",  "--script", (folder / "script.txt").string(),
            "--window",   "360x640",    "--mute"};
        if (c.runs == Runs::kWithoutRoot) {
            // Set before setpriv goes in front, which moves this argument from index 2 to 7.
            program[2] = (folder / "data").string();
            if (::geteuid() == 0) {
                program.insert(program.begin(), {"setpriv", "--reuid=65534", "--regid=65534",
                                                 "--clear-groups", "--"});
            }
        } else {
            const fs::path disk = folder / "disk";
            fs::create_directories(disk);
            program[2] = disk.string();
            std::string game;
            // Each argument is quoted because the command becomes part of the shell text, rather
            // than a positional parameter as the driver is in the test above; this holds while no
            // argument contains a single quote.
            for (const std::string& argument : program) game += " '" + argument + "'";
            program = {"unshare",
                       "-rm",
                       "sh",
                       "-c",
                       "mount -t tmpfs -o size=64k tmpfs \"$1\" && cp \"$2\" \"$1/\" && "
                       "{ cat /dev/zero >\"$1/filler\" 2>/dev/null; true; } && exec" +
                           game,
                       "sh",
                       disk.string(),
                       progress.string()};
        }
        ChildProcess window(program,
                            {"SDL_VIDEODRIVER=" TAPDASH_VIDEO_DRIVER, "SDL_AUDIODRIVER=dummy",
                             "DISPLAY=", "HOME=" + folder.string()},
                            true);
        window.CloseInput();
        std::vector<std::string> lines;
        while (std::optional<std::string> line = window.ReadLine(120s)) lines.push_back(*line);
        const std::optional<int> status = window.Wait(60s);
        ASSERT_TRUE(status && WIFEXITED(*status));
        EXPECT_EQ(WEXITSTATUS(*status), c.exitCode);
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.back().find(c.lastLine), std::string::npos) << lines.back();
        fs::permissions(progress, fs::perms::owner_read | fs::perms::owner_write);
        // In the full disk case the game worked on the copy on the tmpfs, so this original must be
        // untouched there too.
        EXPECT_EQ(ReadText(progress), kept) << "every byte kept";
    }
    fs::remove_all(folder);
}
#endif

}  // namespace
