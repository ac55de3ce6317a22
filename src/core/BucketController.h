#pragma once
// The fill tool. In its default mode every tile of the body part under the pointer takes the
// paint colour. In flood-fill mode it paints the connected tiles of about the colour of the tile
// under the pointer, on that face or, with acrossFaces, onward over the other faces of its box;
// a press fills once, so holding the button does not let the fill creep on.

#include "core/PointerTool.h"

namespace Main::Controller {

enum class FillMode { WholeFace, Flood };

class BucketController : public HeldTileTool {
public:
    static constexpr int kToleranceStep = 10;

    FillMode mode = FillMode::WholeFace;
    int tolerance = 0;  // percent, 0 to 100: how far a colour may lie from the clicked one
    bool acrossFaces = false;

    void ToggleMode();
    void SetTolerance(int percent);  // clamped to 0..100
    void ToggleAcrossFaces() { acrossFaces = !acrossFaces; }

protected:
    void Update() override;
    void Act(View::Pixel& tile) override;

private:
    bool filledThisPress = false;
};

const char* FillModeName(FillMode mode);  // "wholeFace" or "flood"

}  // namespace Main::Controller
