// Compiled, never run, by the payload tests (CMakeLists.txt beside this file): PAYLOAD_CASE 0
// uses the bus with the payloads its events carry and must compile; every other case uses
// one event with a payload it does not carry and must be refused by the compiler.
#include <string>

#include "core/EventManager.h"
#include "core/ScopedEvent.h"

namespace {

struct Listener {
    void OnInt(int) {}
    void OnFloat(float) {}
};

[[maybe_unused]] void Use(EventManager& bus, Listener& listener, EventType anyEvent) {
    (void)listener;
    (void)anyEvent;
#if PAYLOAD_CASE == 0
    bus.CallEvent<int>(EventType::DYNAMIC_COIN, 1);
    bus.AddEvent(EventType::DYNAMIC_COIN, MyAction<int>::Bind<&Listener::OnInt>(&listener));
    bus.RemoveEvent(EventType::DYNAMIC_COIN, MyAction<int>::Bind<&Listener::OnInt>(&listener));
    bus.CallEvent<float>(EventType::DYNAMIC_SPEED, 1.0f);
    bus.CallEvent(EventType::RUN_ABANDON);
    bus.CallEvent<>(EventType::MAIN_CLICK_SPEED);
    bus.CallEvent<SpeedStep>(EventType::DYNAMIC_SPEEDSTEP, SpeedStep{});
    bus.CallEvent<RunResult>(EventType::RUN_RESULT, RunResult{});
    bus.CallEvent<std::string, MyAction<>, MyAction<>>(EventType::SHOWMESSAGE, "?", {}, {});
    ScopedEvent<int> coins(EventType::DYNAMIC_COIN,
                           MyAction<int>::Bind<&Listener::OnInt>(&listener));
#elif PAYLOAD_CASE == 1
    bus.CallEvent<float>(EventType::DYNAMIC_COIN, 1.0f);
#elif PAYLOAD_CASE == 2
    bus.AddEvent(EventType::DYNAMIC_COIN, MyAction<float>::Bind<&Listener::OnFloat>(&listener));
#elif PAYLOAD_CASE == 3
    bus.RemoveEvent(EventType::DYNAMIC_COIN, MyAction<float>::Bind<&Listener::OnFloat>(&listener));
#elif PAYLOAD_CASE == 4
    // Both are enumerations, but each is a signature of its own.
    bus.CallEvent<RunResult>(EventType::DYNAMIC_SPEEDSTEP, RunResult{});
#elif PAYLOAD_CASE == 5
    bus.CallEvent(EventType::DYNAMIC_COIN);
#elif PAYLOAD_CASE == 6
    bus.CallEvent<int>(EventType::RUN_ABANDON, 1);
#elif PAYLOAD_CASE == 7
    // An event known only while running cannot be checked, so it is not accepted either.
    bus.CallEvent<int>(anyEvent, 1);
#elif PAYLOAD_CASE == 8
    // A subscription held for a receiver's lifetime is checked the same way.
    ScopedEvent<float> coins(EventType::DYNAMIC_COIN,
                             MyAction<float>::Bind<&Listener::OnFloat>(&listener));
#else
#error "unknown PAYLOAD_CASE"
#endif
}

}  // namespace
