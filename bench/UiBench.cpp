// The UI's per-frame costs on an editor-sized canvas: about 300 graphics (a toolbar and side
// panels of labelled buttons, the 56-cell palette grid, status labels).

#include <benchmark/benchmark.h>

#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Image.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

using namespace Engine;

// A canvas with 302 images and texts: 33 in the toolbar, 4 * 33 = 132 in the side panels, 57 in
// the palette and 80 status labels. The runtime must stay the first member, because members are
// initialised in order and the event system is fetched from it before the constructor body runs.
struct EditorUi {
    Runtime runtime;
    EventSystem& events = runtime.GetService<EventSystem>();
    // Each palette cell overwrites this as it is built, so it ends up at the last of the 56. The
    // raycast benchmark aims at it.
    RectTransform* paletteCell = nullptr;

    // The meaning of size depends on the anchors. Where they coincide it is the widget's own size;
    // where they are apart it is added to the span between them, so a negative size insets the
    // widget.
    RectTransform& Add(Transform& parent, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 position,
                       glm::vec2 size) {
        SceneObject& object = runtime.CreateObject("widget", &parent);
        auto& rect = object.AddComponent<RectTransform>();
        rect.SetAnchors(anchorMin, anchorMax);
        rect.pivot = pivot;
        rect.anchoredPosition = position;
        rect.sizeDelta = size;
        return rect;
    }

    void AddButton(Transform& parent, const std::string& label) {
        // The 80x32 size is a starting value that the parent's layout group may change.
        RectTransform& rect = Add(parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {80, 32});
        rect.gameObject().AddComponent<Image>();
        rect.gameObject().AddComponent<Button>();
        // Stretched over the button with 8 taken off each dimension, the text keeps a margin of 4
        // on all sides: 72x24 inside an 80x32 button.
        RectTransform& text = Add(rect.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-8, -8});
        text.gameObject().AddComponent<Text>(label).alignment = TextAnchor::MiddleCenter;
    }

    EditorUi() {
        Runtime::Batch batch(runtime);
        SceneObject& root = runtime.CreateObject("canvas");
        auto& canvas = root.AddComponent<Canvas>();
        canvas.scaleMode = Canvas::ScaleMode::ScaleWithScreenSize;

        // Anchored along the whole top edge with its pivot there too, the bar is as wide as the
        // canvas and hangs 48 units down.
        RectTransform& toolbar = Add(root.transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 48});
        toolbar.gameObject().AddComponent<Image>();
        auto& row = toolbar.gameObject().AddComponent<HorizontalLayoutGroup>();
        row.spacing = 4;
        row.childControlWidth = true;
        for (int i = 0; i < 16; ++i) AddButton(toolbar.transform(), "Tool " + std::to_string(i));

        for (int p = 0; p < 4; ++p) {
            // The panels stand 160 apart and are 150 wide, so the last ends at 630. Each is 48
            // shorter than the canvas and its centre is lowered by 24, which puts its bottom on
            // the canvas edge and its top right under the toolbar. A new toolbar height must be
            // changed here as well.
            RectTransform& panel = Add(root.transform(), {0, 0}, {0, 1}, {0, 0.5f}, {float(p) * 160, -24}, {150, -48});
            panel.gameObject().AddComponent<Image>();
            auto& column = panel.gameObject().AddComponent<VerticalLayoutGroup>();
            column.spacing = 2;
            // Without forced expansion the sixteen buttons stack up instead of being spread over
            // the panel's height.
            column.childForceExpandHeight = false;
            column.childControlWidth = true;
            for (int i = 0; i < 16; ++i) AddButton(panel.transform(), "Option " + std::to_string(i));
        }

        RectTransform& palette = Add(root.transform(), {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {320, 370});
        palette.gameObject().AddComponent<Image>();
        auto& grid = palette.gameObject().AddComponent<GridLayoutGroup>();
        grid.cellSize = {40, 40};
        grid.spacing = {4, 4};
        grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        // Seven columns need 7 * 40 + 6 * 4 = 304 of the palette's 320 units, and the eight rows
        // of 56 cells need 8 * 40 + 7 * 4 = 348 of its 370.
        grid.constraintCount = 7;
        for (int i = 0; i < 56; ++i) {
            RectTransform& cell = Add(palette.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 40});
            cell.gameObject().AddComponent<Image>();
            cell.gameObject().AddComponent<Button>();
            paletteCell = &cell;
        }

        for (int i = 0; i < 80; ++i) {
            // Four columns 120 apart and twenty rows 24 apart, measured from the canvas centre:
            // label 0 is at (-200, -200), label 79 at (160, 256).
            RectTransform& label = Add(root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                       {-200 + (i % 4) * 120, -200 + (i / 4) * 24}, {110, 20});
            label.gameObject().AddComponent<Text>("Status line " + std::to_string(i));
        }
    }
};

void BM_UiRaycastOverWidget(benchmark::State& state) {
    EditorUi ui;
    glm::vec2 cell = ui.paletteCell->GetScreenRect().center();
    // Checked once before timing, since a point that hit nothing would measure the wrong case.
    if (ui.events.RaycastAll(cell).empty()) state.SkipWithError("no widget under the point");
    for (auto _ : state) benchmark::DoNotOptimize(ui.events.RaycastAll(cell));
    state.counters["graphics"] = double(ui.events.GraphicsInDrawOrder().size());
}
BENCHMARK(BM_UiRaycastOverWidget)->Unit(benchmark::kMicrosecond);

void BM_UiRaycastOverEmptySpace(benchmark::State& state) {
    EditorUi ui;
    // The point has to stay clear of every widget. The check below reports an error if a layout
    // change puts one there.
    glm::vec2 empty(900, 600);
    if (!ui.events.RaycastAll(empty).empty()) state.SkipWithError("the point is not empty");
    for (auto _ : state) benchmark::DoNotOptimize(ui.events.RaycastAll(empty));
}
BENCHMARK(BM_UiRaycastOverEmptySpace)->Unit(benchmark::kMicrosecond);

void BM_UiLayoutPass(benchmark::State& state) {
    EditorUi ui;
    // Nothing changes between passes, so this is the cost of laying out a UI that has already
    // settled.
    for (auto _ : state) ui.events.UpdateLayout();
}
BENCHMARK(BM_UiLayoutPass)->Unit(benchmark::kMicrosecond);

// A whole frame with nothing but the UI: layout pass and pointer dispatch.
void BM_UiFrame(benchmark::State& state) {
    EditorUi ui;
    // One untimed step keeps the first frame's start-up work out of the measurement.
    ui.runtime.Step(1.0f / 60);
    for (auto _ : state) ui.runtime.Step(1.0f / 60);
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMicrosecond);

void BM_UiTextLayoutParagraph(benchmark::State& state) {
    EditorUi ui;
    // The UI is built here just for its runtime, which provides the font library. The result is
    // kept in a local so that the font pointer used in the loop stays valid.
    auto font = ui.runtime.GetService<FontLibrary>().Default();
    const std::string paragraph =
        "Pick a colour from the palette, then paint the cape's front and back. The elytra mirror the cape "
        "unless you turn mirroring off. Export writes a pack the game loads as it starts.";
    for (auto _ : state) {
        benchmark::DoNotOptimize(LayoutText(paragraph, font ? font->get() : nullptr, {}, {0, 0, 300, 400}));
    }
}
BENCHMARK(BM_UiTextLayoutParagraph)->Unit(benchmark::kMicrosecond);

}  // namespace
