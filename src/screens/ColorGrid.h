#pragma once
// The palette's grid: when it starts it copies its cell template once per colour, in order, and
// puts the copies under itself for its layout group to place.
//
// Main::View::ColorGrid is the tile colour grid of the model (core/ColorGrid.h), so this one lives
// in a namespace of its own.

#include <functional>
#include <string>
#include <vector>

#include "core/SceneElement.h"

namespace Engine {
class Runtime;
}

namespace Main::View {

class ColorCell;

namespace Palette {

class ColorGrid : public SceneElement {
public:
    // Authored: makes one new cell (a root object), to be coloured and placed by the grid.
    std::function<ColorCell&(Engine::Runtime&)> colorCellTemplate;
    // Six hex digits each, without "#"; one that does not parse gives a transparent black cell.
    std::vector<std::string> colorHex = DefaultColors();

    // The 56 colours of the palette, in rows of seven.
    static const std::vector<std::string>& DefaultColors();

    // Makes the cells the first time; later calls keep them. Scripts may pick a cell before the
    // palette has ever been shown, so this does not wait for Start.
    void BuildCells();
    const std::vector<ColorCell*>& cells() const { return made; }

protected:
    void Start() override { BuildCells(); }

private:
    std::vector<ColorCell*> made;
    bool built = false;
};

}  // namespace Palette
}  // namespace Main::View
