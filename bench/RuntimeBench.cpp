// The cost of the frame loop itself, with as many objects as the editor builds (one per tile).

#include <benchmark/benchmark.h>

#include "engine/core/Runtime.h"

namespace {

class Tile : public Engine::Component {};

class Tool : public Engine::Component {
public:
    int frames = 0;

protected:
    void Update() override { ++frames; }
};

void BuildEditorSizedScene(Engine::Runtime& runtime, int tiles) {
    Engine::Runtime::Batch batch(runtime);
    Engine::SceneObject& model = runtime.CreateObject("model");
    for (int i = 0; i < tiles; ++i) runtime.CreateObject("tile", &model.transform()).AddComponent<Tile>();
    for (int i = 0; i < 12; ++i) runtime.CreateObject("tool").AddComponent<Tool>();
}

void BM_FrameWithTiles(benchmark::State& state) {
    Engine::Runtime runtime;
    BuildEditorSizedScene(runtime, static_cast<int>(state.range(0)));
    runtime.Step(1.0f / 60);  // Start and the first Update have run
    for (auto _ : state) runtime.Step(1.0f / 60);
}
BENCHMARK(BM_FrameWithTiles)->Arg(974)->Arg(4500)->Unit(benchmark::kMicrosecond);

void BM_BuildTiles(benchmark::State& state) {
    for (auto _ : state) {
        Engine::Runtime runtime;
        BuildEditorSizedScene(runtime, static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(runtime.activeScene().objects().size());
    }
}
BENCHMARK(BM_BuildTiles)->Arg(974)->Unit(benchmark::kMillisecond);

}  // namespace
