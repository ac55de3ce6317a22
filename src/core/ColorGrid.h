#pragma once
// A colour per texture pixel of a layout's rectangle, indexed [x, y]: what the tiles of a model
// show, read back for the working texture and for undo snapshots.

#include <cstddef>
#include <vector>

#include "engine/gfx/Color.h"

namespace Engine {
class Texture;
}

namespace Main::View {

class BodyPart;

struct ColorGrid {
    int width = 0;
    int height = 0;
    std::vector<Engine::Color> cells;  // x + y * width

    ColorGrid() = default;
    ColorGrid(int w, int h) : width(w), height(h), cells(std::size_t(w) * std::size_t(h), Engine::Color::Clear()) {}

    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    Engine::Color& at(int x, int y) { return cells[std::size_t(x) + std::size_t(y) * std::size_t(width)]; }
    const Engine::Color& at(int x, int y) const { return cells[std::size_t(x) + std::size_t(y) * std::size_t(width)]; }
};

// Entry x + y * width of a colour map (a texture's pixels in row order); transparent black outside.
inline Engine::Color ColorMapAt(const std::vector<Engine::Color>& map, int width, int x, int y) {
    if (x < 0 || y < 0 || x >= width) return Engine::Color::Clear();
    std::size_t index = std::size_t(x) + std::size_t(y) * std::size_t(width);
    return index < map.size() ? map[index] : Engine::Color::Clear();
}

// Cell [i + skinX, j + skinY] takes the colour of tile [i, j] unless that is transparent black.
void Colorize(ColorGrid& grid, const BodyPart& part, int i, int j);

// A w x h grid, transparent black, then every tile of the parts colorized in array order (a later
// part wins where two map to one cell, unless its tile is transparent black).
ColorGrid ReadTiles(const std::vector<BodyPart*>& parts, int width, int height);

// Same size and every pair of cells equal (approximate colour equality).
bool SameColors(const ColorGrid& a, const ColorGrid& b);

// Pixel [x, y] of the texture set from cell [x, y], for every cell (not applied).
void PaintGrid(const ColorGrid& grid, Engine::Texture& texture);

// Every tile of the parts set from its cell (transparent black included); cells outside the
// grid leave their tiles as they are.
void RestoreTiles(const ColorGrid& grid, const std::vector<BodyPart*>& parts);

}  // namespace Main::View
