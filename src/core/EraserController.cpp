#include "core/EraserController.h"

#include "core/Pixel.h"

namespace Main::Controller {

void EraserController::Touch(View::Pixel& tile) { tile.ChangeColor(Engine::Color::Clear()); }

}  // namespace Main::Controller
