/*
 * Each frame Update looks for a release first, then finds the tile under the pointer and hands it
 * to SmartPaint. That dabs the line from lastPixelPainted, then the tile itself, and Dab passes
 * each tile the brush reaches to the subclass's Touch. The line starts at a tile already dabbed,
 * and a resting pointer dabs its tile every frame, so Touch must cope with repeats.
 */
#include "core/StrokeTool.h"

#include "core/Brush.h"
#include "core/Pixel.h"
#include "core/RootController.h"
#include "core/StrokeLine.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace Main::Controller {

void StrokeTool::Start() {
    PointerTool::Start();
    if (root) brush = root->brush;
}

void StrokeTool::Update() {
    const Engine::Input& raw = runtime().GetService<Engine::Input>();
    const Engine::WorldInput input = raw.world();
    // Any release ends the stroke, also one over a widget: otherwise the next press would draw a
    // line from a tile painted before it.
    if (raw.GetMouseButtonUp(0)) {
        EndStroke();
        return;
    }
    if (!input.GetMouseButton(0) || !root || !root->AllowAction()) return;
    View::Pixel* tile = TileUnderPointer();
    // Off the tiles the stroke goes on with lastPixelPainted kept, so the next tile hit on the
    // same part is joined to it.
    if (!tile) return;
    const bool shift = raw.GetKey(Engine::KeyCode::LeftShift) || raw.GetKey(Engine::KeyCode::RightShift);
    // Only the press that opens a stroke can start from the brush's last tile; later frames
    // already have lastPixelPainted.
    shiftLine = !lastPixelPainted && shift && input.GetMouseButtonDown(0) && brush && brush->lastPainted;
    if (shiftLine) lastPixelPainted = brush->lastPainted.get();
    SmartPaint(*tile);
    shiftLine = false;
}

void StrokeTool::SmartPaint(View::Pixel& pixel) {
    if (View::Pixel* last = lastPixelPainted; last && (shiftLine || FillsLines())) {
        ForEachLineTile(*last, pixel, [this](View::Pixel& step) { Dab(step); });
    }
    Dab(pixel);
    // Set after the line is drawn, which still needs the previous tile.
    lastPixelPainted = &pixel;
    if (brush) brush->lastPainted = &pixel;
}

void StrokeTool::Dab(View::Pixel& centre) {
    if (!brush) {
        Touch(centre);
        return;
    }
    brush->Reach(centre, reach);
    for (size_t n = 0; n < reach.size(); ++n) Touch(*reach[n]);
}

void StrokeTool::EndStroke() {
    lastPixelPainted = nullptr;
    if (brush) brush->EndStroke();
    StrokeEnded();
}

}  // namespace Main::Controller
