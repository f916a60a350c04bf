/*
 * Checks how the character manager lists, sells and selects cars, and what each step does to the
 * player's coins, four levels, current car and owned slots. The state under test hangs off the
 * `CharacterManager` singleton: the fixture puts a hand-built character there, and the tests reach
 * its data through `Manager()` and `Data()`. An `EventLog` records what is raised from its
 * construction on, so where it is opened decides which events a test sees. Ownership is also
 * followed through the preference store, by saving and then building a second `CharacterData` from
 * it.
 */
#include "character/CarData.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CharacterTestSupport.h"
#include "character/CharacterManager.h"
#include "game/Game.h"

namespace {

using character_test::EventLog;
using character_test::HandBuiltCharacter;
using character_test::TestEngineOptions;

// The manager's car operations over a hand-built player character.
class CarTest : public ::testing::Test {
    // Owns the managers; made first, so the fixture's other members can use them.
    Game m_game;

protected:
    // The body runs after the members are built, so the engine exists before the rig is made. The
    // rig is local: the character moves into the manager and the object goes to the fixture, so
    // both outlast the constructor.
    CarTest() {
        HandBuiltCharacter rig;
        object = rig.object;
        Manager().CharacterPlayer = std::move(rig.character);
    }
    static CharacterManager& Manager() { return *CharacterManager::Instance(); }
    // Dereferences `CharacterPlayer`, so it may be called only once the constructor has put the
    // character in place.
    static CharacterData& Data() { return *Manager().CharacterPlayer->CharacterData; }
    // Speed, stamina, recover, sprint: the order in which the manager raises their upgrade events
    // too.
    static std::vector<int> Levels() {
        return {Data().SpeedLevel_Dynamic(), Data().StaminaLevel_Dynamic(),
                Data().RecoverLevel_Dyanmic(), Data().SprintLevel_Dynamic()};
    }

    engine::Engine engine{TestEngineOptions()};
    engine::Ref<engine::GameObject> object;
};

TEST_F(CarTest, TheListHoldsExactlyTheThreeCars) {
    // One `bonus` is enough because a car adds the same number to all four levels.
    struct Expected {
        int number;
        const char* name;
        int bonus, coin;
        const char* path;
    };
    const std::vector<Expected> expected = {{0, "普通妖机", 0, 0, "Car/Car0"},
                                            {1, "绿色妖机", 5, 6000, "Car/Car1"},
                                            {2, "蓝色妖机", 10, 8000, "Car/Car2"}};
    const auto& cars = Manager().CarDataList();
    ASSERT_EQ(cars.size(), expected.size());
    for (std::size_t i = 0; i < cars.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cars[i].Number, expected[i].number);
        EXPECT_EQ(cars[i].Name, expected[i].name);
        EXPECT_EQ(cars[i].SpeedLvel, expected[i].bonus);
        EXPECT_EQ(cars[i].StaminaLvel, expected[i].bonus);
        EXPECT_EQ(cars[i].RecoverLevel, expected[i].bonus);
        EXPECT_EQ(cars[i].SprintLevel, expected[i].bonus);
        EXPECT_EQ(cars[i].Coin, expected[i].coin);
        EXPECT_EQ(cars[i].SpritePath, expected[i].path);
    }
    // Compares addresses, not contents: the list has to be returned by reference and must not be
    // rebuilt between calls, or references such as `cars` would stop matching it.
    EXPECT_EQ(&Manager().CarDataList(), &cars) << "built once, then kept";
}

// A purchase also selects the car. Each change of car takes the old bonus off before it puts the
// new one on, so the levels never pile up: 1 + 5 = 6, then 6 - 5 + 10 = 11, then 11 - 10 + 5 = 6,
// and back to 1 with car 0.
TEST_F(CarTest, BuyingAndSelectingMoveTheLevelsByTheCarsBonuses) {
    ASSERT_EQ(Levels(), (std::vector<int>{1, 1, 1, 1}));
    Data().SetCoin_Dynamic(6000);  // exactly the price
    EXPECT_TRUE(Manager().BuyCar(1));
    EXPECT_EQ(Data().Coin_Dynamic(), 0);
    EXPECT_EQ(Levels(), (std::vector<int>{6, 6, 6, 6}));
    EXPECT_EQ(Data().CurCarNumber(), 1);
    EXPECT_TRUE(Manager().IsHaveCar(1));

    Data().SetCoin_Dynamic(8100);
    EXPECT_TRUE(Manager().BuyCar(2));
    EXPECT_EQ(Data().Coin_Dynamic(), 100);
    EXPECT_EQ(Levels(), (std::vector<int>{11, 11, 11, 11}));  // 5 off, 10 on
    EXPECT_EQ(Data().CurCarNumber(), 2);

    EXPECT_TRUE(Manager().SelectCurCar(1));
    EXPECT_EQ(Levels(), (std::vector<int>{6, 6, 6, 6}));  // 10 off, 5 on
    EXPECT_EQ(Data().Coin_Dynamic(), 100) << "selecting is free";
    EXPECT_TRUE(Manager().SelectCurCar(0));
    EXPECT_EQ(Levels(), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(Data().CurCarNumber(), 0);
}

TEST_F(CarTest, APurchaseAndASelectionAnnounceEveryStepInOrder) {
    Data().SetCoin_Dynamic(7000);
    {
        EventLog log;
        ASSERT_TRUE(Manager().BuyCar(1));
        // The coins go first, then the old car's bonus comes off the four levels, then the car
        // changes, then the new bonus goes on. Listeners to `SELECTCAR` therefore see levels
        // without any car's bonus.
        EXPECT_EQ(log.Types(),
                  (std::vector<EventType>{
                      EventType::DYNAMIC_COIN, EventType::UPGRADE_SPEEDLEVEL,
                      EventType::UPGRADE_STAMINALEVEL, EventType::UPGRADE_RECOVERLEVEL,
                      EventType::UPGRADE_SPRINTLEVEL, EventType::SELECTCAR,
                      EventType::UPGRADE_SPEEDLEVEL, EventType::UPGRADE_STAMINALEVEL,
                      EventType::UPGRADE_RECOVERLEVEL, EventType::UPGRADE_SPRINTLEVEL}));
        std::vector<double> payloads;
        for (const auto& raised : log.All()) payloads.push_back(raised.value);
        // 7000 - 6000 = 1000 coins, four levels at 1 after car 0's bonus of 0 is taken off, car 1,
        // then four levels at 1 + 5 = 6.
        EXPECT_EQ(payloads, (std::vector<double>{1000, 1, 1, 1, 1, 1, 6, 6, 6, 6}));
    }
    {
        // The current car again: the levels end where they were, all nine events still go.
        EventLog log;
        ASSERT_TRUE(Manager().SelectCurCar(1));
        std::vector<double> payloads;
        for (const auto& raised : log.All()) payloads.push_back(raised.value);
        // Selecting does not skip the car already in use: 6 - 5 = 1 for each level, car 1, then 1
        // + 5 = 6 again.
        EXPECT_EQ(payloads, (std::vector<double>{1, 1, 1, 1, 1, 6, 6, 6, 6}));
        EXPECT_EQ(log.Count(EventType::SELECTCAR), 1u);
        EXPECT_EQ(log.Count(EventType::DYNAMIC_COIN), 0u);
    }
}

TEST_F(CarTest, RefusedPurchasesAndSelectionsChangeNothing) {
    struct Case {
        const char* name;
        int coins;
        std::vector<int> owned;
        std::function<bool()> attempt;
    };
    // 5999 is one coin short of car 1's price. The other cases have coins to spare, so money
    // cannot be the reason for their refusal.
    const std::vector<Case> cases = {
        {"TooFewCoins", 5999, {0, 0, 0}, [] { return Manager().BuyCar(1); }},
        {"CarZeroIsOwnedFromTheStart", 100000, {0, 0, 0}, [] { return Manager().BuyCar(0); }},
        {"AlreadyOwned", 100000, {0, 1, 0}, [] { return Manager().BuyCar(1); }},
        {"NoSuchCarToBuy", 100000, {0, 0, 0}, [] { return Manager().BuyCar(3); }},
        {"NegativeCarToBuy", 100000, {0, 0, 0}, [] { return Manager().BuyCar(-1); }},
        {"SelectNotOwned", 100000, {0, 0, 0}, [] { return Manager().SelectCurCar(2); }},
        // A damaged store can claim a car that does not exist.
        {"SelectClaimedButUnlisted", 100000, {0, 7, 0}, [] { return Manager().SelectCurCar(7); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Data().SetCoin_Dynamic(c.coins);
        Data().SetHaveCarList(c.owned);
        const std::vector<int> levels = Levels();
        // Opened after the setters above, which raise events of their own; from here on a refused
        // attempt must raise none.
        EventLog log;
        EXPECT_FALSE(c.attempt());
        EXPECT_TRUE(log.All().empty());
        EXPECT_EQ(Data().Coin_Dynamic(), c.coins);
        EXPECT_EQ(Data().HaveCarList(), c.owned);
        EXPECT_EQ(Data().CurCarNumber(), 0);
        EXPECT_EQ(Levels(), levels);
    }
}

TEST_F(CarTest, ABoughtCarIsOwnedAgainAfterSaveAndLoad) {
    struct Case {
        const char* name;
        std::vector<int> before;
        std::vector<int> buys;
        // A car normally goes to the slot of its own number, and 0 marks a slot that holds no
        // bought car. In the last row car 2 sits in slot 1, so buying car 1 has to leave car 2 in
        // slot 2.
        std::vector<int> slots;  // as saved
    };
    const std::vector<Case> cases = {
        {"SecondCar", {0, 0, 0}, {1}, {0, 1, 0}},
        {"ThirdCarOnly", {0, 0, 0}, {2}, {0, 0, 2}},
        {"Both", {0, 0, 0}, {2, 1}, {0, 1, 2}},
        // Slots laid out by some other build: buying must not push an owned car out.
        {"OtherLayout", {0, 2, 0}, {1}, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Data().SetHaveCarList(c.before);
        // The cases share one character, so the car is reset by hand. This leaves the last car's
        // bonus in the levels, which is why they are not compared here.
        Data().SetCurCarNumber(0);
        for (int car : c.buys) {
            Data().SetCoin_Dynamic(100000);
            ASSERT_TRUE(Manager().BuyCar(car));
        }
        Data().Save();
        // The fallback of -1 tells a key that was never written from a stored 0.
        EXPECT_EQ(engine::Prefs().GetInt("HavaCarNumber0", -1), c.slots[0]);
        EXPECT_EQ(engine::Prefs().GetInt("HavaCarNumber1", -1), c.slots[1]);
        EXPECT_EQ(engine::Prefs().GetInt("HavaCarNumber2", -1), c.slots[2]);

        // Building a `CharacterData` loads it, so this one knows nothing but what `Save` wrote.
        CharacterData loaded(Data().ConfigDataPtr());
        for (int car = 0; car < 3; ++car) {
            const bool owned = car == 0 ||
                               std::find(c.before.begin(), c.before.end(), car) != c.before.end() ||
                               std::find(c.buys.begin(), c.buys.end(), car) != c.buys.end();
            EXPECT_EQ(loaded.IsHaveCar(car), owned) << "car " << car;
        }
        EXPECT_EQ(loaded.CurCarNumber(), c.buys.back());
    }
}

// At INT_MAX a wrapping sum would end at INT_MIN + 4 after the last selection and fail the sign
// check. The second round starts with car 1 in use, so its first step takes 5 off INT_MIN. Just
// the sign is checked, not the exact level.
TEST_F(CarTest, ExtremeLevelsSwapWithoutOverflowing) {
    Data().SetHaveCarList({0, 1, 2});
    for (int level : {INT_MAX, INT_MIN}) {
        SCOPED_TRACE(level);
        Data().SetSpeedLevel_Dynamic(level);
        Data().SetStaminaLevel_Dynamic(level);
        Data().SetRecoverLevel_Dyanmic(level);
        Data().SetSprintLevel_Dynamic(level);
        EXPECT_TRUE(Manager().SelectCurCar(2));
        EXPECT_TRUE(Manager().SelectCurCar(0));
        EXPECT_TRUE(Manager().SelectCurCar(1));
        for (int value : Levels()) EXPECT_EQ(value > 0, level > 0);
    }
}

}  // namespace
