#pragma once
// The eraser: the tiles it passes over become transparent black, and so hidden; like the
// pencil it fills the line between the tiles of two frames, with the brush's size and mirror.

#include "core/StrokeTool.h"

namespace Main::Controller {

class EraserController : public StrokeTool {
protected:
    void Touch(View::Pixel& tile) override;
};

}  // namespace Main::Controller
