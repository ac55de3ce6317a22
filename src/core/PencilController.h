#pragma once
// The pencil: paints the tile under the pointer and the straight line of tiles from the one it
// painted before, while the button is held.

#include "core/PointerTool.h"

namespace Main::Controller {

class ColorController;

class PencilController : public PointerTool {
public:
    ColorController* color = nullptr;  // taken at start
    View::Pixel* lastPixelPainted = nullptr;

    void SmartPaint(View::Pixel& pixel);

protected:
    void Start() override;
    void Update() override;
};

// Nearest integer, a value exactly halfway going to the even neighbour.
int RoundHalfToEven(float value);

}  // namespace Main::Controller
