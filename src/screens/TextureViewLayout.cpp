#include "screens/TextureViewLayout.h"

#include <algorithm>

namespace Main::View {

namespace {
// The main screen's rows and columns, in canvas units from its edges: the round buttons are 60
// across, their centres 56 in from the sides, 44 down from the top and 104 up from the bottom.
constexpr float kRightColumn = 100.0f;  // room for the right action column
constexpr float kLeftColumn = 96.0f;    // room for the tool column
constexpr float kTopRow = 92.0f;        // below the top row of buttons
constexpr float kBottomRow = 142.0f;    // above the bottom row and the banner
}  // namespace

TextureViewPlacement PlaceTextureView(glm::vec2 canvas, float screenWidth) {
    TextureViewPlacement place;
    place.narrow = screenWidth < kNarrowWindow;
    if (!place.narrow) {
        float width = std::clamp(canvas.x * 0.31f, 260.0f, 520.0f);
        float right = canvas.x - kRightColumn;
        float top = canvas.y - kTopRow;
        float bottom = kBottomRow;
        place.panel = {right - width, bottom, width, std::max(120.0f, top - bottom)};
        // The model centres in what is left between the tool column and the panel.
        float centre = (kLeftColumn + place.panel.x) * 0.5f;
        place.lensShift = {(centre - canvas.x * 0.5f) / canvas.x, 0.0f};
    } else {
        float left = kLeftColumn;
        float right = canvas.x - kRightColumn;
        float bottom = kBottomRow;
        // Nets are about as high as wide: a panel much wider than high would only shrink them.
        float height = std::clamp((canvas.y - kTopRow - kBottomRow) * 0.42f, 140.0f, 420.0f);
        float width = std::clamp(height * 1.35f, 240.0f, std::max(240.0f, right - left));
        place.panel = {(left + right - width) * 0.5f, bottom, width, height};
        float centre = (place.panel.y + place.panel.height + canvas.y - kTopRow) * 0.5f;
        place.lensShift = {0.0f, (centre - canvas.y * 0.5f) / canvas.y};
    }
    return place;
}

}  // namespace Main::View
