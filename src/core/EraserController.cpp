#include "core/EraserController.h"

#include "core/Pixel.h"

namespace Main::Controller {

void EraserController::Act(View::Pixel& tile) { tile.ChangeColor(Engine::Color::Clear()); }

}  // namespace Main::Controller
