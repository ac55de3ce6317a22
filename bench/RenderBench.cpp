// The renderer's per-frame costs with an editor-sized scene: about 4,500 tiles (each its own
// quad mesh, as painted cape and elytra pixels are) and about 300 widgets.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "BenchBackend.h"
#include "engine/backend/SceneBatcher.h"
#include "engine/core/Runtime.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/RenderList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using namespace Engine;

constexpr int kColumns = 90;
constexpr int kRows = 50;  // 4,500 tiles

// Builds a 90 by 50 grid in front of a camera and returns its renderers, column by column. The
// pointers refer to components inside the runtime, so they must not be used after it is gone.
std::vector<MeshRenderer*> BuildTiles(Runtime& runtime) {
    Runtime::Batch batch(runtime);
    SceneObject& eye = runtime.CreateObject("Main Camera");
    eye.tag = "MainCamera";
    eye.transform().SetPosition({0, 0, -10});
    eye.AddComponent<Camera>();
    // All tiles share this one material, while the colours are set on each tile's mesh.
    auto material = std::make_shared<Material>("tiles");
    SceneObject& model = runtime.CreateObject("model");
    std::vector<MeshRenderer*> tiles;
    for (int i = 0; i < kColumns; ++i) {
        for (int j = 0; j < kRows; ++j) {
            SceneObject& tile = runtime.CreateObject("tile", &model.transform());
            // Centres the grid on the model: columns run from (0 - 45) * 0.2 = -9 to (89 - 45) *
            // 0.2 = 8.8, rows from -5 to 4.8.
            tile.transform().SetLocalPosition(
                {(float(i) - kColumns / 2.0f) * 0.2f, (float(j) - kRows / 2.0f) * 0.2f, 0});
            tile.transform().SetLocalScale({0.19f, 0.19f, 1});
            auto& renderer = tile.AddComponent<MeshRenderer>(Mesh::Quad(), material);
            renderer.mesh->SetAllColors({float(i) / kColumns, float(j) / kRows, 0.5f, 1.0f});
            tiles.push_back(&renderer);
        }
    }
    return tiles;
}

// Both anchors and the pivot sit at (0, 0), so the position is the offset between the parent's
// corner and the widget's own, and sizeDelta is the plain size.
RectTransform& AddWidget(Runtime& runtime, Transform& parent, glm::vec2 position, glm::vec2 size) {
    SceneObject& object = runtime.CreateObject("widget", &parent);
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetAnchors({0, 0}, {0, 0});
    rect.pivot = {0, 0};
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

// 150 labelled buttons (an image and a text each): a toolbar and columns, 300 graphics.
void BuildWidgets(Runtime& runtime) {
    Runtime::Batch batch(runtime);
    auto& canvas = runtime.CreateObject("canvas").AddComponent<Canvas>();
    for (int i = 0; i < 150; ++i) {
        // The first 40 buttons form a row at y = 680, the last one ending at 39 * 32 + 30 = 1278,
        // inside a 1280 wide screen. The rest fill columns of 22: button 40 goes to column 1, row
        // 18, at (180, 540). The highest column button ends at 21 * 30 + 26 = 656, below the row.
        glm::vec2 position =
            i < 40 ? glm::vec2(float(i) * 32, 680) : glm::vec2(float(i / 22) * 180, float(i % 22) * 30);
        glm::vec2 size = i < 40 ? glm::vec2(30, 26) : glm::vec2(170, 26);
        RectTransform& button = AddWidget(runtime, canvas.transform(), position, size);
        button.gameObject().AddComponent<Image>().color = {0.25f, 0.25f, 0.3f, 1.0f};
        // The label is a child of its button, inset by 4 at the sides and 2 above and below: a
        // 170x26 button gets a 162x22 label.
        RectTransform& label = AddWidget(runtime, button.transform(), {4, 2}, size - glm::vec2(8, 4));
        label.gameObject().AddComponent<Text>("Option " + std::to_string(i)).fontSize = 14;
    }
}

void BM_SceneBatcherIdle(benchmark::State& state) {
    Runtime runtime;
    BuildTiles(runtime);
    RenderList& list = runtime.GetService<RenderList>();
    SceneBatcher batcher;
    // The first update lays out the whole scene, so it is done before timing starts. The loop then
    // measures updates in which no tile has changed.
    batcher.Update(list);
    batcher.MarkUploaded();
    for (auto _ : state) {
        benchmark::DoNotOptimize(batcher.Update(list));
        batcher.MarkUploaded();
    }
    state.counters["tiles"] = double(list.renderers().size());
}
BENCHMARK(BM_SceneBatcherIdle)->Unit(benchmark::kMicrosecond);

void BM_SceneBatcherOneRepaint(benchmark::State& state) {
    Runtime runtime;
    std::vector<MeshRenderer*> tiles = BuildTiles(runtime);
    RenderList& list = runtime.GetService<RenderList>();
    SceneBatcher batcher;
    batcher.Update(list);
    batcher.MarkUploaded();
    size_t next = 0;
    for (auto _ : state) {
        // Each iteration recolours one tile, moving on through the grid and starting again after
        // the last. Even steps paint blue, odd ones red.
        tiles[next % tiles.size()]->mesh->SetAllColors(next % 2 ? Color::Red() : Color::Blue());
        ++next;
        benchmark::DoNotOptimize(batcher.Update(list));
        batcher.MarkUploaded();
    }
}
BENCHMARK(BM_SceneBatcherOneRepaint)->Unit(benchmark::kMicrosecond);

// What a tile joining or leaving costs: the whole layout is rebuilt.
void BM_SceneBatcherRebuild(benchmark::State& state) {
    Runtime runtime;
    std::vector<MeshRenderer*> tiles = BuildTiles(runtime);
    RenderList& list = runtime.GetService<RenderList>();
    SceneBatcher batcher;
    batcher.Update(list);
    bool shown = true;
    for (auto _ : state) {
        // The first iteration hides the first tile and the next brings it back, so the layouts
        // alternate between 4,499 and 4,500 tiles.
        shown = !shown;
        tiles.front()->SetEnabled(shown);
        benchmark::DoNotOptimize(batcher.Update(list));
        batcher.MarkUploaded();
    }
}
BENCHMARK(BM_SceneBatcherRebuild)->Unit(benchmark::kMicrosecond);

// A whole frame at 1280x720 through the offscreen GL context: input step, layout, batching,
// drawing, the swap, and glFinish so that the rasteriser's work counts.
void GlFrame(benchmark::State& state, bool repaint) {
    // The backend is declared before the runtime and is therefore destroyed after it. Keep that
    // order, since the runtime is attached to it.
    auto backend = OpenBenchBackend(state);
    if (!backend) return;
    Runtime runtime;
    backend->Attach(runtime);
    std::vector<MeshRenderer*> tiles = BuildTiles(runtime);
    BuildWidgets(runtime);
    // Three untimed frames take the first-frame work out of the result, and the glFinish after
    // them keeps their drawing from being charged to the first timed frame.
    for (int warm = 0; warm < 3; ++warm) {
        runtime.Step(1.0f / 60);
        backend->Present();
    }
    glFinish();
    size_t next = 0;
    for (auto _ : state) {
        if (repaint) {
            // 7919 shares no factor with 4,500, so the steps jump about the grid (tiles 0, 3419,
            // 2338, 1257) yet reach every tile once in 4,500 frames.
            tiles[(next * 7919) % tiles.size()]->mesh->SetAllColors(next % 2 ? Color::Red() : Color::Blue());
            ++next;
        }
        runtime.Step(1.0f / 60);
        backend->Present();
        glFinish();
    }
    // These numbers describe the last frame drawn, not an average over the run.
    const GlRenderer::FrameStats& stats = backend->renderer().lastFrame();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["graphics"] = double(runtime.GetService<EventSystem>().GraphicsInDrawOrder().size());
    state.counters["tiles"] = double(tiles.size());
    // Both hooks are cleared while the runtime and the backend are still alive, so neither can be
    // called during teardown.
    runtime.inputHook = nullptr;
    runtime.renderHook = nullptr;
}

void BM_GlFrameIdle(benchmark::State& state) { GlFrame(state, false); }
// Wall-clock time is used because this thread's CPU time would miss what it spends waiting in
// glFinish. The fps rate is divided by the same clock.
BENCHMARK(BM_GlFrameIdle)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GlFrameOneRepaint(benchmark::State& state) { GlFrame(state, true); }
BENCHMARK(BM_GlFrameOneRepaint)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
