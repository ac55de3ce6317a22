// What a person sees of the colour screens in a real window (drawn offscreen): the palette's cells
// in their colours, and the free picker's swatch and saturation/value area.

#include <cstdlib>
#include <memory>
#include <string>

#include "EditorWindow.h"
#include "engine/backend/GuiBackend.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "screens/ColorCell.h"
#include "screens/ColorGrid.h"
#include "screens/ColorGridCanvas.h"
#include "screens/ColorPickerNewCanvas.h"

namespace {

// Fixture for pixel checks against a running editor. The window side, with Frame to draw and At to
// read a pixel, comes from the protected EditorWindow base, so a test can use it directly.
class ColorScreenshot : public ::testing::Test, protected EditorWindow {
protected:
    // GTEST_SKIP leaves SetUp at once and GoogleTest then does not run the test body, so a machine
    // where no window can be opened reports a skip, not a failure.
    void SetUp() override {
        if (auto opened = Open(1280, 720, 2); !opened) GTEST_SKIP() << opened.error().message;
    }

    // Compares channel by channel on the Color32 scale, so a tolerance of 3 allows red, green and
    // blue to be off by 3 each at the same time.
    static bool Near(Rgb seen, Engine::Color want, int tolerance) {
        Engine::Color32 w = want.ToColor32();
        return std::abs(seen.r - w.r) <= tolerance && std::abs(seen.g - w.g) <= tolerance &&
               std::abs(seen.b - w.b) <= tolerance;
    }

    // The component's own object must carry a RectTransform, because the result of GetComponent is
    // used without a check.
    static Engine::Rect ScreenRect(const Engine::Component& component) {
        return component.gameObject().GetComponent<Engine::RectTransform>()->GetScreenRect();
    }
};

TEST_F(ColorScreenshot, PaletteShowsEveryCellInItsColour) {
    editor.parts().colorGridCanvas->gameObject().SetActive(true);
    Frame();
    Frame();
    auto* grid = editor.parts().colorGridCanvas->gameObject().GetComponentInChildren<Main::View::Palette::ColorGrid>();
    ASSERT_NE(grid, nullptr);
    // Fatal, because the gap check at the end indexes cells 0 and 1.
    ASSERT_EQ(grid->cells().size(), 56u);
    int wrong = 0;
    for (size_t n = 0; n < grid->cells().size(); ++n) {
        const Main::View::ColorCell& cell = *grid->cells()[n];
        Engine::Rect rect = ScreenRect(cell);
        EXPECT_GT(rect.width, 20.0f);
        Rgb seen = At(rect.center());
        // A wrong cell is reported and counted but does not end the loop, so one run lists them
        // all.
        if (!Near(seen, cell.color, 3)) {
            ++wrong;
            ADD_FAILURE() << "cell " << n << " shows " << seen.r << "," << seen.g << "," << seen.b;
        }
    }
    EXPECT_EQ(wrong, 0);
    // Between two cells the card shows through.
    Engine::Rect first = ScreenRect(*grid->cells()[0]), second = ScreenRect(*grid->cells()[1]);
    // The midpoint of the gap, at the height of the first cell's centre: if one cell ends at x =
    // 100 and the next starts at 110, the pixel at 105 is read. This needs cells 0 and 1 to be
    // side by side in one row.
    glm::vec2 between{(first.xMax() + second.xMin()) * 0.5f, first.center().y};
    // A larger tolerance makes a negative check stricter: the gap must differ from the cell by
    // more than 20 in at least one channel.
    EXPECT_FALSE(Near(At(between), grid->cells()[0]->color, 20));
    EXPECT_FALSE(Near(At(between), grid->cells()[1]->color, 20));
}

TEST_F(ColorScreenshot, PickerShowsItsColourAndTheHueItIsOn) {
    Main::View::ColorPickerNewCanvas& picker = *editor.parts().colorPicker;
    const Engine::Color colour = Engine::HsvToRgb({0.6f, 0.8f, 0.7f});
    // The colour is handed over before the picker opens, so the checks below also show that
    // opening keeps it.
    picker.SyncOutsideColor(colour);
    editor.Call("ColorController.OpenColorPicker");
    Frame();
    Frame();
    EXPECT_TRUE(Near(At(ScreenRect(*picker.colorImage).center()), colour, 3));
    // The area: white at the top-left, black along the bottom, the full hue at the top-right.
    Engine::Rect area = picker.colorPicker->saturationValueArea->GetScreenRect();
    // Samples are taken slightly inside the edges, where the gradient has already moved a little
    // from the pure corner colour; hence the tolerance of 12.
    const float in = 3.0f;
    EXPECT_TRUE(Near(At({area.xMin() + in, area.yMax() - in}), Engine::Color::White(), 12));
    // With value 0 a colour is black at any saturation, so the middle of the bottom edge serves as
    // well as a corner.
    EXPECT_TRUE(Near(At({area.center().x, area.yMin() + in}), Engine::Color::Black(), 12));
    EXPECT_TRUE(Near(At({area.xMax() - in, area.yMax() - in}), Engine::HsvToRgb({0.6f, 1.0f, 1.0f}), 12));
    // Halfway along both, away from the marker.
    EXPECT_TRUE(
        Near(At({area.x + 0.5f * area.width, area.y + 0.5f * area.height}), Engine::HsvToRgb({0.6f, 0.5f, 0.5f}), 8));
}

}  // namespace
