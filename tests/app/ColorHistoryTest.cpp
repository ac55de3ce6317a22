// The recent colours: what enters them, their order, a pick, and their life in the key-value
// store across a restart of the editor.

#include <cstdio>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "core/ColorController.h"
#include "core/ColorHistory.h"
#include "engine/ui/Image.h"
#include "engine/ui/Tooltip.h"
#include "screens/ColorHistoryRow.h"
#include "screens/ColorPickerNewCanvas.h"

namespace {

using Engine::Color;
using Main::Controller::ColorHistory;

// Dereferences the lookup result unchecked, so call it only after Build() has made the scene.
ColorHistory& History(EditorFixture& editor) { return *editor.runtime.FindObjectOfType<ColorHistory>(true); }

// Gives the list as text, most recent first. Opaque colours come out with six digits and others
// with eight, so a comparison of these strings also covers alpha.
std::vector<std::string> Hexes(EditorFixture& editor) {
    std::vector<std::string> hexes;
    for (const Color& c : History(editor).colors()) hexes.push_back(ColorHistory::Hex(c));
    return hexes;
}

// Parts must lie in 0 to 255, since the cast to uint8_t wraps anything larger. Alpha is fixed at
// 255.
Color Byte(int r, int g, int b) { return Color::FromColor32({uint8_t(r), uint8_t(g), uint8_t(b), 255}); }

// Needs the pencil chosen beforehand. The hex goes in without '#', and the row matters: a stroke
// over tiles that already have this colour changes nothing and so records nothing.
void PaintStroke(EditorFixture& editor, const std::string& hex, int row) {
    editor.Call("ColorController.SetColor", hex);
    editor.Stroke("cape.front", {{1, row}, {3, row}});
}

TEST(ColorHistory, KeepsSixteenColoursMostRecentFirstEachOnce) {
    EditorFixture editor;
    editor.Build();
    ColorHistory& history = History(editor);
    // Twenty distinct reds go in and the oldest four drop out, leaving 19 down to 4: the front is
    // 19 = 0x13 and the back is 4 = 0x04.
    for (int n = 0; n < 20; ++n) history.Add(Byte(n, 0, 0));
    ASSERT_EQ(history.colors().size(), ColorHistory::kSize);
    EXPECT_EQ(ColorHistory::Hex(history.colors().front()), "#130000");
    EXPECT_EQ(ColorHistory::Hex(history.colors().back()), "#040000");
    history.Add(Byte(10, 0, 0));  // used again: to the front, not twice
    // 10 = 0x0A was still among the kept 4 to 19, so it moves rather than enters: 19 slides to
    // second place and the size stays at sixteen.
    EXPECT_EQ(Hexes(editor)[0], "#0A0000");
    EXPECT_EQ(Hexes(editor)[1], "#130000");
    EXPECT_EQ(history.colors().size(), ColorHistory::kSize);
    editor.Call("ColorHistory.Clear");
    EXPECT_TRUE(history.colors().empty());
}

TEST(ColorHistory, AStrokeThatPaintedEntersItAnEraseOrARepeatDoesNot) {
    EditorFixture editor;
    editor.Build();
    editor.Call("MasterCanvas.ClickButtonPencil");
    PaintStroke(editor, "FF0000", 2);
    PaintStroke(editor, "00FF00", 4);
    EXPECT_EQ(Hexes(editor), (std::vector<std::string>{"#00FF00", "#FF0000"}));
    PaintStroke(editor, "FF0000", 2);  // the same tiles, already red: nothing changed
    EXPECT_EQ(Hexes(editor), (std::vector<std::string>{"#00FF00", "#FF0000"}));
    // Row 6 holds no red yet, so tiles change and red moves ahead of green.
    PaintStroke(editor, "FF0000", 6);
    EXPECT_EQ(Hexes(editor), (std::vector<std::string>{"#FF0000", "#00FF00"}));
    // Blue is the paint colour while the eraser runs, so a wrongly recorded erase would put
    // #0000FF at the front.
    editor.Call("ColorController.SetColor", std::string("0000FF"));
    editor.Call("MasterCanvas.ClickButtonEraser");
    editor.Stroke("cape.front", {{1, 8}, {3, 8}});
    EXPECT_EQ(Hexes(editor), (std::vector<std::string>{"#FF0000", "#00FF00"})) << "choosing alone adds nothing";
}

TEST(ColorHistory, APickMakesTheColourThePaintColourAndShowsItInThePicker) {
    EditorFixture editor;
    editor.Build();
    History(editor).Add(Byte(0x12, 0x34, 0x56));
    History(editor).Add(Byte(0xAB, 0xCD, 0xEF));
    // The newest entry has index 0, so index 1 is the colour added first, 123456.
    editor.Call("ColorHistory.Pick", 1);
    EXPECT_EQ(editor.parts().color->currentColor, Byte(0x12, 0x34, 0x56));
    EXPECT_EQ(editor.parts().colorPicker->currentColor, Byte(0x12, 0x34, 0x56));
    editor.Call("ColorHistory.Pick", 9);  // an empty slot changes nothing
    EXPECT_EQ(editor.parts().color->currentColor, Byte(0x12, 0x34, 0x56));
    // The row of slots is read only after a frame has run, which lets it take up the two added
    // colours.
    editor.Step();
    auto* row = editor.runtime.FindObjectOfType<Main::View::ColorHistoryRow>(true);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->slots.size(), ColorHistory::kSize);
    // ABCDEF is still in front: picking the second entry did not reorder the list.
    EXPECT_EQ(row->slots[0].fill->color, Byte(0xAB, 0xCD, 0xEF));
    EXPECT_EQ(row->slots[0].tooltip->text, "#ABCDEF");
    // Two entries fill slots 0 and 1, which makes slot 2 the first empty one.
    EXPECT_EQ(row->slots[2].tooltip->text, Main::View::ColorHistoryRow::kEmptyTip);
}

TEST(ColorHistory, SurvivesARestart) {
    // Declared before both editors, so the folder outlives them and their open stores.
    TempFolder prefs;
    const auto file = prefs.Path() / "prefs.db";
    {
        EditorFixture first;
        // The store has to be in place before Build(), which is when the history is read from it.
        first.store = Engine::SettingsStore::Open(file);
        first.Build();
        first.Call("MasterCanvas.ClickButtonPencil");
        PaintStroke(first, "FF0000", 2);
        PaintStroke(first, "00FF0080", 4);
        // The stored form is the hex texts joined by commas, newest first, with alpha digits only
        // where the colour is not opaque.
        EXPECT_EQ(first.store.GetString("colorHistory"), "#00FF0080,#FF0000");
    }
    // The block above has destroyed the first editor, so what this one knows can come only from
    // the file.
    EditorFixture second;
    second.store = Engine::SettingsStore::Open(file);
    second.Build();
    EXPECT_EQ(Hexes(second), (std::vector<std::string>{"#00FF0080", "#FF0000"}));
}

TEST(ColorHistory, ADamagedStoredValueGivesAnEmptyHistory) {
    std::string sixteen, seventeen;
    for (int n = 0; n < 17; ++n) {
        // Exactly enough room for '#', six digits and the terminating zero.
        char hex[8];
        std::snprintf(hex, sizeof hex, "#0000%02X", n);
        if (n > 0) seventeen += ',';
        seventeen += hex;
        // Copied up to n = 15, so it stops at sixteen entries while the other string gets one
        // more, #000010.
        if (n < 16) sixteen = seventeen;
    }
    // One bad entry, a trailing comma, a repeat or one colour too many rejects the whole value.
    // Seventeen entries therefore give 0, not the first sixteen.
    const struct {
        std::string stored;
        size_t entries;
    } cases[] = {
        {"#FF0000,#00FF0080", 2}, {sixteen, 16},   {"#GG0000", 0}, {"red", 0},
        {"#FF0000,", 0},          {"#FF0000,#FF0000", 0}, {"#FF00", 0},   {seventeen, 0},
        {"#FF 000", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // A new editor for each case, because the stored value is taken in during Build().
        EditorFixture editor;
        ASSERT_TRUE(editor.store.SetString("colorHistory", c.stored).ok());
        editor.Build();
        EXPECT_EQ(History(editor).colors().size(), c.entries);
    }
    // The key exists here but holds an integer, which must count as no history rather than stop
    // the build.
    EditorFixture wrongKind;
    ASSERT_TRUE(wrongKind.store.SetInt("colorHistory", 7).ok());
    wrongKind.Build();
    EXPECT_TRUE(History(wrongKind).colors().empty());
}

}  // namespace
