// One headless frame of the whole game on the main screen, and one tap with its frame: what
// the game's own logic costs per frame, without drawing. Counters show that the scene does
// not grow while the player taps. Beside them, what the front end adds to a frame on the null
// backend (no pixels): turning the scene into the draw list, drawing that list through the
// caches, and finding what a pointer lands on.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/AppSetup.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "frontend/Painter.h"
#include "frontend/SceneCollector.h"
#include "platform/null/NullVideo.h"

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

void CollectDrawList(benchmark::State& state) {
    engine::Engine& engine = MainScreen();
    std::size_t items = 0;
    for (auto _ : state) {
        const frontend::DrawList list = frontend::SceneCollector::Collect(engine.GetWorld());
        items = list.Items().size();
        benchmark::DoNotOptimize(items);
    }
    state.counters["items"] = static_cast<double>(items);
}

void CollectAndPaint(benchmark::State& state) {
    engine::Engine& engine = MainScreen();
    null::NullVideo video(450, 800);
    frontend::PictureCache pictures(video);
    frontend::TextCache texts(video);
    frontend::Painter painter(video, pictures, texts);
    const frontend::Viewport viewport = frontend::Viewport::Fit(450, 800);
    for (auto _ : state) {
        video.BeginFrame(viewport.Area());
        painter.Draw(frontend::SceneCollector::Collect(engine.GetWorld()), viewport);
        pictures.EndFrame();
        texts.EndFrame();
    }
    state.counters["draws"] = static_cast<double>(video.Frame().size());
}

void HitTest(benchmark::State& state) {
    engine::Engine& engine = MainScreen();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            frontend::SceneCollector::Collect(engine.GetWorld()).ButtonAt(360, 1050));
    }
}

}  // namespace

BENCHMARK(MainScreenFrame);
BENCHMARK(TapAndFrame);
BENCHMARK(CollectDrawList);
BENCHMARK(CollectAndPaint);
BENCHMARK(HitTest);
BENCHMARK_MAIN();
