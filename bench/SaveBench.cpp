// One save of the progress, side by side: what the frame pays now (the ten values into the
// store and the hand-over to the writer's thread), and what it would pay if it wrote the file
// itself (the durable write: the file synced, renamed over the old one, the folder synced).
// The file goes into $TAPDASH_BENCH_DIR, or the current folder: a temporary folder may live in
// memory, where syncing costs nothing and the numbers would say nothing about a disk.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Log.h"
#include "platform/desktop/DurableFileWriter.h"
#include "platform/desktop/FilePreferenceStore.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kKeys[] = {
    "Coin_Dynamic",        "SpeedLevel_Dynamic", "StaminaLevel_Dynamic", "RecoverLevel_Dynamic",
    "SprintLevel_Dynamic", "CurRunLevel",        "CurCarNumber",         "HavaCarNumber0",
    "HavaCarNumber1",      "HavaCarNumber2"};

// A folder of its own for one benchmark, removed afterwards.
class BenchFolder {
public:
    BenchFolder() {
        const char* chosen = std::getenv("TAPDASH_BENCH_DIR");
        m_path = fs::path(chosen && *chosen ? chosen : fs::current_path()) /
                 ("tapdash-save-bench-" + std::to_string(::getpid()));
        fs::create_directories(m_path);
    }
    ~BenchFolder() { fs::remove_all(m_path); }
    fs::path File() const { return m_path / "progress.json"; }

private:
    fs::path m_path;
};

void SetTenValues(FilePreferenceStore& store, int round) {
    for (const char* key : kKeys) store.SetInt(key, round);
}

// A save: the ten values into the store, then the write handed to the writer's thread (what a
// frame pays during play) or waited for (what the exit and the background pay).
void Save(benchmark::State& state, bool wait) {
    BenchFolder folder;
    FilePreferenceStore store(folder.File());
    int round = 0;
    for (auto _ : state) {
        SetTenValues(store, ++round);
        wait ? store.Flush() : store.StartFlush();
    }
    store.Flush();
}

// The durable write alone, on the calling thread: what the writer's thread does per save.
void DurableWrite(benchmark::State& state) {
    BenchFolder folder;
    const std::string contents(300, 'x');  // about the size of the progress file
    for (auto _ : state) {
        if (!DurableFileWriter::WriteNow(folder.File(), contents).ok) {
            state.SkipWithError("the file could not be written");
            break;
        }
    }
}

}  // namespace

BENCHMARK_CAPTURE(Save, OnTheFrame, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Save, AndWait, true)->Unit(benchmark::kMicrosecond);
BENCHMARK(DurableWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
