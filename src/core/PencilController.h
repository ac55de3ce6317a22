#pragma once
// The pencil: paints the tile under the pointer and the straight line of tiles from the one it
// painted before, while the button is held, with the brush's size and mirror.

#include "core/StrokeLine.h"
#include "core/StrokeTool.h"

namespace Main::Controller {

class ColorController;

class PencilController : public StrokeTool {
public:
    ColorController* color = nullptr;  // taken at start

protected:
    void Start() override;
    void Touch(View::Pixel& tile) override;
};

}  // namespace Main::Controller
