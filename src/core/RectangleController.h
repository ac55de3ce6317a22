#pragma once
// The rectangle tool: press on a tile, drag, release: the rectangle between the two corners on
// the pressed tile's face takes the paint colour, as an outline or filled (the brush says), and
// with mirror painting its mirror image too. While dragging it shows as it would be painted.

#include <utility>
#include <vector>

#include "core/PointerTool.h"
#include "engine/gfx/Color.h"

namespace Main::Controller {

class Brush;

class RectangleController : public PointerTool {
public:
    Brush* brush = nullptr;  // taken at start

    // The tiles of the rectangle with corners [i0, j0] and [i1, j1] of the part, outline or filled.
    static std::vector<std::pair<int, int>> Cells(int i0, int j0, int i1, int j1, bool filled);

protected:
    void Start() override;
    void Update() override;
    // Leaving the tool mid-drag (another tool, turn mode) cancels the drag: its preview goes.
    void OnDisable() override;

private:
    View::Pixel* anchor = nullptr;  // the pressed corner; none outside a drag
    View::Pixel* corner = nullptr;  // the corner shown
    bool filledShown = false;
    // The tiles the preview painted over, with their colours before it.
    std::vector<std::pair<View::Pixel*, Engine::Color>> covered;
    std::vector<View::Pixel*> reach;  // scratch

    void Show(Engine::Color paint);
    void TakeBack();
};

}  // namespace Main::Controller
