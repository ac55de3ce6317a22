/*
 * Gives each tile a stroke touches the colour selected at that moment; without a colour controller
 * the paint is white.
 */
#include "core/PencilController.h"

#include "core/ColorController.h"
#include "core/Pixel.h"
#include "core/RootController.h"

namespace Main::Controller {

void PencilController::Start() {
    StrokeTool::Start();
    if (root) color = root->color;
}

void PencilController::Touch(View::Pixel& tile) {
    tile.ChangeColor(color ? color->currentColor : Engine::Color::White());
}

}  // namespace Main::Controller
