/*
 * Erases by setting each touched tile to transparent black; without a brush, no lines are filled
 * between frames.
 */
#include "core/EraserController.h"

#include "core/Brush.h"
#include "core/Pixel.h"

namespace Main::Controller {

void EraserController::Touch(View::Pixel& tile) { tile.ChangeColor(Engine::Color::Clear()); }

bool EraserController::FillsLines() const { return brush && brush->eraserLines; }

}  // namespace Main::Controller
