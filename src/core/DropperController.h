#pragma once
// The dropper: the colour of the tile under the pointer becomes the paint colour.

#include "core/PointerTool.h"

namespace Main::Controller {

class DropperController : public HeldTileTool {
protected:
    void Act(View::Pixel& tile) override;
};

}  // namespace Main::Controller
