/*
 * Copies colours between the tiles of body parts and a flat grid, and from the grid to a texture.
 * Both directions use the same mapping, tile [i, j] to cell [i + skinX, j + skinY], so a grid from
 * ReadTiles can be given back to RestoreTiles.
 */
#include "core/ColorGrid.h"

#include "core/BodyPart.h"
#include "engine/gfx/Texture.h"

namespace Main::View {

void Colorize(ColorGrid& grid, const BodyPart& part, int i, int j) {
    Engine::Color c = part.GetPixelColor(i, j);
    if (c == Engine::Color::Clear()) return;
    int x = i + part.skinX;
    int y = j + part.skinY;
    // Clips a part that reaches past the grid; at() does no check, and an x beyond the width would
    // land in the next row.
    if (grid.Contains(x, y)) grid.at(x, y) = c;
}

ColorGrid ReadTiles(const std::vector<BodyPart*>& parts, int width, int height) {
    ColorGrid grid(width, height);
    for (const BodyPart* part : parts) {
        if (!part) continue;
        for (int i = 0; i < part->width; ++i) {
            for (int j = 0; j < part->height; ++j) Colorize(grid, *part, i, j);
        }
    }
    return grid;
}

bool SameColors(const ColorGrid& a, const ColorGrid& b) {
    // Must come first: 2 x 8 and 4 x 4 grids both hold 16 cells, and the loop indexes b by a's
    // count.
    if (a.width != b.width || a.height != b.height) return false;
    for (size_t n = 0; n < a.cells.size(); ++n) {
        if (!(a.cells[n] == b.cells[n])) return false;
    }
    return true;
}

void PaintGrid(const ColorGrid& grid, Engine::Texture& texture) {
    for (int x = 0; x < grid.width; ++x) {
        for (int y = 0; y < grid.height; ++y) texture.SetPixel(x, y, grid.at(x, y));
    }
}

void RestoreTiles(const ColorGrid& grid, const std::vector<BodyPart*>& parts) {
    for (BodyPart* part : parts) {
        if (!part) continue;
        for (int i = 0; i < part->width; ++i) {
            for (int j = 0; j < part->height; ++j) {
                int x = i + part->skinX;
                int y = j + part->skinY;
                if (grid.Contains(x, y)) part->SetPixelColor(i, j, grid.at(x, y));
            }
        }
    }
}

}  // namespace Main::View
