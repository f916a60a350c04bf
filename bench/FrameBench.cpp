// One headless frame of the whole game on the main screen, and one tap with its frame: what
// the game's own logic costs per frame, without drawing. Counters show that the scene does
// not grow while the player taps.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/AppSetup.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace {

// The game booted and played to the main screen, once for the whole program.
engine::Engine& MainScreen() {
    static std::unique_ptr<engine::Engine> engine = [] {
        engine::Log::SetProblemSink([](std::string_view) {});
        auto started = app::StartGame({});
        started->Step(0.016f);
        engine::World::Current()
            .FindRoot("UICanvas")
            ->FindChild("Panel-Start/BG/Button-StartGame")
            ->GetComponent<engine::Button>()
            ->Click();
        for (int i = 0; i < 105; ++i) started->Step(0.016f);
        return started;
    }();
    return *engine;
}

engine::Button& SpeedButton() {
    return *engine::World::Current()
                .FindRoot("UICanvas")
                ->FindChild("Panel-Main/BG/Empty-Character/Button-ClickAddSpeed")
                ->GetComponent<engine::Button>();
}

void MainScreenFrame(benchmark::State& state) {
    engine::Engine& engine = MainScreen();
    for (auto _ : state) engine.Step(0.016f);
    state.counters["objects"] = static_cast<double>(engine::World::Current().ObjectCount());
}

void TapAndFrame(benchmark::State& state) {
    engine::Engine& engine = MainScreen();
    engine::Button& button = SpeedButton();
    for (auto _ : state) {
        button.Click();
        engine.Step(0.016f);
    }
    state.counters["objects"] = static_cast<double>(engine::World::Current().ObjectCount());
}

}  // namespace

BENCHMARK(MainScreenFrame);
BENCHMARK(TapAndFrame);
BENCHMARK_MAIN();
