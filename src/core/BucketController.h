#pragma once
// The fill tool: every tile of the body part under the pointer takes the paint colour.

#include "core/PointerTool.h"

namespace Main::Controller {

class BucketController : public HeldTileTool {
protected:
    void Act(View::Pixel& tile) override;
};

}  // namespace Main::Controller
