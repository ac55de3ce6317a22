// Recording the editor's 3-second clip in the offscreen window: from the call to both files in
// the gallery, frames stepped as fast as they come (no vsync). The target is faster than real
// time, a clip in under 3 seconds; `speed` is 3 seconds over the time taken.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "BenchBackend.h"
#include "BenchEditor.h"
#include "engine/core/Log.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/CameraCapture.h"
#include "engine/platform/Resources.h"
#include "engine/services/Platform.h"
#include "engine/services/SettingsStore.h"
#include "scenes/EditorScene.h"
#include "screens/ClipRecorder.h"

namespace {

// Times the editor's two ways of turning its picture into data: recording a clip through the
// recorder, and reading single frames back through the camera capture. The two benches share one
// shape: open a backend, silence the log, build the editor on scratch storage, step five frames,
// then measure. For a clip, the loop itself steps the runtime and presents until the recorder goes
// idle; the capture bench steps no frames while timing. In both, an inner block ends the runtime
// before the log is restored and before the store, folders and backend are destroyed.
void BM_RecordEditorClip(benchmark::State& state) {
    const char* formats[] = {"mp4", "gif", "both"};
    // The benchmark's argument picks the format: 0 records mp4, 1 gif, 2 both.
    const std::string chosen = formats[state.range(0)];
    auto backend = OpenBenchBackend(state);
    if (!backend) return;
    const bool logging = Engine::Log::IsEnabled();
    Engine::Log::SetEnabled(false);
    ScratchFolder data("dorvane-bench-data"), gallery("dorvane-bench-gallery");
    Engine::SettingsStore store = Engine::SettingsStore::OpenInMemory();
    {
        Engine::Runtime runtime;
        auto& platform = runtime.GetService<Engine::Platform>();
        platform.SetPrefs(&store);
        platform.SetPersistentDataPath(data.path);
        platform.SetGalleryRoot(gallery.path);
        platform.SetResources(Engine::Resources({DORVANE_SOURCE_ASSETS_DIR}));
        backend->Attach(runtime);
        {
            Engine::Runtime::Batch batch(runtime);
            Scenes::BuildEditor(runtime, {});
        }
        auto step = [&] {
            runtime.Step(1.0f / 60);
            backend->Present();
        };
        // Five untimed frames, so the scene's start-up work does not count towards the first clip.
        for (int n = 0; n < 5; ++n) step();
        auto* recorder = runtime.FindObjectOfType<Main::View::ClipRecorder>();
        auto& registry = runtime.GetService<Engine::OperationRegistry>();
        int appFrames = 0;
        for (auto _ : state) {
            (void)registry.Call("ClipRecorder.Record", chosen);
            while (recorder->active()) {
                step();
                ++appFrames;
                // Past 99% the loop may only be waiting for the recorder to finish, so it offers
                // the processor to other threads between frames.
                if (recorder->progress() > 0.99) std::this_thread::yield();
            }
            // Going idle can also mean failure, so the error is read before the clip counts as
            // recorded.
            if (!recorder->lastError().empty()) {
                state.SkipWithError(recorder->lastError().c_str());
                break;
            }
            state.PauseTiming();
            std::error_code error;
            // Every clip starts without the previous one's files, and deleting them is not timed.
            // With the error code, a failed removal does not throw.
            std::filesystem::remove_all(gallery.path / "Dorvane", error);
            state.ResumeTiming();
        }
        // A rate is divided by the elapsed time: 10 clips in 20 seconds give 30 / 20 = 1.5.
        state.counters["speed"] = benchmark::Counter(3.0 * double(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["appFrames"] = benchmark::Counter(double(appFrames), benchmark::Counter::kAvgIterations);
    }
    Engine::Log::SetEnabled(logging);
}
// Wall-clock time, because the main thread's CPU time would leave out any waiting.
BENCHMARK(BM_RecordEditorClip)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// One 480x480 frame of the editor's camera rendered offscreen and read back.
void BM_CaptureEditorFrame(benchmark::State& state) {
    auto backend = OpenBenchBackend(state);
    if (!backend) return;
    const bool logging = Engine::Log::IsEnabled();
    Engine::Log::SetEnabled(false);
    ScratchFolder data("dorvane-bench-data");
    Engine::SettingsStore store = Engine::SettingsStore::OpenInMemory();
    {
        Engine::Runtime runtime;
        auto& platform = runtime.GetService<Engine::Platform>();
        platform.SetPrefs(&store);
        platform.SetPersistentDataPath(data.path);
        platform.SetResources(Engine::Resources({DORVANE_SOURCE_ASSETS_DIR}));
        backend->Attach(runtime);
        {
            Engine::Runtime::Batch batch(runtime);
            Scenes::BuildEditor(runtime, {});
        }
        for (int n = 0; n < 5; ++n) {
            runtime.Step(1.0f / 60);
            backend->Present();
        }
        Engine::Camera* camera = Engine::Camera::Main(runtime);
        auto& capture = runtime.GetService<Engine::CameraCapture>();
        for (auto _ : state) {
            auto image = capture.Render(*camera, 480, 480);
            benchmark::DoNotOptimize(image);
        }
    }
    Engine::Log::SetEnabled(logging);
}
BENCHMARK(BM_CaptureEditorFrame)->Unit(benchmark::kMillisecond);

}  // namespace
