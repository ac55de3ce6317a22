// The animated preview: one animator step of the character with its cape (the clip sampled and
// every bound joint posed), headless; and the whole editor frame with the preview showing, drawn
// at 1280x720 in the window backend.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include <epoxy/gl.h>

#include "BenchBackend.h"
#include "BenchEditor.h"
#include "engine/core/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Resources.h"
#include "engine/services/Platform.h"
#include "engine/services/SettingsStore.h"
#include "scenes/EditorScene.h"
#include "storage/CharacterMainStorage.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// The editor in a scratch data folder, in body mode: the preview shows, walking, with the cape.
class PreviewEditor {
public:
    void Build() {
        editor.Build();
        runtime.RunFrames(3, kFrame);
        editor.Call("MasterCanvas.ClickButtonBody");
        runtime.RunFrames(3, kFrame);
    }
    Engine::Animator* animator() {
        auto* preview = runtime.FindObjectOfType<Main::View::CharacterMainStorage>();
        return preview ? preview->gameObject().GetComponent<Engine::Animator>() : nullptr;
    }

    QuietLog quiet;
    ScratchFolder folder;
    BenchEditor editor{folder.path};
    Engine::Runtime& runtime = editor.runtime;
};

void BM_PreviewAnimatorStep(benchmark::State& state) {
    PreviewEditor editor;
    editor.Build();
    Engine::Animator* animator = editor.animator();
    if (!animator) {
        state.SkipWithError("the preview is not showing");
        return;
    }
    for (auto _ : state) animator->Advance(kFrame);
    state.counters["joints"] = double(animator->Targets("rightArm").size() + animator->Targets("cape").size());
}
BENCHMARK(BM_PreviewAnimatorStep)->Unit(benchmark::kMicrosecond);

// Step, draw, swap and glFinish, so that the rasteriser's work counts.
void BM_PreviewGlFrame(benchmark::State& state) {
    auto backend = OpenBenchBackend(state);
    if (!backend) return;
    PreviewEditor editor;
    backend->Attach(editor.runtime);
    editor.Build();
    if (!editor.animator()) {
        state.SkipWithError("the preview is not showing");
        return;
    }
    glFinish();
    for (auto _ : state) {
        editor.runtime.Step(kFrame);
        backend->Present();
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    editor.runtime.inputHook = nullptr;
    editor.runtime.renderHook = nullptr;
}
BENCHMARK(BM_PreviewGlFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
