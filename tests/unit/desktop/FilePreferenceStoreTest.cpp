#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/ProgressDocument.h"
#include "platform/desktop/FilePreferenceStore.h"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A value as the file holds it now, read without a store (a store would want the lock).
int Stored(const fs::path& file, const std::string& key) {
    const auto document = engine::ProgressDocument::Parse(ReadText(file));
    if (!document || !document->values.count(key)) return -1;
    return document->values.at(key);
}

// Runs `check` (which says what went wrong, or "") without the powers of root: as root, as CI
// runs, no permission stops a read, so it runs in a child that has become nobody.
std::string WithoutRoot(const std::function<std::string()>& check) {
    if (::geteuid() != 0) return check();
    const pid_t child = ::fork();
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
            ::_exit(2);
        }
        ::_exit(check().empty() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status)) return "the child did not finish";
    if (WEXITSTATUS(status) == 2) return "the child could not become nobody";
    return WEXITSTATUS(status) == 0 ? "" : "failed as nobody";
}

class FilePreferenceStoreTest : public ::testing::Test {
protected:
    FilePreferenceStoreTest() {
        directory = fs::temp_directory_path() / ("tapdash-prefs-" + std::to_string(::getpid()));
        fs::remove_all(directory);
        fs::create_directories(directory);
        file = directory / "progress.json";
        engine::Log::SetProblemSink([this](std::string_view line) { problems.emplace_back(line); });
    }
    ~FilePreferenceStoreTest() override {
        engine::Log::SetProblemSink(nullptr);
        fs::remove_all(directory);
    }
    void WriteFile(const std::string& text) const { std::ofstream(file) << text; }
    std::vector<fs::path> SetAside(const fs::path& in) const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(in)) {
            if (entry.path().filename().string().find(".damaged-") != std::string::npos) {
                found.push_back(entry.path());
            }
        }
        return found;
    }
    std::vector<fs::path> SetAside() const { return SetAside(directory); }
    int Temporaries() const {
        int found = 0;
        for (const auto& entry : fs::directory_iterator(directory)) {
            found += entry.path().filename().string().rfind("progress.json.tmp", 0) == 0;
        }
        return found;
    }
    void Fresh() {
        fs::remove_all(directory);
        fs::create_directories(directory);
        problems.clear();
    }

    fs::path directory;
    fs::path file;
    std::vector<std::string> problems;
};

TEST_F(FilePreferenceStoreTest, ProgressSurvivesARestartAndNoTemporaryFileIsLeft) {
    {
        FilePreferenceStore store(file);
        EXPECT_EQ(store.GetInt("Coin_Dynamic", 0), 0) << "a first start";
        store.SetInt("Coin_Dynamic", 1234);
        store.SetInt("CurCarNumber", 2);
        store.Flush();
    }
    FilePreferenceStore again(file);
    EXPECT_EQ(again.GetInt("Coin_Dynamic", 0), 1234);
    EXPECT_EQ(again.GetInt("CurCarNumber", 0), 2);
    EXPECT_EQ(Temporaries(), 0);
    EXPECT_TRUE(problems.empty());
}

TEST_F(FilePreferenceStoreTest, UnflushedValuesAreWrittenWhenTheStoreGoes) {
    { FilePreferenceStore(file).SetInt("SpeedLevel_Dynamic", 6); }
    EXPECT_EQ(FilePreferenceStore(file).GetInt("SpeedLevel_Dynamic", 1), 6);
}

// A save during play returns at once; the newest values win, and the store waits for them
// before it goes, so quitting never loses the last save.
TEST_F(FilePreferenceStoreTest, SavesDuringPlayAreWrittenInOrderAndTheLastOneWins) {
    {
        FilePreferenceStore store(file);
        for (int coins = 1; coins <= 500; ++coins) {
            store.SetInt("Coin_Dynamic", coins);
            store.StartFlush();
        }
    }
    EXPECT_EQ(FilePreferenceStore(file).GetInt("Coin_Dynamic", 0), 500);
    FilePreferenceStore store(file);
    store.SetInt("Coin_Dynamic", 501);
    store.StartFlush();
    store.Flush();
    EXPECT_EQ(Stored(file, "Coin_Dynamic"), 501) << "Flush waits";
    EXPECT_TRUE(problems.empty());
}

// A damaged file is kept under a new name, never deleted, and the game starts afresh with
// one line saying so. A value that is not a whole int damages the whole file: taking the rest
// and a default for it would let the next save destroy the original.
TEST_F(FilePreferenceStoreTest, ADamagedFileIsSetAsideAndTheGameStartsFromDefaults) {
    const std::string big =
        std::string(FilePreferenceStore::kLargestFile, ' ') + R"({"values": {"Coin_Dynamic": 1}})";
    for (const std::string& damaged :
         {std::string("{\"values\": {\"Coin_Dyn"), std::string("[1, 2]"),
          std::string("\x89PNG garbage"), std::string(""), std::string(R"({"values": [1]})"),
          std::string(R"({"values": {"Coin_Dynamic": 6500.0}})"),
          std::string(R"({"values": {"Coin_Dynamic": "6500"}})"),
          std::string(R"({"values": {"Coin_Dynamic": 1e20}})"),
          std::string(R"({"values": {"Coin_Dynamic": 18446744073709551611}})"),
          std::string(R"({"values": {"Coin_Dynamic": 2147483648}})"),
          std::string(R"({"values": {"Coin_Dynamic": -2147483649}})"),
          std::string(R"({"values": {"Coin_Dynamic": null}})"),
          std::string(R"({"values": {"Coin_Dynamic": 900, "CurRunLevel": 3, "x\u001b[2J": true}})"),
          // Nested far too deep for any reader that recurses; 200 KB.
          R"({"values": {"Coin_Dynamic": )" + std::string(100000, '[') + std::string(100000, ']') +
              "}}",
          // A value of most of a megabyte, quoted in the line only as far as it is shown.
          R"({"values": {"Coin_Dynamic": ")" + std::string(900000, 'x') + "\"}}", big}) {
        SCOPED_TRACE(damaged.substr(0, 80));
        Fresh();
        WriteFile(damaged);
        FilePreferenceStore store(file);
        EXPECT_EQ(store.GetInt("Coin_Dynamic", 0), 0);
        EXPECT_EQ(store.GetInt("CurRunLevel", 0), 0);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].find('\x1b'), std::string::npos) << "nothing reaches the terminal";
        ASSERT_EQ(SetAside().size(), 1u);
        EXPECT_EQ(ReadText(SetAside().front()), damaged);
        EXPECT_LT(problems[0].size(), 400u) << "one short line";
        store.SetInt("Coin_Dynamic", 5);
        store.Flush();
        EXPECT_EQ(Stored(file, "Coin_Dynamic"), 5);
        EXPECT_EQ(ReadText(SetAside().front()), damaged) << "the next save left it alone";
    }
}

TEST_F(FilePreferenceStoreTest, WholeNumbersAtTheEdgesOfTheIntRangeAreRead) {
    WriteFile(R"({"values": {"a": 2147483647, "b": -2147483648, "c": 0, "d": -5}})");
    FilePreferenceStore store(file);
    EXPECT_EQ(store.GetInt("a", 0), 2147483647);
    EXPECT_EQ(store.GetInt("b", 0), -2147483647 - 1);
    EXPECT_EQ(store.GetInt("d", 0), -5);
    EXPECT_TRUE(problems.empty());
    EXPECT_TRUE(SetAside().empty());
}

// Things that are no progress file at all: none may hang the start, eat the memory or be
// harmed. What is not a file is moved aside by its own name (a link to a device goes, the
// device stays); the game starts afresh and its next save makes a proper file.
TEST_F(FilePreferenceStoreTest, WhatIsNoFileIsSetAsideWithoutBlockingOrReadingWithoutEnd) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"pipe", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
        {"link to an endless device",
         [](const fs::path& at) { fs::create_symlink("/dev/zero", at); }},
        {"folder", [](const fs::path& at) { fs::create_directories(at / "inside"); }},
        {"loop of links",
         [](const fs::path& at) {
             fs::create_symlink(at.filename().string() + ".other", at);
             fs::create_symlink(at.filename(), fs::path(at) += ".other");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        c.make(file);
        {
            FilePreferenceStore store(file);
            EXPECT_EQ(store.GetInt("Coin_Dynamic", 0), 0);
            ASSERT_EQ(problems.size(), 1u) << "one line";
            EXPECT_EQ(SetAside().size(), 1u);
            store.SetInt("Coin_Dynamic", 9);
        }
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
        EXPECT_EQ(FilePreferenceStore(file).GetInt("Coin_Dynamic", 0), 9);
        EXPECT_EQ(problems.size(), 1u);
    }
}

// A progress file kept elsewhere through a link (a synced folder, say) stays a link: the
// file it names is read and gets the new progress, and a damaged one is set aside beside it.
TEST_F(FilePreferenceStoreTest, ASaveFileThatIsALinkIsWrittenThrough) {
    const fs::path elsewhere = directory / "synced";
    fs::create_directories(elsewhere);
    std::ofstream(elsewhere / "mine.json") << R"({"values": {"Coin_Dynamic": 40}})";
    fs::create_symlink("synced/mine.json", file);  // relative, as people make them
    {
        FilePreferenceStore store(file);
        EXPECT_EQ(store.GetInt("Coin_Dynamic", 0), 40);
        store.SetInt("Coin_Dynamic", 41);
        store.Flush();
    }
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(FilePreferenceStore(elsewhere / "mine.json").GetInt("Coin_Dynamic", 0), 41);
    EXPECT_FALSE(fs::exists(DurableFileWriter::TemporaryFor(elsewhere / "mine.json")));

    // A link to a file not made yet makes it.
    fs::remove(elsewhere / "mine.json");
    { FilePreferenceStore(file).SetInt("Coin_Dynamic", 42); }
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(FilePreferenceStore(elsewhere / "mine.json").GetInt("Coin_Dynamic", 0), 42);

    std::ofstream(elsewhere / "mine.json") << R"({"values": {"Coin_Dynamic": 4.5}})";
    { FilePreferenceStore(file).SetInt("Coin_Dynamic", 43); }
    EXPECT_EQ(problems.size(), 1u);
    ASSERT_EQ(SetAside(elsewhere).size(), 1u);
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(FilePreferenceStore(file).GetInt("Coin_Dynamic", 0), 43);
    EXPECT_EQ(problems.size(), 1u);
}

// The temporary file is made fresh: a link planted in its place is removed, never written
// through, and the temporaries of writes a crash cut short (this build's and older ones) are
// cleared when the next game takes the progress.
TEST_F(FilePreferenceStoreTest, TheTemporaryFileIsNeverOpenedThroughALink) {
    const fs::path victim = directory / "victim";
    std::ofstream(victim) << "precious";
    {
        FilePreferenceStore store(file);
        fs::create_symlink(victim, DurableFileWriter::TemporaryFor(file));
        store.SetInt("Coin_Dynamic", 7);
        store.Flush();
    }
    EXPECT_EQ(ReadText(victim), "precious");
    EXPECT_EQ(Stored(file, "Coin_Dynamic"), 7);
    EXPECT_EQ(Temporaries(), 0);

    std::ofstream(directory / "progress.json.tmp") << "half a save from a crash";
    std::ofstream(directory / "progress.json.tmp-1") << "half a save from another crash";
    fs::create_symlink(victim, directory / "progress.json.tmp-2");
    { FilePreferenceStore(file).SetInt("Coin_Dynamic", 8); }
    EXPECT_EQ(Stored(file, "Coin_Dynamic"), 8);
    EXPECT_EQ(Temporaries(), 0);
    EXPECT_EQ(ReadText(victim), "precious");
    EXPECT_TRUE(problems.empty());
}

TEST_F(FilePreferenceStoreTest, OnlyAFileIsEverReplacedThroughALink) {
    const fs::path pipe = directory / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    fs::create_symlink(pipe, file);
    const DurableFileWriter::Outcome outcome = DurableFileWriter::WriteNow(file, "{}");
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_TRUE(fs::is_symlink(file));
}

TEST_F(FilePreferenceStoreTest, AFileThatCannotBeWrittenKeepsTheProgressInMemory) {
    FilePreferenceStore store(file);
    // A folder where the temporary file should go blocks the write, even for root.
    const fs::path temporary = DurableFileWriter::TemporaryFor(file);
    fs::create_directories(temporary / "x");
    store.SetInt("Coin_Dynamic", 77);
    store.Flush();
    EXPECT_TRUE(store.Status().failing);
    EXPECT_NE(store.Status().reason.find(temporary.string()), std::string::npos);
    store.Flush();
    fs::remove_all(temporary);
    EXPECT_EQ(problems.size(), 1u) << "said once, not at every save";
    EXPECT_EQ(store.GetInt("Coin_Dynamic", 0), 77);
    store.Flush();
    EXPECT_EQ(Stored(file, "Coin_Dynamic"), 77) << "written once it can be";
    EXPECT_TRUE(store.Status().Saving()) << "and said to be saving again";
}

// A save during play that failed is said at the next save and goes again with it.
TEST_F(FilePreferenceStoreTest, AFailedSaveDuringPlayIsSaidOnceAndTriedAgain) {
    FilePreferenceStore store(file);
    fs::create_directories(DurableFileWriter::TemporaryFor(file) / "x");
    store.SetInt("Coin_Dynamic", 5);
    store.StartFlush();
    store.Flush();
    EXPECT_EQ(problems.size(), 1u);
    fs::remove_all(DurableFileWriter::TemporaryFor(file));
    store.StartFlush();
    store.Flush();
    EXPECT_EQ(Stored(file, "Coin_Dynamic"), 5);
    EXPECT_EQ(problems.size(), 1u);
}

// A folder that takes new files but cannot be opened to be synced (write and search
// permission, no read): the renamed file is not durable yet, so the save has failed, and is
// said and kept in memory like any failed write.
TEST_F(FilePreferenceStoreTest, AFolderThatCannotBeSyncedFailsTheSave) {
    const fs::path inside = directory / "unsyncable";
    fs::create_directories(inside);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(inside.c_str(), 65534, 65534), 0);
    }
    fs::permissions(inside, fs::perms::owner_write | fs::perms::owner_exec);
    const std::string failure = WithoutRoot([&]() -> std::string {
        FilePreferenceStore store(inside / "progress.json");
        store.SetInt("Coin_Dynamic", 12);
        store.Flush();
        if (!store.Status().failing) return "the save was taken as done";
        if (store.Status().reason.find("sync") == std::string::npos) return "not said why";
        if (problems.size() != 1) return "not said in one line";
        return "";
    });
    EXPECT_EQ(failure, "");
    fs::permissions(inside, fs::perms::owner_all);
}

// Files that are neither damage to set aside nor progress to save over: one that is there but
// cannot be read now (the game refuses to play with it, so a fresh progress can never replace
// it), and one a newer game kept (played with, never written). Each gets its one line and
// keeps every byte.
TEST_F(FilePreferenceStoreTest, AnUnreadableOrNewerFileIsLeftAsItIs) {
    const std::string kept = R"({"format": "tapdash-progress", "version": 1, )"
                             R"("values": {"Coin_Dynamic": 6500}})";
    const std::string newer = R"({"format": "tapdash-progress", "version": 99, )"
                              R"("values": {"Coin_Dynamic": 14000, "Later": 1}})";
    const std::string newerOtherwise = R"({"version": 99, "values": [14000]})";
    struct Case {
        const char* name;
        std::string text;
        mode_t mode;
        FilePreferenceStore::Refusal refusal;
        int coins;   // what the game plays with
        bool lined;  // the store itself says it (a refusal is said by the program)
    };
    const Case cases[] = {
        {"no permission", kept, 0000, FilePreferenceStore::Refusal::kUnreadable, 0, false},
        {"version 99", newer, 0644, FilePreferenceStore::Refusal::kNone, 14000, true},
        {"version 99 laid out otherwise", newerOtherwise, 0644, FilePreferenceStore::Refusal::kNone,
         0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        WriteFile(c.text);
        fs::permissions(file, static_cast<fs::perms>(c.mode));
        const std::string failure = WithoutRoot([&]() -> std::string {
            {
                FilePreferenceStore store(file);
                if (store.Refused() != c.refusal) return "refused otherwise";
                if (c.refusal != FilePreferenceStore::Refusal::kNone &&
                    store.RefusalReason().find("cannot be read") == std::string::npos) {
                    return "the reason does not say why";
                }
                if (store.GetInt("Coin_Dynamic", 0) != c.coins) return "played other coins";
                if (!store.Status().readOnly) return "not said to be read-only";
                store.SetInt("Coin_Dynamic", 1);
                store.Flush();
            }
            if (problems.size() != (c.lined ? 1u : 0u)) return "not one line";
            return "";
        });
        EXPECT_EQ(failure, "");
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(ReadText(file), c.text) << "every byte kept";
        EXPECT_TRUE(SetAside().empty());
    }
}

// While one store has the progress, a second one (another game, another driver, through a
// link too) is refused: it holds nothing and writes nothing. Once the first goes, the next
// one plays with what it left.
TEST_F(FilePreferenceStoreTest, OneStoreAtATimeHasTheProgress) {
    fs::create_symlink(file.filename(), directory / "link.json");
    {
        FilePreferenceStore first(file);
        first.SetInt("Coin_Dynamic", 300);
        first.Flush();
        for (const fs::path& other : {file, directory / "link.json"}) {
            SCOPED_TRACE(other.string());
            FilePreferenceStore second(other);
            EXPECT_EQ(second.Refused(), FilePreferenceStore::Refusal::kInUse);
            EXPECT_NE(second.RefusalReason().find("in use"), std::string::npos);
            EXPECT_EQ(second.GetInt("Coin_Dynamic", 0), 0);
            second.SetInt("Coin_Dynamic", 1);
            second.Flush();
        }
        EXPECT_EQ(Stored(file, "Coin_Dynamic"), 300);
        first.SetInt("Coin_Dynamic", 301);
    }
    FilePreferenceStore next(file);
    EXPECT_EQ(next.Refused(), FilePreferenceStore::Refusal::kNone);
    EXPECT_EQ(next.GetInt("Coin_Dynamic", 0), 301);
    EXPECT_TRUE(problems.empty());
}

// The progress is the player's own: a new file is 0600 whatever the umask, a replaced one keeps
// its permissions less any set-id bits, and the folders made for it are there.
TEST_F(FilePreferenceStoreTest, TheSavedFileHasThePlayersPermissionsOnly) {
    const fs::path deep = directory / "made" / "for it" / "progress.json";
    {
        FilePreferenceStore store(deep);
        store.SetInt("Coin_Dynamic", 1);
    }
    struct stat status {};
    ASSERT_EQ(::stat(deep.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);

    ASSERT_EQ(::chmod(deep.c_str(), 06754), 0);
    {
        FilePreferenceStore store(deep);
        store.SetInt("Coin_Dynamic", 2);
    }
    ASSERT_EQ(::stat(deep.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0754u);
    EXPECT_EQ(Stored(deep, "Coin_Dynamic"), 2);
}

}  // namespace
