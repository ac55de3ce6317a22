#pragma once
// The dropper: the colour of the tile under the pointer becomes the paint colour.

#include <optional>

#include "core/PointerTool.h"
#include "engine/gfx/Color.h"

namespace Main::Controller {

class DropperController : public HeldTileTool {
public:
    // What the dropper takes from a tile: its colour, opaque black for an erased one.
    static Engine::Color PickedColor(const View::Pixel& tile);
    // The picked colour of the tile under the pointer, when the pointer is over a tile; also while
    // the tool is not the selected one (the free picker's eyedropper asks this).
    std::optional<Engine::Color> ColorUnderPointer() const;

protected:
    void Act(View::Pixel& tile) override;
};

}  // namespace Main::Controller
