// The ready-made designs: filling a page of the collection (six textured models; the designs'
// pictures are loaded on the first visit and kept), and a whole frame of the collection screen
// in the window (offscreen GL, 1280x720).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <epoxy/gl.h>

#include "BenchBackend.h"
#include "engine/core/Log.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Resources.h"
#include "engine/services/Platform.h"
#include "engine/services/SettingsStore.h"
#include "scenes/EditorScene.h"
#include "screens/CapeEltraView.h"

namespace {

// Measures the collection screen on a real editor scene, opened through the same registered
// operation for both benches. One bench calls the view's page loading directly and needs no
// window; the other attaches a backend and times stepped, presented frames. The fixture holds the
// runtime, settings and scratch folder, and its Build must run before the view is asked for.
constexpr float kFrame = 1.0f / 60;

struct Collection {
    explicit Collection(bool quiet = true)
        : store(Engine::SettingsStore::OpenInMemory()), wasLogging(Engine::Log::IsEnabled()) {
        if (quiet) Engine::Log::SetEnabled(false);
        auto& platform = runtime.GetService<Engine::Platform>();
        platform.SetPrefs(&store);
        // The process id keeps benches running at the same time out of each other's folder.
        folder = std::filesystem::temp_directory_path() / ("dorvane-bench-collection-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        platform.SetPersistentDataPath(folder);
        platform.SetResources(Engine::Resources({DORVANE_SOURCE_ASSETS_DIR}));
    }
    ~Collection() {
        Engine::Log::SetEnabled(wasLogging);
        // An exception leaving a destructor would end the program, so a failed removal is ignored.
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
    void Build() {
        {
            Engine::Runtime::Batch batch(runtime);
            Scenes::BuildEditor(runtime, {});
        }
        runtime.RunFrames(3, kFrame);
        (void)runtime.GetService<Engine::OperationRegistry>().Call("MasterCanvas.OnClickCollectionView", {});
        runtime.RunFrames(1, kFrame);
    }
    Main::View::CapeEltraView& view() { return *runtime.FindObjectOfType<Main::View::CapeEltraView>(true); }

    Engine::Runtime runtime;
    Engine::SettingsStore store;
    std::filesystem::path folder;
    bool wasLogging;
};

// Arg 0: every page seen before (the pictures kept); 1: a fresh collection each time (loads).
void BM_CollectionFillPage(benchmark::State& state) {
    Collection collection;
    collection.Build();
    Main::View::CapeEltraView& view = collection.view();
    int page = 0;
    // MaxPage is itself a valid page, hence the inclusive bound; this pass loads the pictures that
    // argument 0 expects to find kept.
    for (int p = 0; p <= view.MaxPage; ++p) view.LoadCapeElytraData(p);
    for (auto _ : state) {
        // Wraps after the last page: with MaxPage 4, page 4 is followed by 5 % 5 = 0.
        page = (page + 1) % (view.MaxPage + 1);
        if (state.range(0) == 1) {
            state.PauseTiming();
            // Dropping the kept designs makes the next call load again; the pause keeps freeing
            // them out of the figure.
            view.designs = {};
            state.ResumeTiming();
        }
        view.LoadCapeElytraData(page);
    }
}
BENCHMARK(BM_CollectionFillPage)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Arg 0: the page view with six turning models; 1: the big view.
void BM_CollectionFrame(benchmark::State& state) {
    auto backend = OpenBenchBackend(state);
    if (!backend) return;
    Collection collection;
    // Attached before Build, so the frames that Build runs already have the backend.
    backend->Attach(collection.runtime);
    collection.Build();
    if (state.range(0) == 1) {
        (void)collection.runtime.GetService<Engine::OperationRegistry>().Call("LoadTextureOnModel.OnMouseDown", 0);
    }
    for (int warm = 0; warm < 3; ++warm) {
        collection.runtime.Step(kFrame);
        backend->Present();
    }
    // Waits out the warm-up frames' GL work, which would otherwise be charged to the first timed
    // frame.
    glFinish();
    for (auto _ : state) {
        collection.runtime.Step(kFrame);
        backend->Present();
        // GL may queue commands, so without this wait an iteration could end before its drawing
        // had.
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // Taken from the last frame alone, not averaged over the run.
    state.counters["drawCalls"] = backend->renderer().lastFrame().drawCalls;
    // Nothing can be called through the hooks from here on, while the collection, declared after
    // the backend, is destroyed ahead of it.
    collection.runtime.inputHook = nullptr;
    collection.runtime.renderHook = nullptr;
}
BENCHMARK(BM_CollectionFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
