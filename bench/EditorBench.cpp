// What the editor's own work costs, headless (no drawing): an idle frame and a pencil frame with
// every model's tiles built, writing the tiles back into the working texture, an undo record,
// one autosave, a start up to the first frame, and the character's skin: its write-back, the
// older format's conversion and a pencil frame in body mode.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "core/BodyPart.h"
#include "core/Brush.h"
#include "core/Cape.h"
#include "core/Character.h"
#include "core/ColorController.h"
#include "core/Pixel.h"
#include "core/RootController.h"
#include "core/UndoRedoController.h"
#include "engine/core/Log.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/gfx/Camera.h"
#include "engine/input/Input.h"
#include "engine/services/Platform.h"
#include "engine/platform/Resources.h"
#include "engine/services/SettingsStore.h"
#include "scenes/EditorParts.h"
#include "scenes/EditorScene.h"
#include "scenes/EditorStateReport.h"
#include "storage/AutoSaveController.h"

#include "BenchEditor.h"

namespace {

constexpr float kFrame = kBenchFrame;
using Editor = BenchEditor;

// The button held down from the path's start, then each iteration one point further along it,
// back and forth; `turned` runs at each turn. The button is released at the end.
template <typename Turned>
void DragBackAndForth(Editor& editor, std::vector<glm::vec2>& path, benchmark::State& state, Turned turned) {
    editor.input.Press(path.front());
    editor.runtime.Step(kFrame);
    size_t n = 1;
    for (auto _ : state) {
        if (n == path.size()) {
            std::reverse(path.begin(), path.end());
            n = 1;
            turned();
        }
        editor.input.Move(path[n++]);
        editor.runtime.Step(kFrame);
    }
    editor.input.Release();
    editor.runtime.Step(kFrame);
}

// Built once per benchmark: the scene with all models, the cape shown, autosave timer stopped.
struct ReadyEditor {
    QuietLog quiet;
    ScratchFolder folder;
    Editor editor{folder.path};

    ReadyEditor() {
        editor.BuildAllModels();
        editor.StopAutoSaveTimer();
    }

    bool Ready(benchmark::State& state) {
        if (folder.path.empty()) {
            state.SkipWithError("no scratch folder");
            return false;
        }
        auto* elytra = editor.Part("elytra.back");
        if (!editor.Part("cape.front") || !editor.Part("cape.front")->HasPixelsData() || !elytra ||
            !elytra->HasPixelsData()) {
            state.SkipWithError("the models have no tiles (assets missing?)");
            return false;
        }
        return true;
    }
};

void BM_EditorFrameIdle(benchmark::State& state) {
    ReadyEditor ready;
    if (!ready.Ready(state)) return;
    for (auto _ : state) ready.editor.runtime.Step(kFrame);
}
BENCHMARK(BM_EditorFrameIdle)->Unit(benchmark::kMicrosecond);

// The pencil held down and moving one tile a frame across the cape's outer face, row by row
// back and forth: each frame casts the pointer ray and paints the tiles from the last one.
void BM_EditorFramePencilStroke(benchmark::State& state) {
    ReadyEditor ready;
    if (!ready.Ready(state)) return;
    Editor& editor = ready.editor;
    Main::View::BodyPart& face = *editor.Part("cape.front");
    std::vector<glm::vec2> path;
    for (int j = 0; j < face.height; ++j) {
        for (int k = 0; k < face.width; ++k) {
            int i = j % 2 == 0 ? k : face.width - 1 - k;
            if (auto at = editor.ScreenPoint(face, i, j)) path.push_back(*at);
        }
    }
    if (path.size() != size_t(face.width * face.height)) {
        state.SkipWithError("a tile of cape.front has no screen point");
        return;
    }
    auto* colors = editor.parts().color;
    const Engine::Color paints[] = {{0.9f, 0.2f, 0.1f, 1.0f}, {0.1f, 0.5f, 0.9f, 1.0f}};
    if (colors) colors->SetColor(paints[0]);
    int pass = 0;
    // Back along the same path in the other colour, so every frame paints a change.
    DragBackAndForth(editor, path, state, [&] {
        if (colors) colors->SetColor(paints[++pass % 2]);
    });
    // Once the path has been walked, every tile of the face shows one of the paints.
    if (state.iterations() >= int64_t(path.size())) {
        for (int i = 0; i < face.width; ++i) {
            for (int j = 0; j < face.height; ++j) {
                Engine::Color c = face.GetPixelColor(i, j);
                if (!(c == paints[0] || c == paints[1])) {
                    state.SkipWithError("the pencil did not paint every tile of the path");
                    return;
                }
            }
        }
    }
}
BENCHMARK(BM_EditorFramePencilStroke)->Unit(benchmark::kMicrosecond);

void BM_CapeUpdateSkinFromPixels(benchmark::State& state) {
    ReadyEditor ready;
    if (!ready.Ready(state)) return;
    auto resolution = Main::View::CapeResolution(state.range(0));
    Main::View::Cape& cape = *ready.editor.parts().cape;
    for (auto _ : state) {
        cape.UpdateSkinFromPixels(resolution);
        benchmark::DoNotOptimize(cape.colorMaps.data());
    }
    state.SetLabel(resolution == Main::View::CapeResolution::Elytra6432 ? "Elytra6432" : "C2217");
}
BENCHMARK(BM_CapeUpdateSkinFromPixels)
    ->Arg(int(Main::View::CapeResolution::C2217))
    ->Arg(int(Main::View::CapeResolution::Elytra6432))
    ->Unit(benchmark::kMicrosecond);

// 0: onto an empty stack (read the tiles, push); 1: the tiles as last recorded (read, compare
// equal, no push).
void BM_UndoSaveSkinSnapshot(benchmark::State& state) {
    ReadyEditor ready;
    if (!ready.Ready(state)) return;
    auto& undo = *ready.editor.parts().undoRedo;
    const bool unchanged = state.range(0) == 1;
    undo.InitStacks();
    undo.SaveSkinSnapshot();
    for (auto _ : state) {
        if (!unchanged) undo.InitStacks();
        undo.SaveSkinSnapshot();
    }
    if (undo.leftStack.size() != 1) state.SkipWithError("unexpected undo stack");
    state.SetLabel(unchanged ? "unchanged" : "pushed");
}
BENCHMARK(BM_UndoSaveSkinSnapshot)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Write-back of the tiles, PNG encoding and the atomic write with its syncs.
void BM_CapeAutoSave(benchmark::State& state) {
    ReadyEditor ready;
    if (!ready.Ready(state)) return;
    Main::View::Cape& cape = *ready.editor.parts().cape;
    for (auto _ : state) cape.AutoSave();
    if (!std::filesystem::exists(ready.folder.path / "autosave.png")) state.SkipWithError("no autosave.png written");
}
BENCHMARK(BM_CapeAutoSave)->Unit(benchmark::kMicrosecond);

// Building the scene and its first frame. 0: a first start (empty data folder: the templates
// are copied in); 1: a start that finds the templates and an autosave.
void BM_EditorStartToFirstFrame(benchmark::State& state) {
    QuietLog quiet;
    const bool returning = state.range(0) == 1;
    ScratchFolder previous;
    if (returning) {
        Editor first(previous.path);
        first.Build();
        first.runtime.RunFrames(3, kFrame);
        first.parts().cape->AutoSave();
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<ScratchFolder>();
        if (returning) {
            std::filesystem::copy(previous.path, folder->path, std::filesystem::copy_options::recursive);
        }
        auto editor = std::make_unique<Editor>(folder->path);
        state.ResumeTiming();

        editor->Build();
        editor->runtime.Step(kFrame);

        state.PauseTiming();
        if (!editor->Part("cape.front") || !editor->Part("cape.front")->HasPixelsData()) {
            state.SkipWithError("the cape has no tiles after the first frame");
        }
        editor.reset();
        folder.reset();
        state.ResumeTiming();
    }
    state.SetLabel(returning ? "returning" : "first start");
}
BENCHMARK(BM_EditorStartToFirstFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// --- the character's skin ---

// Writing the 72 faces' tiles back into the 64x64 skin.
void BM_CharacterUpdateSkinFromPixels(benchmark::State& state) {
    ReadyEditor ready;
    if (!ready.Ready(state)) return;
    Main::View::Character& character = *ready.editor.parts().character;
    if (character.editedFaces.size() != 72) {
        state.SkipWithError("the character has no 72 faces");
        return;
    }
    for (auto _ : state) {
        character.UpdateSkinFromPixels();
        benchmark::DoNotOptimize(character.colorMaps.data());
    }
}
BENCHMARK(BM_CharacterUpdateSkinFromPixels)->Unit(benchmark::kMicrosecond);

// The older format converted into the skin.
void BM_CharacterPaint64x32(benchmark::State& state) {
    ReadyEditor ready;
    if (!ready.Ready(state)) return;
    Main::View::Character& character = *ready.editor.parts().character;
    if (!character.blankTexture) {
        state.SkipWithError("no built-in Skins/blank");
        return;
    }
    for (auto _ : state) {
        character.Paint64x32TextureOnSkin(character.blankTexture);
        benchmark::DoNotOptimize(character.skin->data().data());
    }
}
BENCHMARK(BM_CharacterPaint64x32)->Unit(benchmark::kMicrosecond);

// Body mode with the pencil held, moving one tile a frame across the back of the body.
void BM_EditorFrameBodyModePencil(benchmark::State& state) {
    ReadyEditor ready;
    if (!ready.Ready(state)) return;
    Editor& editor = ready.editor;
    editor.Call("MasterCanvas.ClickButtonBody");
    editor.Call("PreviewStage.TogglePaintSkin");  // body mode opens on the preview
    editor.Call("MasterCanvas.ClickButtonPencil");
    editor.runtime.RunFrames(2, kFrame);
    Main::View::BodyPart* face = editor.Part("body.back");
    std::vector<glm::vec2> path;
    for (int j = 0; face && j < face->height; ++j) {
        for (int k = 0; k < face->width; ++k) {
            int i = j % 2 == 0 ? k : face->width - 1 - k;
            if (auto at = editor.ScreenPoint(*face, i, j)) path.push_back(*at);
        }
    }
    if (!face || path.size() != size_t(face->width * face->height)) {
        state.SkipWithError("a tile of body.back has no screen point");
        return;
    }
    if (auto* colors = editor.parts().color) colors->SetColor({0.9f, 0.2f, 0.1f, 1.0f});
    DragBackAndForth(editor, path, state, [] {});
    if (state.iterations() >= int64_t(path.size()) &&
        !(face->GetPixelColor(0, 0) == Engine::Color(0.9f, 0.2f, 0.1f, 1.0f))) {
        state.SkipWithError("the pencil did not paint the skin");
    }
}
BENCHMARK(BM_EditorFrameBodyModePencil)->Unit(benchmark::kMicrosecond);

// Brush tools: a size-5 pencil stroke in progress, one tile a frame along the cape's outer face
// (arg 1: with mirror painting and strokes across edges), and the brush's part of such a frame
// alone: the tiles of one dab and their colour changes (arg 2: each dab the first of a stroke).
void BM_EditorFrameBrushStroke(benchmark::State& state) {
    ReadyEditor ready;
    if (!ready.Ready(state)) return;
    Editor& editor = ready.editor;
    Main::View::BodyPart& face = *editor.Part("cape.front");
    std::vector<glm::vec2> path;
    for (int j = 0; j < face.height; ++j) {
        for (int k = 0; k < face.width; ++k) {
            if (auto at = editor.ScreenPoint(face, j % 2 == 0 ? k : face.width - 1 - k, j)) path.push_back(*at);
        }
    }
    editor.Call("Brush.SetSize", 5);
    if (state.range(0) == 1) {
        editor.Call("Brush.ToggleMirror");
        editor.Call("Brush.ToggleCrossEdges");
    }
    DragBackAndForth(editor, path, state, [] {});
}
BENCHMARK(BM_EditorFrameBrushStroke)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_BrushDabSize5(benchmark::State& state) {
    ReadyEditor ready;
    if (!ready.Ready(state)) return;
    Main::Controller::Brush* brush = ready.editor.parts().controller->brush;
    Main::View::BodyPart& face = *ready.editor.Part("cape.front");
    brush->SetSize(5);
    if (state.range(0) >= 1) {
        brush->ToggleMirror();
        brush->ToggleCrossEdges();
    }
    // Arg 2: every dab the first of its stroke, which looks the model over for the mirror.
    const bool firstDabs = state.range(0) == 2;
    std::vector<Main::View::Pixel*> reach;
    int step = 0;
    for (auto _ : state) {
        Main::View::Pixel* centre = face.GetPixel(step % face.width, (step / face.width) % face.height);
        ++step;
        brush->Reach(*centre, reach);
        const Engine::Color paint = step % 2 ? Engine::Color(0.9f, 0.2f, 0.1f, 1.0f) : Engine::Color(0.1f, 0.5f, 0.9f, 1.0f);
        for (Main::View::Pixel* tile : reach) tile->ChangeColor(paint);
        benchmark::DoNotOptimize(reach.data());
        if (firstDabs) brush->EndStroke();
    }
    brush->EndStroke();
}
BENCHMARK(BM_BrushDabSize5)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
