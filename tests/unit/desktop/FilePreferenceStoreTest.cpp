#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "platform/desktop/FilePreferenceStore.h"

namespace fs = std::filesystem;

namespace {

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
    std::vector<fs::path> SetAside() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(directory)) {
            if (entry.path().filename().string().find(".damaged-") != std::string::npos) {
                found.push_back(entry.path());
            }
        }
        return found;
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

// A damaged file is kept under a new name, never deleted, and the game starts afresh with
// one line saying so.
TEST_F(FilePreferenceStoreTest, ADamagedFileIsSetAsideAndTheGameStartsFromDefaults) {
    for (const std::string& damaged : {std::string("{\"values\": {\"Coin_Dyn"), std::string("[1, 2]"),
                                      std::string("\x89PNG garbage"), std::string("")}) {
        SCOPED_TRACE(damaged);
        fs::remove_all(directory);
        fs::create_directories(directory);
        problems.clear();
        WriteFile(damaged);
        FilePreferenceStore store(file);
        EXPECT_EQ(store.GetInt("Coin_Dynamic", 0), 0);
        ASSERT_EQ(problems.size(), 1u);
        ASSERT_EQ(SetAside().size(), 1u);
        std::ifstream kept(SetAside().front());
        std::stringstream text;
        text << kept.rdbuf();
        EXPECT_EQ(text.str(), damaged);
        store.SetInt("Coin_Dynamic", 5);
        store.Flush();
        EXPECT_EQ(FilePreferenceStore(file).GetInt("Coin_Dynamic", 0), 5);
    }
}

TEST_F(FilePreferenceStoreTest, WhatCanStillBeReadIsKept) {
    WriteFile(R"({"values": {"Coin_Dynamic": 900, "SpeedLevel_Dynamic": "lots",
                 "StaminaLevel_Dynamic": 1e12, "RecoverLevel_Dynamic": 2.5, "CurRunLevel": 3}})");
    FilePreferenceStore store(file);
    EXPECT_EQ(store.GetInt("Coin_Dynamic", 0), 900);
    EXPECT_EQ(store.GetInt("CurRunLevel", 0), 3);
    EXPECT_EQ(store.GetInt("SpeedLevel_Dynamic", 1), 1);
    EXPECT_EQ(store.GetInt("StaminaLevel_Dynamic", 1), 1);
    EXPECT_EQ(store.GetInt("RecoverLevel_Dynamic", 1), 1);
    EXPECT_EQ(problems.size(), 1u);
    EXPECT_TRUE(SetAside().empty());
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

}  // namespace
