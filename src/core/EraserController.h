#pragma once
// The eraser: the tile under the pointer becomes transparent black, and so hidden.

#include "core/PointerTool.h"

namespace Main::Controller {

class EraserController : public HeldTileTool {
protected:
    void Act(View::Pixel& tile) override;
};

}  // namespace Main::Controller
