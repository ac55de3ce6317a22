/*
 * Redraws the swatches late in each frame from the colour history and the paint colour. Fills and
 * tooltips are rewritten only when the history's version differs from the one last shown, but the
 * frames are compared every time, because the paint colour can change while the history stays the
 * same.
 */
#include "screens/ColorHistoryRow.h"

#include "core/ColorController.h"
#include "core/ColorHistory.h"
#include "engine/ui/Image.h"
#include "engine/ui/Tooltip.h"

namespace Main::View {

namespace {
const Engine::Color kEmpty{1.0f, 1.0f, 1.0f, 0.10f};
const Engine::Color kFrame{0.10f, 0.11f, 0.14f, 0.85f};
const Engine::Color kFrameMarked{1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace

void ColorHistoryRow::LateUpdate() {
    if (!history) return;
    const auto& colors = history->colors();
    if (shownVersion != history->version()) {
        shownVersion = history->version();
        for (size_t n = 0; n < slots.size(); ++n) {
            // With 3 colours and 8 slots, slots 0 to 2 are filled and 3 to 7 turn faint.
            const bool filled = n < colors.size();
            if (slots[n].fill) slots[n].fill->color = filled ? colors[n] : kEmpty;
            if (slots[n].tooltip) {
                slots[n].tooltip->text = filled ? Controller::ColorHistory::Hex(colors[n]) : kEmptyTip;
            }
        }
    }
    // The frame of the swatch holding the paint colour stands out.
    for (size_t n = 0; n < slots.size(); ++n) {
        // Compared as 32-bit colours, so float differences lost in that conversion do not unmark a
        // swatch.
        const bool marked = color && n < colors.size() &&
                            colors[n].ToColor32() == color->currentColor.ToColor32();
        if (slots[n].frame) slots[n].frame->color = marked ? kFrameMarked : kFrame;
    }
}

}  // namespace Main::View
