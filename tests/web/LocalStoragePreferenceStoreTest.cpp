// The progress store on localStorage, under node: each test puts a stand-in for the browser's
// localStorage on the global object (node has none), one that behaves well, one that holds a
// damaged value, one that is full, one that refuses to be touched at all.
#include <emscripten.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StorageStandIn.h"
#include "engine/Log.h"
#include "platform/web/LocalStoragePreferenceStore.h"

namespace {

std::string Take(char* text) {
    std::string copy(text);
    free(text);
    return copy;
}

constexpr const char* kKey = LocalStoragePreferenceStore::kDefaultKey;

const char* const kProgressKeys[] = {
    "Coin_Dynamic",        "SpeedLevel_Dynamic", "StaminaLevel_Dynamic", "RecoverLevel_Dynamic",
    "SprintLevel_Dynamic", "CurRunLevel",        "CurCarNumber",         "HavaCarNumber0",
    "HavaCarNumber1",      "HavaCarNumber2"};

class LocalStoragePreferenceStoreTest : public ::testing::Test {
protected:
    LocalStoragePreferenceStoreTest() {
        engine::Log::SetProblemSink([this](std::string_view line) { problems.emplace_back(line); });
    }
    ~LocalStoragePreferenceStoreTest() override { engine::Log::SetProblemSink(nullptr); }

    std::vector<std::string> problems;
};

TEST_F(LocalStoragePreferenceStoreTest, TheTenKeysAreSavedInOneSetItemAndReadBack) {
    install_storage("ok");
    {
        LocalStoragePreferenceStore store;
        EXPECT_EQ(store.GetInt("Coin_Dynamic", -1), -1) << "a first visit";
        int value = 100;
        for (const char* key : kProgressKeys) store.SetInt(key, value++);
        store.Flush();
        EXPECT_EQ(set_item_calls(), 1);
        store.Flush();
        EXPECT_EQ(set_item_calls(), 1) << "nothing changed, nothing written";
    }
    EXPECT_EQ(Take(keys_starting("")), kKey) << "one storage key holds it all";
    LocalStoragePreferenceStore again;
    int value = 100;
    for (const char* key : kProgressKeys) EXPECT_EQ(again.GetInt(key, -1), value++) << key;
    EXPECT_TRUE(problems.empty());
}

TEST_F(LocalStoragePreferenceStoreTest, AnUnreadableValueIsKeptAsideAndTheGameStartsAfresh) {
    const char* damaged[] = {"{\"values\": {\"Coin_Dynamic\": 5", "[1, 2]", "\"6500\"",
                             "{\"format\": \"tapdash-progress\", \"values\": 7}", ""};
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        problems.clear();
        install_storage("ok");
        store_raw(kKey, text);
        LocalStoragePreferenceStore store;
        EXPECT_TRUE(store.All().empty());
        const std::string aside = Take(keys_starting((std::string(kKey) + ".damaged-").c_str()));
        ASSERT_FALSE(aside.empty());
        EXPECT_EQ(Take(read_raw(aside.c_str())), text) << "kept exactly as it was";
        EXPECT_EQ(Take(read_raw(kKey)), "(nothing)");
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find("cannot be read"), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find(aside), std::string::npos) << problems[0];
    }
}

// One value that is not a whole int makes the whole progress suspect, as on the desktop: it
// is kept aside as it was before anything could overwrite it, and the game starts afresh.
TEST_F(LocalStoragePreferenceStoreTest, AValueThatIsNotAWholeNumberSetsTheProgressAside) {
    install_storage("ok");
    const std::string text =
        "{\"format\": \"tapdash-progress\", \"version\": 1, \"values\": "
        "{\"Coin_Dynamic\": 6500, \"CurCarNumber\": 1.5}}";
    store_raw(kKey, text.c_str());
    LocalStoragePreferenceStore store;
    EXPECT_TRUE(store.All().empty());
    const std::string aside = Take(keys_starting((std::string(kKey) + ".damaged-").c_str()));
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(Take(read_raw(aside.c_str())), text);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("CurCarNumber"), std::string::npos) << problems[0];
}

TEST_F(LocalStoragePreferenceStoreTest, FullStorageCostsOneLineAndTheProgressStaysInMemory) {
    install_storage("full");
    store_raw("another.game", "what fills the storage");
    LocalStoragePreferenceStore store;
    store.SetInt("Coin_Dynamic", 1000);
    store.Flush();
    store.SetInt("Coin_Dynamic", 2000);
    store.Flush();
    EXPECT_EQ(set_item_calls(), 2) << "every save tries again";
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("QuotaExceededError"), std::string::npos) << problems[0];
    EXPECT_EQ(store.GetInt("Coin_Dynamic", 0), 2000);
}

// Refused on reading (a sandboxed frame), on the first write (site data blocked) or for want
// of room in an empty storage (a quota of 0): one line, the page told once and no banner, no
// write tried again, the progress in memory.
TEST_F(LocalStoragePreferenceStoreTest, RefusedStorageCostsOneLineAndTheGameGoesOnInMemory) {
    for (const char* mode : {"refused", "write-refused", "full"}) {
        SCOPED_TRACE(mode);
        problems.clear();
        install_storage(mode);
        listen_as_page();
        LocalStoragePreferenceStore store;
        EXPECT_TRUE(store.All().empty());
        store.SetInt("Coin_Dynamic", 1000);
        store.Flush();
        store.SetInt("Coin_Dynamic", 2000);
        store.Flush();
        EXPECT_EQ(store.GetInt("Coin_Dynamic", 0), 2000);
        EXPECT_LE(set_item_calls(), 1) << "asked no more once refused";
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find("Error"), std::string::npos) << problems[0];
        EXPECT_EQ(page_told_refused(), 1);
        EXPECT_EQ(page_told_banner(), 0) << "a note once, not the failed-save banner";
        EXPECT_TRUE(store.Status().failing);
    }
}

// Full storage is a failure of the moment: the banner, and no note of refusal.
TEST_F(LocalStoragePreferenceStoreTest, FullStorageShowsTheBannerAndIsNotARefusal) {
    install_storage("full");
    store_raw("another.game", "what fills the storage");
    listen_as_page();
    LocalStoragePreferenceStore store;
    store.SetInt("Coin_Dynamic", 1000);
    store.Flush();
    EXPECT_EQ(page_told_refused(), 0);
    EXPECT_EQ(page_told_banner(), 1);
}

}  // namespace
