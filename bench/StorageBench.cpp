// What the once-a-second autosave and the settings reads cost: a 22x17 picture encoded and
// written atomically (with its fsyncs), and key-value reads and writes.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/gfx/Texture.h"
#include "engine/platform/FileIo.h"
#include "engine/services/SettingsStore.h"

namespace {

// The process id in the name keeps two bench runs at once out of each other's files. Benchmarks in
// one process share the folder: each removes it when done, and the next call creates it again.
std::filesystem::path ScratchFolder() {
    auto folder = std::filesystem::temp_directory_path() / ("dorvane-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

void BM_EncodeAndWriteAtomic22x17(benchmark::State& state) {
    auto folder = ScratchFolder();
    Engine::Texture texture(22, 17);
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 22; ++x) texture.SetPixel32(x, y, {uint8_t(x * 11), uint8_t(y * 15), 128, 255});
    for (auto _ : state) {
        auto png = texture.EncodeToPNG();
        // The file name stays the same, so from the second iteration on each write replaces an
        // existing file, as a repeated autosave does.
        auto written = Engine::WriteFileAtomic(folder / "autosave.png", png.value());
        if (!written) state.SkipWithError(written.error().message.c_str());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_EncodeAndWriteAtomic22x17)->Unit(benchmark::kMicrosecond);

void BM_SettingsGetInt(benchmark::State& state) {
    auto folder = ScratchFolder();
    auto store = Engine::SettingsStore::Open(folder / "prefs.db");
    (void)store.SetInt("currentCapInt", 11);
    // The key was stored just before the loop, so this times reading a value that exists, not a
    // missing key.
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("currentCapInt"));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SettingsGetInt)->Unit(benchmark::kMicrosecond);

void BM_SettingsSetInt(benchmark::State& state) {
    auto folder = ScratchFolder();
    auto store = Engine::SettingsStore::Open(folder / "prefs.db");
    int64_t value = 0;
    // The value grows with each iteration, so no write repeats the number already stored.
    for (auto _ : state) (void)store.SetInt("LastSavedIndex", ++value);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SettingsSetInt)->Unit(benchmark::kMicrosecond);

}  // namespace
