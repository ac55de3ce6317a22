/*
 * Finds the tile under the pointer, turns its colour into a usable paint colour and, when the tool
 * acts, sends it to the colour controller. Act both sets the paint colour and shows it in the free
 * picker; ColorUnderPointer only reports.
 */
#include "core/DropperController.h"

#include "core/ColorController.h"
#include "core/Pixel.h"
#include "core/RootController.h"
#include "core/Scene.h"

namespace Main::Controller {

Engine::Color DropperController::PickedColor(const View::Pixel& tile) {
    Engine::Color picked = tile.GetColor();
    // An erased tile yields opaque black rather than an invisible paint colour.
    if (picked.a == 0.0f) picked = Engine::Color::Black();
    return picked;
}

std::optional<Engine::Color> DropperController::ColorUnderPointer() const {
    View::Pixel* tile = nullptr;
    // Over the texture view only that view is asked; a spot without a tile there gives no colour
    // rather than falling through to the model.
    if (root && root->PointerOnTextureView()) {
        tile = root->tileInTextureView ? root->tileInTextureView() : nullptr;
    } else if (auto ray = PointerRay()) {
        tile = HitTile(*ray);
    }
    if (!tile) return std::nullopt;
    return PickedColor(*tile);
}

void DropperController::Act(View::Pixel& tile) {
    Engine::Color picked = PickedColor(tile);
    Scene* rootScene = scene();
    if (!rootScene) return;
    if (ColorController* color = rootScene->controller ? rootScene->controller->color : nullptr) {
        color->UpdateCurrentColor(picked);
        color->ShowInPicker(picked);
    }
}

}  // namespace Main::Controller
