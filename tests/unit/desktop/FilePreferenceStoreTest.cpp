#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "platform/desktop/FilePreferenceStore.h"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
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
    EXPECT_FALSE(fs::exists(directory / "progress.json.tmp"));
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
    EXPECT_EQ(FilePreferenceStore(file).GetInt("Coin_Dynamic", 0), 501) << "Flush waits";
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
          big}) {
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
        store.SetInt("Coin_Dynamic", 5);
        store.Flush();
        EXPECT_EQ(FilePreferenceStore(file).GetInt("Coin_Dynamic", 0), 5);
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
    EXPECT_FALSE(fs::exists(elsewhere / "mine.json.tmp"));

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

// The temporary file is made fresh: one left by a crash is replaced, and a link planted in
// its place is removed, never written through.
TEST_F(FilePreferenceStoreTest, TheTemporaryFileIsNeverOpenedThroughALink) {
    const fs::path victim = directory / "victim";
    std::ofstream(victim) << "precious";
    fs::create_symlink(victim, directory / "progress.json.tmp");
    {
        FilePreferenceStore store(file);
        store.SetInt("Coin_Dynamic", 7);
        store.Flush();
    }
    EXPECT_EQ(ReadText(victim), "precious");
    EXPECT_FALSE(fs::exists(fs::symlink_status(directory / "progress.json.tmp")));
    EXPECT_EQ(FilePreferenceStore(file).GetInt("Coin_Dynamic", 0), 7);

    std::ofstream(directory / "progress.json.tmp") << "half a save from a crash";
    { FilePreferenceStore(file).SetInt("Coin_Dynamic", 8); }
    EXPECT_EQ(FilePreferenceStore(file).GetInt("Coin_Dynamic", 0), 8);
    EXPECT_FALSE(fs::exists(directory / "progress.json.tmp"));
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
    fs::create_directories(directory / "progress.json.tmp" / "x");
    store.SetInt("Coin_Dynamic", 77);
    store.Flush();
    store.Flush();
    fs::remove_all(directory / "progress.json.tmp");
    EXPECT_EQ(problems.size(), 1u) << "said once, not at every save";
    EXPECT_EQ(store.GetInt("Coin_Dynamic", 0), 77);
    store.Flush();
    EXPECT_EQ(FilePreferenceStore(file).GetInt("Coin_Dynamic", 0), 77) << "written once it can be";
}

// A save during play that failed is said at the next save and goes again with it.
TEST_F(FilePreferenceStoreTest, AFailedSaveDuringPlayIsSaidOnceAndTriedAgain) {
    FilePreferenceStore store(file);
    fs::create_directories(directory / "progress.json.tmp" / "x");
    store.SetInt("Coin_Dynamic", 5);
    store.StartFlush();
    store.Flush();
    EXPECT_EQ(problems.size(), 1u);
    fs::remove_all(directory / "progress.json.tmp");
    store.StartFlush();
    store.Flush();
    EXPECT_EQ(FilePreferenceStore(file).GetInt("Coin_Dynamic", 0), 5);
    EXPECT_EQ(problems.size(), 1u);
}

}  // namespace
