// What the 2D texture view costs: an editor frame with the view shown (headless, logic only), a
// frame in which one tile changes (the view rewrites its texel), and in a real GL context the
// redraw after one pixel changed: the block upload of that texel against a whole-picture upload.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include <epoxy/gl.h>

#include "BenchBackend.h"
#include "BenchEditor.h"
#include "core/BodyPart.h"
#include "core/Pixel.h"
#include "engine/core/Log.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/gfx/Texture.h"
#include "engine/services/Platform.h"
#include "engine/platform/Resources.h"
#include "engine/services/SettingsStore.h"
#include "scenes/EditorScene.h"
#include "screens/TextureView.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// The editor in a scratch data folder, its log off (every load logs), the view shown on the cape
// or, in body mode, on the 64x64 skin.
struct ViewEditor {
    QuietLog quiet;
    ScratchFolder folder;
    BenchEditor editor{folder.path};
    Engine::Runtime& runtime = editor.runtime;
    Main::View::TextureView* view = nullptr;

    void Build(bool shown, bool skin) {
        editor.Build();
        runtime.RunFrames(3, kFrame);
        if (skin) editor.Call("MasterCanvas.ClickButtonBody");
        editor.Call("TextureView.Show", shown ? 1 : 0);
        runtime.RunFrames(3, kFrame);
        view = runtime.FindObjectOfType<Main::View::TextureView>();
    }

    // A tile of the texture shown, the head's front or the cape's.
    Main::View::Pixel* SomeTile() const {
        if (!view) return nullptr;
        glm::ivec2 texel = view->map().width() == 64 ? glm::ivec2(12, 52) : glm::ivec2(5, 8);
        return view->map().TileAt(texel.x, texel.y);
    }
};

const Engine::Color kPaints[] = {{0.9f, 0.2f, 0.1f, 1.0f}, {0.1f, 0.5f, 0.9f, 1.0f}};

// Arguments: view shown (0/1), skin (0 cape, 1 skin).
void BM_TextureViewEditorFrame(benchmark::State& state) {
    ViewEditor editor;
    editor.Build(state.range(0) != 0, state.range(1) != 0);
    for (auto _ : state) editor.runtime.Step(kFrame);
}
BENCHMARK(BM_TextureViewEditorFrame)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

// One tile changes a frame (as a pencil frame would); the view finds and rewrites its texel.
void BM_TextureViewFrameOneTileChanged(benchmark::State& state) {
    ViewEditor editor;
    editor.Build(true, state.range(0) != 0);
    Main::View::Pixel* tile = editor.SomeTile();
    if (!tile) {
        state.SkipWithError("no tile under the chosen texel");
        return;
    }
    size_t n = 0;
    for (auto _ : state) {
        tile->ChangeColor(kPaints[n++ % 2]);
        editor.runtime.Step(kFrame);
    }
    state.counters["changedTexels"] = editor.view->changedTexels();
}
BENCHMARK(BM_TextureViewFrameOneTileChanged)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A drawn frame of the skin's view after one pixel changed, through the offscreen GL context:
// argument 0 sends only that texel's block, 1 marks the whole picture as a full upload would.
void BM_TextureViewGlRedrawOnePixel(benchmark::State& state) {
    auto backend = OpenBenchBackend(state);
    if (!backend) return;
    ViewEditor editor;
    backend->Attach(editor.runtime);
    editor.Build(true, true);
    Main::View::Pixel* tile = editor.SomeTile();
    if (!tile || !editor.view->colors()) {
        state.SkipWithError("no tile under the chosen texel");
        return;
    }
    for (int warm = 0; warm < 3; ++warm) {
        editor.runtime.Step(kFrame);
        backend->Present();
    }
    glFinish();
    size_t n = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        tile->ChangeColor(kPaints[n++ % 2]);
        if (state.range(0) != 0) editor.view->colors()->Apply();
        editor.runtime.Step(kFrame);
        backend->Present();
        glFinish();
        bytes += backend->renderer().lastFrame().textureBytesUploaded;
    }
    state.counters["textureBytesPerFrame"] = double(bytes) / double(std::max<int64_t>(1, state.iterations()));
    state.counters["regionUploads"] = double(backend->renderer().lastFrame().textureRegionUploads);
    editor.runtime.inputHook = nullptr;
    editor.runtime.renderHook = nullptr;
}
BENCHMARK(BM_TextureViewGlRedrawOnePixel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
