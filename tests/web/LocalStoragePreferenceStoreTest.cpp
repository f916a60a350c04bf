// The progress store on localStorage, under node: each test puts a stand-in for the browser's
// localStorage on the global object (node has none), one that behaves well, one that holds a
// damaged value, one that is full, one that refuses to be touched at all.
#include <emscripten.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "platform/web/LocalStoragePreferenceStore.h"

namespace {

// clang-format off
// A Map behind the Storage calls the game uses. MODE: "ok", "full" (setItem throws
// QuotaExceededError) or "refused" (reading localStorage itself throws SecurityError, as in
// a sandboxed frame or with site data blocked). Every setItem is counted.
EM_JS(void, install_storage, (const char* mode), {
    const behaviour = UTF8ToString(mode);
    const items = new Map();
    const failure = function (name) {
        const error = new Error("the stand-in says no");
        error.name = name;
        return error;
    };
    const storage = {
        setItemCalls: 0,
        getItem: function (key) { return items.has(key) ? items.get(key) : null; },
        setItem: function (key, value) {
            this.setItemCalls++;
            if (behaviour === "full") throw failure("QuotaExceededError");
            items.set(key, String(value));
        },
        removeItem: function (key) { items.delete(key); },
        rawSet: function (key, value) { items.set(key, value); },
        keys: function () { return Array.from(items.keys()); },
    };
    globalThis.testStorage = storage;
    Object.defineProperty(globalThis, "localStorage", {
        configurable: true,
        get: function () {
            if (behaviour === "refused") throw failure("SecurityError");
            return storage;
        },
    });
});

// What an earlier visit left, put there without counting as the game's setItem.
EM_JS(void, store_raw, (const char* key, const char* value), {
    globalThis.testStorage.rawSet(UTF8ToString(key), UTF8ToString(value));
});

EM_JS(char*, read_raw, (const char* key), {
    const value = globalThis.testStorage.getItem(UTF8ToString(key));
    const text = value === null ? "(nothing)" : value;
    const size = lengthBytesUTF8(text) + 1;
    const copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});

EM_JS(int, set_item_calls, (), { return globalThis.testStorage.setItemCalls; });

// The keys whose names start with PREFIX, joined by spaces.
EM_JS(char*, keys_starting, (const char* prefix), {
    const start = UTF8ToString(prefix);
    const text = globalThis.testStorage.keys()
        .filter(function (key) { return key.startsWith(start); }).join(" ");
    const size = lengthBytesUTF8(text) + 1;
    const copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});
    // clang-format on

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
            engine::Log::SetProblemSink(
                [this](std::string_view line) { problems.emplace_back(line); });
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
            const std::string aside =
                Take(keys_starting((std::string(kKey) + ".damaged-").c_str()));
            ASSERT_FALSE(aside.empty());
            EXPECT_EQ(Take(read_raw(aside.c_str())), text) << "kept exactly as it was";
            EXPECT_EQ(Take(read_raw(kKey)), "(nothing)");
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_NE(problems[0].find("cannot be read"), std::string::npos) << problems[0];
            EXPECT_NE(problems[0].find(aside), std::string::npos) << problems[0];
        }
    }

    TEST_F(LocalStoragePreferenceStoreTest, ValuesThatAreNotWholeNumbersStartFromTheirDefaults) {
        install_storage("ok");
        store_raw(kKey,
                  "{\"format\": \"tapdash-progress\", \"version\": 1, \"values\": "
                  "{\"Coin_Dynamic\": 6500, \"CurRunLevel\": \"three\", \"CurCarNumber\": 1.5, "
                  "\"SpeedLevel_Dynamic\": 99999999999}}");
        LocalStoragePreferenceStore store;
        EXPECT_EQ(store.All(), (std::map<std::string, int>{{"Coin_Dynamic", 6500}}));
        EXPECT_EQ(problems.size(), 1u);
    }

    TEST_F(LocalStoragePreferenceStoreTest, FullStorageCostsOneLineAndTheProgressStaysInMemory) {
        install_storage("full");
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

    TEST_F(LocalStoragePreferenceStoreTest, RefusedStorageCostsOneLineAndTheGameGoesOn) {
        install_storage("refused");
        LocalStoragePreferenceStore store;
        EXPECT_TRUE(store.All().empty());
        store.SetInt("Coin_Dynamic", 1000);
        store.Flush();
        store.Flush();
        EXPECT_EQ(store.GetInt("Coin_Dynamic", 0), 1000);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find("SecurityError"), std::string::npos) << problems[0];
    }

    }  // namespace
