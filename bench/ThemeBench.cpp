// The background themes' share of the editor's start: their pictures, and the whole theme build.

#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/gfx/Camera.h"
#include "scenes/EditorParts.h"
#include "scenes/ThemeScreens.h"
#include "scenes/UiKit.h"

// The nine theme pictures, as the editor's start makes them.
static void BM_ThemePictures(benchmark::State& state) {
    for (auto _ : state) {
        for (int n = 0; n < Scenes::ThemeCount(); ++n) benchmark::DoNotOptimize(Scenes::MakeThemeTexture(n));
    }
}
BENCHMARK(BM_ThemePictures)->Unit(benchmark::kMillisecond);

// Everything the themes add to the editor's build: pictures, materials, backdrop and panel.
static void BM_BuildThemes(benchmark::State& state) {
    Engine::Log::SetEnabled(false);
    for (auto _ : state) {
        state.PauseTiming();
        auto runtime = std::make_unique<Engine::Runtime>();
        Engine::SceneObject& camera = runtime->CreateObject("Main Camera");
        camera.AddComponent<Engine::Camera>().fieldOfView = 50.0f;
        Engine::SceneObject& backdrop = runtime->CreateObject("Backdrop", &camera.transform());
        backdrop.transform().SetLocalPosition({0, 0, 60});
        Scenes::EditorParts parts;
        parts.backdrop = &backdrop;
        state.ResumeTiming();
        {
            Engine::Runtime::Batch batch(*runtime);
            Scenes::UiKit ui(*runtime);
            Scenes::BuildThemes(ui, parts);
            Scenes::RegisterThemeOperations(*runtime, parts);
        }
        state.PauseTiming();
        runtime.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildThemes)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
