// Raising an event on the game's bus, beside a plain loop over the same number of function
// pointers and beside boost::signals2 and sigc++ doing the same work in the same program.
// Arguments: handlers per event (1, 5, 20). Payloads: none, one value, three values.
#include <benchmark/benchmark.h>

#include <sigc++/sigc++.h>
#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <vector>

#include "core/EventManager.h"
#include "core/EventSystem.h"

namespace {

// The work every handler does, the same for every contender.
struct Sink : sigc::trackable {
    std::int64_t total = 0;
    void On0() { ++total; }
    void On1(float a) { total += static_cast<std::int64_t>(a); }
    void On3(int a, float b, int c) { total += a + static_cast<std::int64_t>(b) + c; }
};

template <class... Args>
struct Payload;
template <>
struct Payload<> {
    static constexpr auto kMember = &Sink::On0;
    static constexpr EventType kEvent = EventType::MAIN_CLICK_SPEED;
};
template <>
struct Payload<float> {
    static constexpr auto kMember = &Sink::On1;
    static constexpr EventType kEvent = EventType::DYNAMIC_SPEED;
};
template <>
struct Payload<int, float, int> {
    static constexpr auto kMember = &Sink::On3;
    static constexpr EventType kEvent = EventType::NOEN;
};

template <class... Args>
void Raise(benchmark::State& state, auto raise, Args... args) {
    for (auto _ : state) {
        raise(args...);
        benchmark::ClobberMemory();
    }
}

// The game's facade where the game has an event with this payload; no event carries three
// plain numbers, so that row raises on its table directly (the facade only forwards to it).
template <class... Args>
void Bus(benchmark::State& state, Args... args) {
    std::vector<Sink> sinks(static_cast<std::size_t>(state.range(0)));
    constexpr EventType kEvent = Payload<Args...>::kEvent;
    // Only the bus is measured, so only its manager is made (a game's owner makes all seven).
    const auto events = EventManager::Instance() ? nullptr : EventManager::Make();
    EventManager& bus = *EventManager::Instance();
    for (Sink& sink : sinks) {
        const auto handler = MyAction<Args...>::template Bind<Payload<Args...>::kMember>(&sink);
        if constexpr (kPayloadOf<Args...> != EventPayload::UNKNOWN) {
            bus.AddEvent(kEvent, handler);
        } else {
            EventSystem<Args...>::AddEvent(kEvent, handler);
        }
    }
    Raise(
        state,
        [&bus](Args... values) {
            if constexpr (kPayloadOf<Args...> != EventPayload::UNKNOWN) {
                bus.CallEvent<Args...>(kEvent, values...);
            } else {
                (void)bus;
                EventSystem<Args...>::CallEvent(kEvent, values...);
            }
        },
        args...);
    EventSystem<Args...>::Clear();
    benchmark::DoNotOptimize(sinks.front().total);
}

template <class... Args>
void PlainLoop(benchmark::State& state, Args... args) {
    std::vector<Sink> sinks(static_cast<std::size_t>(state.range(0)));
    struct Entry {
        void (*call)(void*, Args...);
        void* receiver;
    };
    std::vector<Entry> entries;
    for (Sink& sink : sinks) {
        entries.push_back({[](void* receiver, Args... values) {
                               (static_cast<Sink*>(receiver)->*Payload<Args...>::kMember)(
                                   values...);
                           },
                           &sink});
    }
    // The list is kept where the optimiser cannot see it, as the bus's lists and any list of
    // a game are: each raise reads where the list begins and ends, as a raise of the bus
    // does, rather than keeping both in registers from one raise to the next.
    benchmark::DoNotOptimize(entries);
    Raise(
        state,
        [&entries](Args... values) {
            for (const Entry& entry : entries) entry.call(entry.receiver, values...);
        },
        args...);
    benchmark::DoNotOptimize(sinks.front().total);
}

template <class... Args>
void Signals2(benchmark::State& state, Args... args) {
    std::vector<Sink> sinks(static_cast<std::size_t>(state.range(0)));
    boost::signals2::signal<void(Args...)> signal;
    for (Sink& sink : sinks) {
        signal.connect([&sink](Args... values) { (sink.*Payload<Args...>::kMember)(values...); });
    }
    Raise(
        state, [&signal](Args... values) { signal(values...); }, args...);
    benchmark::DoNotOptimize(sinks.front().total);
}

template <class... Args>
void Sigc(benchmark::State& state, Args... args) {
    std::vector<Sink> sinks(static_cast<std::size_t>(state.range(0)));
    sigc::signal<void(Args...)> signal;
    for (Sink& sink : sinks) signal.connect(sigc::mem_fun(sink, Payload<Args...>::kMember));
    Raise(
        state, [&signal](Args... values) { signal.emit(values...); }, args...);
    benchmark::DoNotOptimize(sinks.front().total);
}

void Bus0(benchmark::State& s) {
    Bus<>(s);
}
void Bus1(benchmark::State& s) {
    Bus<float>(s, 1.5f);
}
void Bus3(benchmark::State& s) {
    Bus<int, float, int>(s, 1, 2.5f, 3);
}
void Plain0(benchmark::State& s) {
    PlainLoop<>(s);
}
void Plain1(benchmark::State& s) {
    PlainLoop<float>(s, 1.5f);
}
void Plain3(benchmark::State& s) {
    PlainLoop<int, float, int>(s, 1, 2.5f, 3);
}
void Signals2_0(benchmark::State& s) {
    Signals2<>(s);
}
void Signals2_1(benchmark::State& s) {
    Signals2<float>(s, 1.5f);
}
void Signals2_3(benchmark::State& s) {
    Signals2<int, float, int>(s, 1, 2.5f, 3);
}
void Sigc0(benchmark::State& s) {
    Sigc<>(s);
}
void Sigc1(benchmark::State& s) {
    Sigc<float>(s, 1.5f);
}
void Sigc3(benchmark::State& s) {
    Sigc<int, float, int>(s, 1, 2.5f, 3);
}

}  // namespace

#define HANDLERS ->Arg(1)->Arg(5)->Arg(20)
BENCHMARK(Bus0) HANDLERS;
BENCHMARK(Plain0) HANDLERS;
BENCHMARK(Signals2_0) HANDLERS;
BENCHMARK(Sigc0) HANDLERS;
BENCHMARK(Bus1) HANDLERS;
BENCHMARK(Plain1) HANDLERS;
BENCHMARK(Signals2_1) HANDLERS;
BENCHMARK(Sigc1) HANDLERS;
BENCHMARK(Bus3) HANDLERS;
BENCHMARK(Plain3) HANDLERS;
BENCHMARK(Signals2_3) HANDLERS;
BENCHMARK(Sigc3) HANDLERS;

BENCHMARK_MAIN();
