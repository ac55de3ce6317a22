/*
 * Paints with the colour controller's current colour, either a whole body part or a region found
 * by FloodRegion. Update re-arms the flood fill once the button is up, and Act uses that flag to
 * let one fill through per press.
 */
#include "core/BucketController.h"

#include <algorithm>

#include "core/BodyPart.h"
#include "core/ColorController.h"
#include "core/FloodFill.h"
#include "core/Pixel.h"
#include "core/RootController.h"
#include "core/Scene.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace Main::Controller {

const char* FillModeName(FillMode mode) { return mode == FillMode::Flood ? "flood" : "wholeFace"; }

void BucketController::ToggleMode() { mode = mode == FillMode::Flood ? FillMode::WholeFace : FillMode::Flood; }

void BucketController::SetTolerance(int percent) { tolerance = std::clamp(percent, 0, 100); }

void BucketController::Update() {
    // Cleared before the base update runs, so a released button never leaves the flag set for the
    // next press.
    if (!runtime().GetService<Engine::Input>().world().GetMouseButton(0)) filledThisPress = false;
    HeldTileTool::Update();
}

void BucketController::Act(View::Pixel& tile) {
    Scene* rootScene = scene();
    if (!tile.parent || !rootScene || !rootScene->controller || !rootScene->controller->color) return;
    const Engine::Color paint = rootScene->controller->color->currentColor;
    if (mode == FillMode::WholeFace) {
        tile.parent->PainAllPixels(paint);
        return;
    }
    // Only flooding is limited to once per press; the whole-face branch has already returned.
    if (filledThisPress) return;
    filledThisPress = true;
    // The percentage becomes a fraction, so 25 is passed as 0.25.
    for (View::Pixel* filled : FloodRegion(tile, float(tolerance) / 100.0f, acrossFaces)) filled->ChangeColor(paint);
}

}  // namespace Main::Controller
