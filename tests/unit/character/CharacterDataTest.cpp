/*
 * Checks the player's progress data: what a load makes of the store, what each setter keeps and
 * announces, how levels turn into values, and what a save writes. The fixture hands the engine a
 * `RecordingStore`, so building a `CharacterData` reads from it and `Save` writes to it, and a
 * test can look at both sides. An `EventLog` opened before `NewData()` catches the load events;
 * one opened after it catches just the setters. The setter and damaged-store tests are tables,
 * each row run with a fixture of its own.
 */
#include "character/CharacterData.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CharacterTestSupport.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "game/Game.h"

namespace {

using character_test::EventLog;
using character_test::TestEngineOptions;

// A store that remembers the order of the writes and whether it was asked to flush.
class RecordingStore : public engine::MemoryPreferenceStore {
public:
    // Notes the key, then passes the write on to the base class, so the values can still be read
    // back and loaded.
    void SetInt(const std::string& key, int value) override {
        writes.push_back(key);
        MemoryPreferenceStore::SetInt(key, value);
    }
    // Counts the request and does nothing else, which is enough to tell whether a save asked for a
    // flush.
    void Flush() override { ++flushes; }

    std::vector<std::string> writes;
    int flushes = 0;
};

class CharacterDataTest : public ::testing::Test {
    // Owns the managers; made first, so the fixture's other members can use them.
    Game m_game;

protected:
    // `Options()` is called while the members are still being built. It may read `store` because
    // that is declared before `engine`.
    CharacterDataTest() : engine(Options()) {}

    engine::EngineOptions Options() {
        engine::EngineOptions options = TestEngineOptions();
        options.preferences = store;
        return options;
    }
    // The constructor loads from the store, so each call is a fresh start on whatever the store
    // holds at that moment, with the one shared config.
    std::unique_ptr<CharacterData> NewData() { return std::make_unique<CharacterData>(config); }

    // Must stay above `engine`: members are built in the order they are declared, and the engine's
    // options take a copy of this pointer. Below it, `Options()` would read a pointer not yet
    // built.
    std::shared_ptr<RecordingStore> store = std::make_shared<RecordingStore>();
    engine::Engine engine;
    std::shared_ptr<CharacterConfigData> config = std::make_shared<CharacterConfigData>();
};

// What every start gives before anything is played: the stamina of the starting level.
float StartingStamina(const CharacterConfigData& c) {
    // 20 + 0.2 × 1 = 20.2. The level is cast so that the sum stays in `float`, because the tests
    // compare the result exactly.
    return c.Stamina_Init() +
           c.Stamina_Init_LevelAdd() * static_cast<float>(c.Stamina_Init_Level());
}

TEST_F(CharacterDataTest, EmptyStoreGivesAFirstStartAndRaisesTheTenLoadEventsInOrder) {
    // Opened before the data is built, since the load events are raised inside its constructor.
    EventLog log;
    auto data = NewData();

    EXPECT_EQ(data->Coin_Dynamic(), 0);
    EXPECT_EQ(data->SpeedLevel_Dynamic(), 1);
    EXPECT_EQ(data->StaminaLevel_Dynamic(), 1);
    EXPECT_EQ(data->RecoverLevel_Dyanmic(), 1);
    EXPECT_EQ(data->SprintLevel_Dynamic(), 1);
    EXPECT_EQ(data->CurCarNumber(), 0);
    EXPECT_EQ(data->CurRunLevel(), 0);
    EXPECT_EQ(data->HaveCarList(), (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(data->IsHaveCar(0));
    EXPECT_EQ(data->SpeedStep_Dynamic(), SpeedStep::IDLE);
    EXPECT_EQ(data->Speed_Dynamic(), 0.0f);
    EXPECT_EQ(data->Stamina_Dynamic(), StartingStamina(*config));
    EXPECT_EQ(data->Stamina_Dynamic(), 20.2f);
    EXPECT_EQ(data->SprintProgress_Dynamic(), 0.0f);

    const std::vector<EventType> order = {EventType::SELECTCAR,
                                          EventType::DYNAMIC_COIN,
                                          EventType::UPGRADE_SPEEDLEVEL,
                                          EventType::UPGRADE_STAMINALEVEL,
                                          EventType::UPGRADE_RECOVERLEVEL,
                                          EventType::UPGRADE_SPRINTLEVEL,
                                          EventType::DYNAMIC_SPEEDSTEP,
                                          EventType::DYNAMIC_SPEED,
                                          EventType::DYNAMIC_STAMINA,
                                          EventType::DYNAMIC_SPRINT_PROGRESS};
    EXPECT_EQ(log.Types(), order);
    std::vector<double> payloads;
    for (const auto& raised : log.All()) payloads.push_back(raised.value);
    // In the order above: car 0, 0 coins, four levels at 1, step IDLE as 0, speed 0, the starting
    // stamina and an empty sprint. The payloads are `double`, so the stamina has to be written as
    // 20.2f widened; a plain 20.2 is a different number.
    EXPECT_EQ(payloads, (std::vector<double>{0, 0, 1, 1, 1, 1, 0, 0, 20.2f, 0}));
    // Loading reads; it never writes.
    EXPECT_TRUE(store->writes.empty());
}

// The values are all different from each other and from a first start's, apart from slot 0, so two
// swapped keys or one that is not loaded would show.
TEST_F(CharacterDataTest, SaveWritesTheTenKeysInOrderWithoutFlushingAndLoadRestoresThem) {
    auto data = NewData();
    data->SetCoin_Dynamic(12345);
    data->SetSpeedLevel_Dynamic(3);
    data->SetStaminaLevel_Dynamic(5);
    data->SetRecoverLevel_Dyanmic(7);
    data->SetSprintLevel_Dynamic(9);
    data->SetCurRunLevel(6);
    data->SetCurCarNumber(2);
    data->SetHaveCarList({0, 1, 2});
    // Moment-to-moment values are not progress.
    data->SetSpeed_Dynamic(30);
    data->SetSpeedStep_Dynamic(SpeedStep::MID);
    data->SetSprintProgress_Dynamic(40);
    data->Save();

    // These strings are how a later start finds the progress, so their spelling is part of the
    // stored format. It differs from the method names in places, as in `RecoverLevel_Dyanmic`, and
    // changing a key would make values saved under the old one go unread.
    EXPECT_EQ(store->writes,
              (std::vector<std::string>{"Coin_Dynamic", "SpeedLevel_Dynamic",
                                        "StaminaLevel_Dynamic", "RecoverLevel_Dynamic",
                                        "SprintLevel_Dynamic", "CurRunLevel", "CurCarNumber",
                                        "HavaCarNumber0", "HavaCarNumber1", "HavaCarNumber2"}));
    // `Save` stops at setting the values; a caller that needs them flushed has to ask for that
    // itself.
    EXPECT_EQ(store->flushes, 0);
    // Compares the whole store, so a speed, speed step or sprint progress that slipped into the
    // save would fail here.
    EXPECT_EQ(store->All(), (std::map<std::string, int>{{"Coin_Dynamic", 12345},
                                                        {"SpeedLevel_Dynamic", 3},
                                                        {"StaminaLevel_Dynamic", 5},
                                                        {"RecoverLevel_Dynamic", 7},
                                                        {"SprintLevel_Dynamic", 9},
                                                        {"CurRunLevel", 6},
                                                        {"CurCarNumber", 2},
                                                        {"HavaCarNumber0", 0},
                                                        {"HavaCarNumber1", 1},
                                                        {"HavaCarNumber2", 2}}));

    auto loaded = NewData();
    EXPECT_EQ(loaded->Coin_Dynamic(), 12345);
    EXPECT_EQ(loaded->SpeedLevel_Dynamic(), 3);
    EXPECT_EQ(loaded->StaminaLevel_Dynamic(), 5);
    EXPECT_EQ(loaded->RecoverLevel_Dyanmic(), 7);
    EXPECT_EQ(loaded->SprintLevel_Dynamic(), 9);
    EXPECT_EQ(loaded->CurRunLevel(), 6);
    EXPECT_EQ(loaded->CurCarNumber(), 2);
    EXPECT_EQ(loaded->HaveCarList(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(loaded->SpeedStep_Dynamic(), SpeedStep::IDLE);
    EXPECT_EQ(loaded->Speed_Dynamic(), 0.0f);
    EXPECT_EQ(loaded->SprintProgress_Dynamic(), 0.0f);
    // The saved stamina level raises the maximum, but a start gives the starting amount.
    EXPECT_EQ(loaded->Stamina_Dynamic(), 20.2f);
    // With level 5 the maximum is 20 + 0.2 × 5 = 21, while the start gave 20.2.
    EXPECT_EQ(loaded->Stamina_Value(), 20.0f + 0.2f * 5.0f);
    EXPECT_LT(loaded->Stamina_Dynamic(), loaded->Stamina_Value());
}

// The three slots are written even when the list is shorter, so a save must not index into it
// blindly. Writing the zeros also clears cars left from an earlier save.
TEST_F(CharacterDataTest, SaveWithoutAnOwnedCarListWritesZeroSlots) {
    auto data = NewData();
    data->SetHaveCarList({});
    data->Save();
    EXPECT_EQ(store->GetInt("HavaCarNumber0", -1), 0);
    EXPECT_EQ(store->GetInt("HavaCarNumber1", -1), 0);
    EXPECT_EQ(store->GetInt("HavaCarNumber2", -1), 0);
}

// One row of the setter table. `stored` and `expected` are `double` so that whole numbers, floats
// and the speed step fit one type; each `int` and `float` converts to it exactly.
struct SetterCase {
    const char* name;
    std::function<void(CharacterData&)> set;
    std::function<double(const CharacterData&)> stored;
    EventType event;
    double expected;
};

// GoogleTest finds this by argument type when it prints a parameter; without it a row would be
// shown as raw bytes.
void PrintTo(const SetterCase& c, std::ostream* os) {
    *os << c.name;
}

// Joins the store and engine of the plain fixture with the table's parameter, which `GetParam()`
// gives to the test.
class CharacterDataSetterTest : public CharacterDataTest,
                                public ::testing::WithParamInterface<SetterCase> {};

// Each setter stores (held where it is held) and raises the stored value, and raises again
// when set to the value it already has.
TEST_P(CharacterDataSetterTest, StoresThenRaisesTheStoredValueOnEverySet) {
    const SetterCase& c = GetParam();
    auto data = NewData();
    // Opened after the load, so its ten events are left out and the log holds exactly the two
    // sets.
    EventLog log;
    c.set(*data);
    c.set(*data);
    EXPECT_EQ(c.stored(*data), c.expected);
    EXPECT_EQ(log.Types(), (std::vector<EventType>{c.event, c.event}));
    // The payload is the value after it was held, not the one passed in: setting the stamina to 25
    // at level 1 raises 20.2 both times.
    EXPECT_EQ(log.Values(c.event), (std::vector<double>{c.expected, c.expected}));
}

// Coins and speed have a floor of 0, stamina lies between 0 and its maximum, and sprint progress
// between 0 and 100. The coin row with INT_MAX shows that coins have no lower ceiling of their
// own. The lambda at the end makes the row's name part of the test's name, so names must be unique
// and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Setters, CharacterDataSetterTest,
    ::testing::Values(
        SetterCase{"CoinBelowZero", [](CharacterData& d) { d.SetCoin_Dynamic(-5); },
                   [](const CharacterData& d) { return d.Coin_Dynamic(); }, EventType::DYNAMIC_COIN,
                   0},
        SetterCase{"Coin", [](CharacterData& d) { d.SetCoin_Dynamic(INT_MAX); },
                   [](const CharacterData& d) { return d.Coin_Dynamic(); }, EventType::DYNAMIC_COIN,
                   INT_MAX},
        SetterCase{"SpeedBelowZero", [](CharacterData& d) { d.SetSpeed_Dynamic(-0.5f); },
                   [](const CharacterData& d) { return d.Speed_Dynamic(); },
                   EventType::DYNAMIC_SPEED, 0},
        SetterCase{"StaminaAboveMaximum", [](CharacterData& d) { d.SetStamina_Dynamic(25); },
                   [](const CharacterData& d) { return d.Stamina_Dynamic(); },
                   EventType::DYNAMIC_STAMINA, 20.2f},
        SetterCase{"StaminaBelowZero", [](CharacterData& d) { d.SetStamina_Dynamic(-1); },
                   [](const CharacterData& d) { return d.Stamina_Dynamic(); },
                   EventType::DYNAMIC_STAMINA, 0},
        SetterCase{"SprintAboveFull", [](CharacterData& d) { d.SetSprintProgress_Dynamic(150); },
                   [](const CharacterData& d) { return d.SprintProgress_Dynamic(); },
                   EventType::DYNAMIC_SPRINT_PROGRESS, 100},
        SetterCase{"SprintBelowEmpty", [](CharacterData& d) { d.SetSprintProgress_Dynamic(-3); },
                   [](const CharacterData& d) { return d.SprintProgress_Dynamic(); },
                   EventType::DYNAMIC_SPRINT_PROGRESS, 0},
        SetterCase{"SpeedStep", [](CharacterData& d) { d.SetSpeedStep_Dynamic(SpeedStep::BIG); },
                   [](const CharacterData& d) { return static_cast<int>(d.SpeedStep_Dynamic()); },
                   EventType::DYNAMIC_SPEEDSTEP, 3},
        SetterCase{"Car", [](CharacterData& d) { d.SetCurCarNumber(2); },
                   [](const CharacterData& d) { return d.CurCarNumber(); }, EventType::SELECTCAR,
                   2},
        // Levels are not held anywhere.
        SetterCase{"SpeedLevel", [](CharacterData& d) { d.SetSpeedLevel_Dynamic(-4); },
                   [](const CharacterData& d) { return d.SpeedLevel_Dynamic(); },
                   EventType::UPGRADE_SPEEDLEVEL, -4},
        SetterCase{"StaminaLevel", [](CharacterData& d) { d.SetStaminaLevel_Dynamic(40); },
                   [](const CharacterData& d) { return d.StaminaLevel_Dynamic(); },
                   EventType::UPGRADE_STAMINALEVEL, 40},
        SetterCase{"RecoverLevel", [](CharacterData& d) { d.SetRecoverLevel_Dyanmic(1); },
                   [](const CharacterData& d) { return d.RecoverLevel_Dyanmic(); },
                   EventType::UPGRADE_RECOVERLEVEL, 1},
        SetterCase{"SprintLevel", [](CharacterData& d) { d.SetSprintLevel_Dynamic(INT_MIN); },
                   [](const CharacterData& d) { return d.SprintLevel_Dynamic(); },
                   EventType::UPGRADE_SPRINTLEVEL, INT_MIN}),
    [](const auto& info) { return std::string(info.param.name); });

// The maximum is applied when the stamina is set, not when the level changes. Level 5 allows 21;
// back at level 1 the maximum is 20.2, yet 21 stays until the next set.
TEST_F(CharacterDataTest, ChangingTheStaminaLevelLeavesTheStaminaUntilItIsSetAgain) {
    auto data = NewData();
    data->SetStaminaLevel_Dynamic(5);
    data->SetStamina_Dynamic(21);
    ASSERT_EQ(data->Stamina_Dynamic(), 21.0f);
    data->SetStaminaLevel_Dynamic(1);
    EXPECT_EQ(data->Stamina_Dynamic(), 21.0f);
    // Not a no-op: setting the stamina to itself runs it through the current maximum.
    data->SetStamina_Dynamic(data->Stamina_Dynamic());
    EXPECT_EQ(data->Stamina_Dynamic(), 20.2f);
}

// The expected values are worked out in `float` just as the data does it and compared exactly, so
// moving the formulas to `double` could change the last bit and fail. The negative level shows
// that nothing is held: at -3 the speed is 1 - 0.6 = 0.4 and the sprint value 7.
TEST_F(CharacterDataTest, DerivedValuesAreLevelTimesIncrementPlusBaseIn32BitArithmetic) {
    auto data = NewData();
    for (int level : {0, 1, 2, 5, 37, -3, 1000000}) {
        SCOPED_TRACE(level);
        data->SetSpeedLevel_Dynamic(level);
        data->SetStaminaLevel_Dynamic(level);
        data->SetRecoverLevel_Dyanmic(level);
        data->SetSprintLevel_Dynamic(level);
        const auto L = static_cast<float>(level);
        EXPECT_EQ(data->Speed_Value(), 1.0f + 0.2f * L);
        EXPECT_EQ(data->Stamina_Value(), 20.0f + 0.2f * L);
        EXPECT_EQ(data->Recover_Value(), 1.0f + 0.1f * L);
        EXPECT_EQ(data->Sprint_Value(), static_cast<float>(10 + level));
    }
    // Level 1 once more, now against written-out numbers, so that a mistake shared by both
    // formulas would still show.
    data->SetSpeedLevel_Dynamic(1);
    data->SetStaminaLevel_Dynamic(1);
    data->SetRecoverLevel_Dyanmic(1);
    data->SetSprintLevel_Dynamic(1);
    EXPECT_EQ(data->Speed_Value(), 1.2f);
    EXPECT_EQ(data->Stamina_Value(), 20.2f);
    EXPECT_EQ(data->Recover_Value(), 1.1f);
    EXPECT_EQ(data->Sprint_Value(), 11.0f);
    // The sprint value is a 32-bit sum: at the very top it wraps instead of overflowing.
    data->SetSprintLevel_Dynamic(INT_MAX);
    // 10 + INT_MAX goes one step past the top to INT_MIN and then 9 further. The addition is done
    // on whole numbers first and turned into a `float` afterwards.
    EXPECT_EQ(data->Sprint_Value(), static_cast<float>(INT_MIN + 9));
}

// `AddSaturated` is static and needs no engine, hence the plain `TEST`. A sum below 0 gives 0, as
// 3 - 10 does, and one above the top gives INT_MAX, as INT_MAX - 2 + 5 does. The rows with INT_MIN
// matter because that number cannot be negated in an `int`.
TEST(CharacterDataCoins, AddSaturatedStaysWithinZeroAndTheLargestInt) {
    struct Case {
        int coins, amount, expected;
    };
    for (const Case& c :
         {Case{0, 5, 5}, Case{10, -3, 7}, Case{3, -10, 0}, Case{INT_MAX - 2, 5, INT_MAX},
          Case{INT_MAX, INT_MAX, INT_MAX}, Case{INT_MAX, 0, INT_MAX}, Case{0, INT_MIN, 0},
          Case{INT_MAX, INT_MIN, 0}}) {
        EXPECT_EQ(CharacterData::AddSaturated(c.coins, c.amount), c.expected)
            << c.coins << " + " << c.amount;
    }
}

// What a damaged or hand-edited store can hold, and what a load makes of it: the run level
// picks a row of the ten challenge rows and the car number a row of the three cars, so both
// are brought back into their tables; everything else is taken as stored.
struct StoredCase {
    const char* name;
    // Just the keys a row is about; those left out load as on a first start, which is why the
    // other expected value is often 0.
    std::map<std::string, int> stored;
    int runLevel;
    int car;
};

void PrintTo(const StoredCase& c, std::ostream* os) {
    *os << c.name;
}

class CharacterDataDamagedStoreTest : public CharacterDataTest,
                                      public ::testing::WithParamInterface<StoredCase> {};

TEST_P(CharacterDataDamagedStoreTest, RunLevelAndCarAreHeldWithinTheirTables) {
    const StoredCase& c = GetParam();
    // Naming the base class skips the recording override, so preparing the store does not count as
    // a write by the data.
    for (const auto& [key, value] : c.stored) store->MemoryPreferenceStore::SetInt(key, value);
    std::vector<std::string> problems;
    // The sink holds a reference to the local `problems`, so it is taken off again right after the
    // load, before any check and well before the vector is gone.
    engine::Log::SetProblemSink(
        [&problems](std::string_view line) { problems.emplace_back(line); });
    EventLog log;
    auto data = NewData();
    engine::Log::SetProblemSink({});

    EXPECT_EQ(data->CurRunLevel(), c.runLevel);
    EXPECT_EQ(data->CurCarNumber(), c.car);
    EXPECT_EQ(log.Values(EventType::SELECTCAR), (std::vector<double>{static_cast<double>(c.car)}));
    // A value counts as corrected when its key was stored and the load gave something else. A
    // missing key is no correction and must not be reported.
    const bool corrected =
        (c.stored.count("CurRunLevel") && c.stored.at("CurRunLevel") != c.runLevel) ||
        (c.stored.count("CurCarNumber") && c.stored.at("CurCarNumber") != c.car);
    EXPECT_EQ(!problems.empty(), corrected) << "a corrected value is reported, a good one is not";
}

// The two are brought back differently. A run level goes to the nearest end, 10 to 9 and -3 to 0,
// while a car number outside the list goes to car 0 even from above, so 3 becomes 0 and not 2. The
// last row shows that a bad car leaves a good run level alone.
INSTANTIATE_TEST_SUITE_P(
    Stored, CharacterDataDamagedStoreTest,
    ::testing::Values(
        StoredCase{"InRange", {{"CurRunLevel", 4}, {"CurCarNumber", 2}}, 4, 2},
        StoredCase{"LastRow", {{"CurRunLevel", 9}}, 9, 0},
        StoredCase{"RunLevelPastTheLastRow", {{"CurRunLevel", 10}}, 9, 0},
        StoredCase{"RunLevelHuge", {{"CurRunLevel", INT_MAX}}, 9, 0},
        StoredCase{"RunLevelNegative", {{"CurRunLevel", -3}}, 0, 0},
        StoredCase{"RunLevelMostNegative", {{"CurRunLevel", INT_MIN}}, 0, 0},
        StoredCase{"CarPastTheList", {{"CurCarNumber", 3}}, 0, 0},
        StoredCase{"CarNegative", {{"CurCarNumber", -1}}, 0, 0},
        StoredCase{"CarMostNegative", {{"CurCarNumber", INT_MIN}, {"CurRunLevel", 2}}, 2, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Puts the same number under each progress key at once. Coins below zero become 0 and the car
// falls back to 0, while the speed level and the car slots are taken as they are, even when no
// such car exists.
TEST_F(CharacterDataTest, ExtremeStoredNumbersLoadWithoutFault) {
    for (int value : {INT_MAX, INT_MIN, -1}) {
        SCOPED_TRACE(value);
        for (const char* key : character_test::kProgressKeys) {
            store->MemoryPreferenceStore::SetInt(key, value);
        }
        auto data = NewData();
        EXPECT_EQ(data->Coin_Dynamic(), value < 0 ? 0 : value);
        EXPECT_EQ(data->SpeedLevel_Dynamic(), value);
        EXPECT_EQ(data->HaveCarList(), (std::vector<int>{value, value, value}));
        EXPECT_GE(data->CurRunLevel(), 0);
        EXPECT_LE(data->CurRunLevel(), 9);
        EXPECT_EQ(data->CurCarNumber(), 0);
        EXPECT_EQ(data->SprintProgress_Dynamic(), 0.0f);
        // Saving such values must get through as well; the next round then writes its own number
        // over the keys.
        data->Save();
    }
}

}  // namespace
