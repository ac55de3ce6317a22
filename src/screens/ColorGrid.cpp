/*
 * Turns a list of hex strings into palette cells, one per entry, made from the template and
 * parented to the grid.
 */
#include "screens/ColorGrid.h"

#include "engine/core/Runtime.h"
#include "engine/ui/ColorPicker.h"
#include "screens/ColorCell.h"

namespace Main::View::Palette {

const std::vector<std::string>& ColorGrid::DefaultColors() {
    // Built once and shared; each grid starts with its own copy in colorHex, so changing that
    // leaves the defaults alone.
    static const std::vector<std::string> colors = {
        "651819", "9d2529", "cd3134", "000000", "3e2310", "3c1f10", "371c12",  //
        "7c5011", "ba7f1b", "ed5823", "3b3b3b", "795936", "785034", "734534",  //
        "a5a620", "fff938", "fdf95f", "57565e", "986d44", "996150", "905849",  //
        "2d7b2d", "43bc47", "77d77a", "737371", "c08d5f", "be7b59", "976051",  //
        "297f58", "46bc99", "79d5b2", "8e8f91", "dca96e", "de9774", "d48972",  //
        "2c627c", "4496ba", "79b7d7", "aaaaaa", "edbe8b", "f0ad83", "eaa285",  //
        "2a4877", "406fbb", "7799d3", "c7c7c7", "fed1a0", "fec0a2", "fab69a",  //
        "7a2f7d", "bc46bc", "d478d5", "fffeff", "fee7ca", "fedfc8", "fed6c7",
    };
    return colors;
}

void ColorGrid::BuildCells() {
    if (built) return;
    // The template and colours must be set before the first call: the flag is raised even without
    // a template, and later changes reach no cell.
    built = true;
    if (!colorCellTemplate) return;
    Engine::Runtime& rt = runtime();
    for (const std::string& hex : colorHex) {
        Engine::Color color = Engine::Color::Clear();
        std::string html;
        html.reserve(hex.size() + 1);
        html.push_back('#');  // by hand: GCC 12 warns falsely on "#" + std::string
        html.append(hex);
        if (auto parsed = Engine::ParseHtmlColor(html)) color = *parsed;
        ColorCell& cell = rt.Instantiate(colorCellTemplate, rt);
        cell.SetColor(color);
        cell.transform().SetParent(&transform(), false);
        // Kept in list order, so cells()[7] shows colorHex[7], by default "7c5011", the first of
        // the second row.
        made.push_back(&cell);
    }
}

}  // namespace Main::View::Palette
