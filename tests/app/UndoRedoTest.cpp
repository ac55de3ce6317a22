// Undo and redo of strokes, fills and erases on the real editor scene.

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "EditorPictures.h"
#include "core/ColorController.h"
#include "core/TextureUtility.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/ui/EventSystem.h"

namespace {

using namespace EditorPictures;

using Engine::Color;

// A point in screen coordinates. It depends on the layout of the main screen, so the test that
// uses it first checks that a UI object is really there.
constexpr glm::vec2 kWidget{56.0f, 520.0f};  // the pencil button
const Color kPaint{0.9f, 0.1f, 0.5f, 1.0f};

// A tile that does not exist or has no renderer counts as hidden, the same as one whose renderer
// is switched off.
bool Shown(EditorFixture& editor, const std::string& part, int i, int j) {
    Main::View::Pixel* tile = editor.Part(part).GetPixel(i, j);
    return tile && tile->myRenderer && tile->myRenderer->enabled();
}

// Checks the sizes of the undo stack (left) and the redo stack (right). The left one also holds
// the state from before the first stroke, so one recorded stroke gives 2 entries, not 1.
void ExpectStacks(EditorFixture& editor, size_t left, size_t right) {
    EXPECT_EQ(editor.undo().leftStack.size(), left);
    EXPECT_EQ(editor.undo().rightStack.size(), right);
}

void BuildWithPaint(EditorFixture& editor) {
    editor.Build();
    editor.parts().color->UpdateCurrentColor(kPaint);
}

}  // namespace

TEST(UndoRedo, AStrokeIsUndoneAndRedone) {
    EditorFixture editor;
    BuildWithPaint(editor);
    ExpectStacks(editor, 0, 0);
    std::vector<Color> baseline = FaceColors(editor, "cape.front");
    editor.Stroke("cape.front", {{0, 0}, {3, 1}});
    std::vector<Color> painted = FaceColors(editor, "cape.front");
    ASSERT_NE(painted, baseline);
    // The first stroke adds two entries, the untouched picture and the painted one. Undo then
    // moves the top entry to the right stack, 2 and 0 becoming 1 and 1, and redo moves it back.
    ExpectStacks(editor, 2, 0);

    editor.Call("MasterCanvas.ClickButtonUndo");
    EXPECT_EQ(FaceColors(editor, "cape.front"), baseline);
    ExpectStacks(editor, 1, 1);

    editor.Call("UndoRedoController.Redo");
    EXPECT_EQ(FaceColors(editor, "cape.front"), painted);
    ExpectStacks(editor, 2, 0);
}

TEST(UndoRedo, AReleaseThatChangedNothingDropsTheRedoOnly) {
    EditorFixture editor;
    BuildWithPaint(editor);
    editor.Stroke("cape.front", {{2, 2}});
    editor.Call("UndoRedoController.Undo");
    ExpectStacks(editor, 1, 1);
    // Painting a tile with the colour it has changes nothing.
    editor.parts().color->UpdateCurrentColor(editor.TileColor("cape.front", 5, 5));
    // The left stack stays at its single baseline entry, but the redo entry is gone, so the undone
    // stroke can't be brought back after this release.
    editor.Stroke("cape.front", {{5, 5}});
    ExpectStacks(editor, 1, 0);
}

TEST(UndoRedo, UndoWithOnlyTheBaselineDoesNothing) {
    EditorFixture editor;
    BuildWithPaint(editor);
    editor.Call("UndoRedoController.Undo");  // nothing recorded yet
    ExpectStacks(editor, 0, 0);
    // A stroke in the tile's own colour is a way to get the baseline alone on the left stack: the
    // press records it and the release finds nothing new to add.
    editor.parts().color->UpdateCurrentColor(editor.TileColor("cape.front", 5, 5));
    editor.Stroke("cape.front", {{5, 5}});
    ExpectStacks(editor, 1, 0);
    std::vector<Color> tiles = FaceColors(editor, "cape.front");
    editor.Call("UndoRedoController.Undo");
    ExpectStacks(editor, 1, 0);
    EXPECT_EQ(FaceColors(editor, "cape.front"), tiles);
}

TEST(UndoRedo, TheDropperRecordsNothing) {
    EditorFixture editor;
    BuildWithPaint(editor);
    editor.Call("MasterCanvas.ClickButtonDropper");
    editor.Stroke("cape.front", {{1, 1}, {4, 4}});
    editor.Stroke("cape.front", {{6, 6}});
    // Not even the baseline is recorded here, unlike a pencil stroke that changes nothing, which
    // leaves 1 entry on the left.
    ExpectStacks(editor, 0, 0);
}

TEST(UndoRedo, UndoOfAnEraseShowsTheOldColours) {
    EditorFixture editor;
    BuildWithPaint(editor);
    const std::pair<int, int> erased[] = {{1, 1}, {2, 1}};
    std::vector<Color> old;
    for (auto [i, j] : erased) {
        ASSERT_TRUE(Shown(editor, "cape.front", i, j));
        // Colours are kept in the order of the erased array, so old[n] belongs to erased[n] in the
        // check after the undo.
        old.push_back(editor.TileColor("cape.front", i, j));
    }
    editor.Call("MasterCanvas.ClickButtonEraser");
    editor.Stroke("cape.front", {{1, 1}, {2, 1}});
    // Proves that the eraser did hide the tile. Otherwise the checks after the undo would also
    // pass if nothing had been erased.
    ASSERT_FALSE(Shown(editor, "cape.front", 1, 1));
    editor.Call("UndoRedoController.Undo");
    for (size_t n = 0; n < std::size(erased); ++n) {
        auto [i, j] = erased[n];
        EXPECT_EQ(editor.TileColor("cape.front", i, j), old[n]);
        EXPECT_TRUE(Shown(editor, "cape.front", i, j));
    }
}

TEST(UndoRedo, UndoOfAStrokeOverErasedTilesHidesThemAgain) {
    EditorFixture editor;
    BuildWithPaint(editor);
    editor.Call("MasterCanvas.ClickButtonEraser");
    editor.Stroke("cape.front", {{1, 1}, {2, 1}});
    editor.Call("MasterCanvas.ClickButtonPencil");
    editor.Stroke("cape.front", {{1, 1}, {2, 1}});
    ASSERT_TRUE(Shown(editor, "cape.front", 1, 1));
    // The three entries are the baseline, the erased state and the repainted state. Undo goes back
    // one step to the erased state, so the tiles must be clear and hidden, not in their first
    // colours.
    ExpectStacks(editor, 3, 0);
    editor.Call("UndoRedoController.Undo");
    for (int i : {1, 2}) {
        EXPECT_EQ(editor.TileColor("cape.front", i, 1), Color::Clear());
        EXPECT_FALSE(Shown(editor, "cape.front", i, 1));
    }
}

TEST(UndoRedo, ElytraChangesOutsideTheCapeRectangleAreRecorded) {
    // elytra.back starts at column 14: tiles 8 and 9 are columns 22 and 23; rows 17 to 19 are its top.
    const std::pair<int, int> tiles[] = {{8, 5}, {9, 0}, {3, 18}, {0, 17}};
    EditorFixture editor;
    BuildWithPaint(editor);
    for (auto [i, j] : tiles) {
        SCOPED_TRACE("elytra.back [" + std::to_string(i) + ", " + std::to_string(j) + "]");
        // Setting up the layout anew empties the stacks, so each tile starts from 0 and 0 and the
        // count of 2 below comes from its stroke alone.
        editor.Call("Cape.NewSetup", 3);
        editor.Step();
        ExpectStacks(editor, 0, 0);
        Color old = editor.TileColor("elytra.back", i, j);
        // If the tile already had the paint colour, the stroke would change nothing and no second
        // entry would be recorded.
        ASSERT_NE(old, kPaint);
        editor.Stroke("elytra.back", {{i, j}});
        ASSERT_EQ(editor.TileColor("elytra.back", i, j), kPaint);
        ExpectStacks(editor, 2, 0);
        editor.Call("UndoRedoController.Undo");
        EXPECT_EQ(editor.TileColor("elytra.back", i, j), old);
    }
}

TEST(UndoRedo, NewSetupEmptiesBothStacks) {
    for (int layout : {0, 1, 2, 3}) {
        SCOPED_TRACE(layout);
        EditorFixture editor;
        BuildWithPaint(editor);
        editor.Stroke("cape.front", {{1, 1}});
        editor.Stroke("cape.front", {{4, 4}});
        editor.Call("UndoRedoController.Undo");
        // Two strokes make 3 entries with the baseline, and the undo moves one across. Both stacks
        // then hold something, so the check after NewSetup shows that each of them is emptied.
        ExpectStacks(editor, 2, 1);
        editor.Call("Cape.NewSetup", layout);
        ExpectStacks(editor, 0, 0);
    }
}

TEST(UndoRedo, AReleaseOverAWidgetIsNotRecorded) {
    EditorFixture editor;
    BuildWithPaint(editor);
    ASSERT_TRUE(editor.runtime.GetService<Engine::EventSystem>().IsPointerOverUIObject(kWidget));
    editor.Press(editor.ScreenPoint("cape.front", 2, 2));
    editor.MoveTo(editor.ScreenPoint("cape.front", 4, 2));
    // Tile 3 lies between the press at 2 and the move to 4, so its colour shows that the drag did
    // paint before the pointer left for the widget.
    ASSERT_EQ(editor.TileColor("cape.front", 3, 2), kPaint);
    editor.MoveTo(kWidget);
    editor.Release();
    // The single entry is the baseline taken at the press. The release over the widget adds no
    // state for the tiles painted before it.
    ExpectStacks(editor, 1, 0);
}

TEST(UndoRedo, AfterAnImportShowsTheOtherModelUndoLeavesIt) {
    auto picture = std::make_shared<Engine::Texture>(64, 32);
    for (int x = 0; x < 64; ++x) {
        // The largest values are 63 * 4 = 252 and 31 * 8 = 248, so both fit a byte, and no two
        // pixels have the same colour. A shifted or partly restored picture would therefore show
        // up in the comparison.
        for (int y = 0; y < 32; ++y) picture->SetPixel32(x, y, {uint8_t(x * 4), uint8_t(y * 8), 90, 255});
    }
    // Each case paints a face of the model the editor starts with, then imports a picture for the
    // other model and watches a face of that one. The cape import takes a 22 by 17 cut of the same
    // picture.
    const struct {
        const char* name;
        int lastMode;
        const char* painted;
        const char* shownAfter;
        std::shared_ptr<Engine::Texture> imported;
        bool elytra;
    } cases[] = {
        {"cape to elytra", 0, "cape.front", "elytra.back", picture, true},
        {"elytra to cape", 3, "elytra.back", "cape.front",
         TextureUtility::GetSubTexture(picture.get(), {0, 0}, {22, 17}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditorFixture editor;
        // The mode has to be in the store before the editor is built, so that the case starts with
        // the model whose face it paints.
        ASSERT_TRUE(editor.store.SetInt("LastMode", c.lastMode).ok());
        BuildWithPaint(editor);
        editor.Stroke(c.painted, {{1, 1}});
        // Two strokes leave states of the old model on the undo stack, so the later undo would
        // have something to bring back if the import did not prevent it.
        editor.Stroke(c.painted, {{4, 4}});
        CapeController& capes = *editor.parts().capeController;
        if (c.elytra) {
            capes.ChangePickElytraTexture(c.imported);
        } else {
            capes.ChangePickCapeTexture(c.imported);
        }
        editor.Step();
        // Taken after the import and one frame, this is the picture that the undo must leave as it
        // is.
        std::vector<Color> shown = FaceColors(editor, c.shownAfter);
        editor.Call("UndoRedoController.Undo");
        EXPECT_EQ(FaceColors(editor, c.shownAfter), shown);
    }
}
