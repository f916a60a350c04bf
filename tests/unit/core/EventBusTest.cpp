#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/EventSystem.h"
#include "core/GameError.h"
#include "core/ScopedConnection.h"
#include "core/ScopedEvent.h"
#include "game/Game.h"

// Counts every allocation of this test program, to show that raising allocates nothing.
// (The replacement pairs malloc with free; GCC cannot see that through the inlining.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
static std::atomic<long> g_allocations{0};
void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace {

struct Listener {
    void OnFloat(float value) { calls.push_back("float " + std::to_string(value)); }
    void OnInt(int value) { calls.push_back("int " + std::to_string(value)); }
    void OnPlain() { calls.push_back("plain"); }
    std::vector<std::string>& calls;
};

class EventBusTest : public ::testing::Test {
    // Owns the managers; made first, so the fixture's other members can use them.
    Game m_game;

protected:
    // The tables are class-level; empty them so a run of the whole program in one process
    // never calls into a listener of an earlier test.
    void TearDown() override {
        EventSystem<>::Clear();
        EventSystem<int>::Clear();
        EventSystem<float>::Clear();
        EventSystem<std::string>::Clear();
        EventSystem<std::string, MyAction<>, MyAction<>>::Clear();
    }
    EventManager& bus = *EventManager::Instance();
    std::vector<std::string> calls;
    Listener listener{calls};
    MyAction<float> OnFloat() { return MyAction<float>::Bind<&Listener::OnFloat>(&listener); }
    MyAction<int> OnInt() { return MyAction<int>::Bind<&Listener::OnInt>(&listener); }
};

TEST_F(EventBusTest, HandlersMadeSeparatelyForTheSameReceiverAndOperationAreEqual) {
    EXPECT_EQ(OnFloat(), OnFloat());
    Listener other{calls};
    EXPECT_FALSE(OnFloat() == MyAction<float>::Bind<&Listener::OnFloat>(&other));
    auto closure = MyAction<>::From([] {});
    auto copy = closure;
    EXPECT_EQ(closure, copy);
    EXPECT_FALSE(closure == MyAction<>::From([] {}));
}

TEST_F(EventBusTest, AddedTwiceIsCalledTwiceAndOneRemovalLeavesOne) {
    bus.AddEvent(EventType::DYNAMIC_SPEED, OnFloat());
    bus.AddEvent(EventType::DYNAMIC_SPEED, OnFloat());
    bus.CallEvent<float>(EventType::DYNAMIC_SPEED, 1.5f);
    EXPECT_EQ(calls.size(), 2u);
    bus.RemoveEvent(EventType::DYNAMIC_SPEED, OnFloat());
    calls.clear();
    bus.CallEvent<float>(EventType::DYNAMIC_SPEED, 1.5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"float 1.500000"}));
}

TEST_F(EventBusTest, AnEmptiedKeyStaysRaisesNothingAndCanBeFilledAgain) {
    bus.AddEvent(EventType::DYNAMIC_SPEED, OnFloat());
    bus.RemoveEvent(EventType::DYNAMIC_SPEED, OnFloat());
    bus.CallEvent<float>(EventType::DYNAMIC_SPEED, 1);
    EXPECT_NO_THROW(bus.RemoveEvent(EventType::DYNAMIC_SPEED, OnFloat()));
    bus.AddEvent(EventType::DYNAMIC_SPEED, OnFloat());
    bus.CallEvent<float>(EventType::DYNAMIC_SPEED, 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"float 2.000000"}));
}

// Each payload signature is a table of its own. The game's facade does not even compile a
// float handler for the int event DYNAMIC_COIN (see the wrong-payload tests), so the tables
// themselves are asked here.
TEST_F(EventBusTest, SignaturesDoNotShareTables) {
    EventSystem<float>::AddEvent(EventType::DYNAMIC_COIN, OnFloat());
    EventSystem<int>::CallEvent(EventType::DYNAMIC_COIN, 7);
    EXPECT_TRUE(calls.empty());
    try {
        EventSystem<int>::RemoveEvent(EventType::DYNAMIC_COIN, OnInt());
        FAIL() << "removing from a key the int table never held must fail";
    } catch (const GameError& error) {
        EXPECT_STREQ(error.what(), "error!");
    }
}

TEST_F(EventBusTest, RaisingBeforeAnySubscriptionDoesNothingAndCreatesTheTable) {
    EXPECT_FALSE(EventSystem<std::string>::IsInit());
    EventSystem<std::string>::CallEvent(EventType::NOEN, "x");
    EXPECT_TRUE(EventSystem<std::string>::IsInit());
}

TEST_F(EventBusTest, ARaiseWorksOnTheListAsItWasWhenItBegan) {
    Listener late{calls};
    auto addLate = MyAction<>::From([&] {
        calls.push_back("first");
        bus.AddEvent(EventType::RUN_ABANDON, MyAction<>::Bind<&Listener::OnPlain>(&late));
        bus.RemoveEvent(EventType::RUN_ABANDON, MyAction<>::Bind<&Listener::OnPlain>(&listener));
    });
    bus.AddEvent(EventType::RUN_ABANDON, addLate);
    bus.AddEvent(EventType::RUN_ABANDON, MyAction<>::Bind<&Listener::OnPlain>(&listener));
    bus.CallEvent(EventType::RUN_ABANDON);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "plain"}));
    calls.clear();
    bus.RemoveEvent(EventType::RUN_ABANDON, addLate);
    bus.CallEvent(EventType::RUN_ABANDON);
    EXPECT_EQ(calls, (std::vector<std::string>{"plain"})) << "the late handler only";
}

// The lists changed inside a raise are kept until the outermost raise returns: a raise inside
// a raise, and one whose handler even empties the table, walk the lists they began with.
TEST_F(EventBusTest, NestedRaisesAndAClearedTableWalkTheListsTheyBeganWith) {
    Listener second{calls};
    int depth = 0;
    auto reenter = MyAction<>::From([&] {
        calls.push_back("reenter " + std::to_string(depth));
        if (depth++ > 0) return;
        bus.RemoveEvent(EventType::RUN_ABANDON, MyAction<>::Bind<&Listener::OnPlain>(&second));
        bus.CallEvent(EventType::RUN_ABANDON);
        EventSystem<>::Clear();
    });
    bus.AddEvent(EventType::RUN_ABANDON, reenter);
    bus.AddEvent(EventType::RUN_ABANDON, MyAction<>::Bind<&Listener::OnPlain>(&second));
    bus.CallEvent(EventType::RUN_ABANDON);
    EXPECT_EQ(calls, (std::vector<std::string>{"reenter 0", "reenter 1", "plain"}))
        << "the inner raise began after the removal, the outer one before it";
    calls.clear();
    bus.CallEvent(EventType::RUN_ABANDON);
    EXPECT_TRUE(calls.empty()) << "cleared";
}

// A list changed only inside an inner raise is kept for the outer raise that is still walking
// it, and let go after that one (the sanitizers would see a read of a list freed too early).
TEST_F(EventBusTest, AListChangedInAnInnerRaiseIsKeptForTheOuterOne) {
    Listener second{calls};
    int depth = 0;
    auto reenter = MyAction<>::From([&] {
        calls.push_back("reenter " + std::to_string(depth));
        if (depth++ == 0) {
            bus.CallEvent(EventType::RUN_ABANDON);
        } else if (depth == 2) {
            bus.RemoveEvent(EventType::RUN_ABANDON, MyAction<>::Bind<&Listener::OnPlain>(&second));
        }
    });
    bus.AddEvent(EventType::RUN_ABANDON, reenter);
    bus.AddEvent(EventType::RUN_ABANDON, MyAction<>::Bind<&Listener::OnPlain>(&second));
    bus.CallEvent(EventType::RUN_ABANDON);
    EXPECT_EQ(calls, (std::vector<std::string>{"reenter 0", "reenter 1", "plain", "plain"}))
        << "both raises began before the removal";
    calls.clear();
    bus.CallEvent(EventType::RUN_ABANDON);
    EXPECT_EQ(calls, (std::vector<std::string>{"reenter 2"})) << "removed for the next raise";
}

// A sole handler is raised without the list's protection: whatever it does to its own list,
// itself gone, another added, the table emptied, the raise ends with it (the sanitizers
// would see a read of the freed list).
struct SoleHandler {
    void On() {
        calls.push_back("sole");
        bus.RemoveEvent(EventType::RUN_ABANDON, MyAction<>::Bind<&SoleHandler::On>(this));
        bus.AddEvent(EventType::RUN_ABANDON, MyAction<>::Bind<&Listener::OnPlain>(&listener));
        if (clear) EventSystem<>::Clear();
    }
    EventManager& bus;
    Listener& listener;
    std::vector<std::string>& calls;
    bool clear = false;
};

TEST_F(EventBusTest, ASoleHandlerMayChangeItsListWhileItIsRaised) {
    for (const bool clear : {false, true}) {
        calls.clear();
        SoleHandler sole{bus, listener, calls, clear};
        bus.AddEvent(EventType::RUN_ABANDON, MyAction<>::Bind<&SoleHandler::On>(&sole));
        bus.CallEvent(EventType::RUN_ABANDON);
        EXPECT_EQ(calls, (std::vector<std::string>{"sole"}));
        bus.CallEvent(EventType::RUN_ABANDON);
        const std::vector<std::string> expected =
            clear ? std::vector<std::string>{"sole"} : std::vector<std::string>{"sole", "plain"};
        EXPECT_EQ(calls, expected) << (clear ? "the table emptied" : "the one it added");
        EventSystem<>::Clear();
    }
}

TEST_F(EventBusTest, AThrowingHandlerEndsTheRaise) {
    bus.AddEvent(EventType::MAIN_CLICK_SPEED, MyAction<>::From([] { throw GameError("error!"); }));
    bus.AddEvent(EventType::MAIN_CLICK_SPEED, MyAction<>::Bind<&Listener::OnPlain>(&listener));
    EXPECT_THROW(bus.CallEvent(EventType::MAIN_CLICK_SPEED), GameError);
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventBusTest, ThreeValuePayloadsTravelWhole) {
    std::string shown;
    bus.AddEvent(EventType::SHOWMESSAGE, MyAction<std::string, MyAction<>, MyAction<>>::From(
                                             [&](std::string text, MyAction<> confirm, MyAction<>) {
                                                 shown = text;
                                                 confirm();
                                             }));
    bool confirmed = false;
    bus.CallEvent<std::string, MyAction<>, MyAction<>>(
        EventType::SHOWMESSAGE, "挑战失败!\n请继续努力!",
        MyAction<>::From([&] { confirmed = true; }), MyAction<>());
    EXPECT_EQ(shown, "挑战失败!\n请继续努力!");
    EXPECT_TRUE(confirmed);
}

TEST_F(EventBusTest, RaisingAllocatesNothingWhileNoHandlerChangesTheList) {
    for (int i = 0; i < 3; ++i) bus.AddEvent(EventType::DYNAMIC_STAMINA, OnFloat());
    calls.reserve(1000);
    bus.CallEvent<float>(EventType::DYNAMIC_STAMINA, 1);
    calls.clear();
    struct Counter {
        void On(float) { ++count; }
        int count = 0;
    } counter;
    bus.AddEvent(EventType::DYNAMIC_SPRINT_PROGRESS, MyAction<float>::Bind<&Counter::On>(&counter));
    const long before = g_allocations.load();
    for (int i = 0; i < 1000; ++i) bus.CallEvent<float>(EventType::DYNAMIC_SPRINT_PROGRESS, 1);
    EXPECT_EQ(g_allocations.load() - before, 0);
    EXPECT_EQ(counter.count, 1000);
}

// A receiver that does not live for the whole run holds its subscription in a ScopedEvent.
TEST_F(EventBusTest, AScopedSubscriptionEndsWithItsOwner) {
    {
        ScopedEvent<> subscription(EventType::RUN_ABANDON,
                                   MyAction<>::Bind<&Listener::OnPlain>(&listener));
        bus.CallEvent(EventType::RUN_ABANDON);
    }
    bus.CallEvent(EventType::RUN_ABANDON);
    EXPECT_EQ(calls, (std::vector<std::string>{"plain"}));
}

// AddEvent's connection: dropped, the subscription stays; disconnected, it ends, once; kept
// in a ScopedConnection, it ends with its keeper, wherever the keeper was moved.
TEST_F(EventBusTest, AConnectionEndsItsSubscriptionOnceAndAScopedOneWhereverItWasMoved) {
    const auto plain = MyAction<>::Bind<&Listener::OnPlain>(&listener);
    bus.AddEvent(EventType::RUN_ABANDON, plain);  // for the whole run
    EventConnection connection = bus.AddEvent(EventType::RUN_ABANDON, plain);
    EXPECT_EQ(EventSystem<>::HandlerCount(EventType::RUN_ABANDON), 2u);
    connection.Disconnect();
    connection.Disconnect();
    EXPECT_FALSE(connection.Connected());
    EXPECT_EQ(EventSystem<>::HandlerCount(EventType::RUN_ABANDON), 1u) << "the other stays";

    std::vector<ScopedConnection> kept;
    {
        ScopedConnection scoped = bus.AddEvent(EventType::RUN_ABANDON, plain);
        kept.push_back(std::move(scoped));
        kept.reserve(8);  // moves the elements: the subscription goes with them
    }
    EXPECT_EQ(EventSystem<>::HandlerCount(EventType::RUN_ABANDON), 2u);
    ScopedConnection replaced = bus.AddEvent(EventType::DYNAMIC_SPEED, OnFloat());
    replaced = std::move(kept.front());  // ends the one it held
    EXPECT_EQ(EventSystem<float>::HandlerCount(EventType::DYNAMIC_SPEED), 0u);
    kept.clear();
    EXPECT_EQ(EventSystem<>::HandlerCount(EventType::RUN_ABANDON), 2u) << "moved from: inert";
    replaced.Disconnect();
    EXPECT_EQ(EventSystem<>::HandlerCount(EventType::RUN_ABANDON), 1u);
}

// A game's end empties the tables; a keeper that goes later has nothing left to end.
TEST_F(EventBusTest, AScopedConnectionOutlivingItsTableEndsNothing) {
    ScopedConnection scoped = bus.AddEvent(EventType::DYNAMIC_SPEED, OnFloat());
    EventSystem<float>::Clear();
    EXPECT_NO_THROW(scoped.Disconnect());
    bus.AddEvent(EventType::DYNAMIC_SPEED, OnFloat());
    ScopedConnection late = std::move(scoped);
    late.Disconnect();
    EXPECT_EQ(EventSystem<float>::HandlerCount(EventType::DYNAMIC_SPEED), 1u);
}

}  // namespace
