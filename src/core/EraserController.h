#pragma once
// The eraser: the tiles it passes over become transparent black, and so hidden, with the brush's
// size and mirror. It erases the tiles under the pointer in each frame; with the brush's
// eraserLines it also fills the line between two frames' tiles, as the pencil does.

#include "core/StrokeTool.h"

namespace Main::Controller {

class EraserController : public StrokeTool {
protected:
    void Touch(View::Pixel& tile) override;
    bool FillsLines() const override;
};

}  // namespace Main::Controller
