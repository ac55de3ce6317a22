// What the main screen shows is true: the header names the layout after every import, and the
// outer-layer, undo and redo buttons and the palette show the model's state.

#include <map>
#include <string>

#include "EditorFixture.h"
#include "EditorPictures.h"
#include "core/ClothingController.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/CircleButton.h"
#include "screens/ColorCell.h"
#include "screens/ColorGrid.h"
#include "screens/ColorGridCanvas.h"
#include "screens/MasterCanvas.h"

namespace {

using namespace EditorPictures;

// Like the other checks here, this reads the live widget at each call, so a test has to let the
// editor step after a change before it compares.
std::string Header(EditorFixture& editor) { return editor.parts().masterCanvas->HeaderText->text; }

// Returns whether the button can be pressed and also checks that its glyph agrees: fully opaque
// when enabled, any lower alpha when not. EXPECT does not stop the test, so the pointers are
// guarded again before use.
bool LooksEnabled(Main::View::CircleButton* button) {
    auto* clickable = button->gameObject().GetComponent<Engine::Button>();
    auto* icon = button->gameObject().GetComponentInChildren<Engine::Text>();
    EXPECT_TRUE(clickable && icon);
    bool interactable = clickable && clickable->interactable();
    EXPECT_EQ(interactable, icon && icon->color.a == 1.0f) << "the glyph fades with the button";
    return interactable;
}

}  // namespace

TEST(ShownStates, TheHeaderNamesTheLayoutAfterEveryImport) {
    struct Case {
        int startMode;
        int width, height;
        bool elytra;
        const char* header;
    };
    // The same picture gives the same header from different start modes, as 64x32 does from 0 and
    // 3. Cape or elytra is decided by the import method called, since 64x32 appears with both.
    const Case cases[] = {
        {0, 64, 32, false, "cape 64x32"},
        {3, 64, 32, false, "cape 64x32"},
        {1, 22, 17, false, "cape 22x17"},
        {3, 22, 17, false, "cape 22x17"},
        {0, 64, 32, true, "Elyta 64x32"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.startMode) + " " + std::to_string(c.width) + "x" + std::to_string(c.height));
        // A fresh editor for each case, so no layout or header carries over from the one before.
        EditorFixture editor;
        BuildInMode(editor, c.startMode);
        // Without this marker, a header that already happened to be right would pass even if the
        // import never wrote it.
        editor.parts().masterCanvas->HeaderText->text = "(stale)";
        auto picture = UniquePicture(c.width, c.height);
        if (c.elytra) {
            editor.parts().capeController->ChangePickElytraTexture(picture);
        } else {
            editor.parts().capeController->ChangePickCapeTexture(picture);
        }
        editor.Step();
        EXPECT_EQ(Header(editor), c.header);
    }
}

TEST(ShownStates, TheButtonsShowTheOuterLayerAndWhetherUndoAndRedoCanAct) {
    EditorFixture editor;
    editor.Build(2);
    Main::View::MasterCanvas& screen = *editor.parts().masterCanvas;
    Main::Controller::ClothingController& clothing = *editor.parts().clothing;
    EXPECT_EQ(screen.buttonClothing->isMarked, clothing.clothingOn);
    // Two toggles cover both directions and bring the layer back to where it started, whichever
    // state that was.
    for (int n = 0; n < 2; ++n) {
        editor.Call("MasterCanvas.ClickButtonClothing");
        editor.Step();
        EXPECT_EQ(screen.buttonClothing->isMarked, clothing.clothingOn) << "after toggle " << n + 1;
    }

    // The toggles above leave nothing to undo either.
    EXPECT_FALSE(LooksEnabled(screen.buttonUndo)) << "nothing to undo at the start";
    EXPECT_FALSE(LooksEnabled(screen.buttonRedo));
    editor.Call("ColorController.SetColor", std::string("123456"));
    editor.Call("MasterCanvas.ClickButtonPencil");
    // Both cells belong to one stroke and so to one record: a single undo below leads back to the
    // first record.
    editor.Stroke("cape.front", {{1, 1}, {2, 1}});
    EXPECT_TRUE(LooksEnabled(screen.buttonUndo));
    EXPECT_FALSE(LooksEnabled(screen.buttonRedo));
    editor.Call("MasterCanvas.ClickButtonUndo");
    editor.Step();
    EXPECT_FALSE(LooksEnabled(screen.buttonUndo)) << "back at the first record";
    EXPECT_TRUE(LooksEnabled(screen.buttonRedo));
    editor.Call("MasterCanvas.ClickButtonRedo");
    editor.Step();
    EXPECT_TRUE(LooksEnabled(screen.buttonUndo));
    EXPECT_FALSE(LooksEnabled(screen.buttonRedo));
}

TEST(ShownStates, ThePaletteRingsThePaintColour) {
    EditorFixture editor;
    editor.Build();
    editor.Call("MasterCanvas.ClickButtonColor");
    editor.Call("ColorOptionCanvas.ClickButtonGrid");
    editor.Step(2);
    auto* grid = editor.parts().colorGridCanvas->gameObject().GetComponentInChildren<Main::View::Palette::ColorGrid>(true);
    // Cells 3 and 10 are indexed below, so at least 11 are needed.
    ASSERT_TRUE(grid && grid->cells().size() > 10);
    Engine::SceneObject* mark = nullptr;
    // The mark is looked up by name, and passing true lets the search find it while it is still
    // hidden.
    for (auto* t : editor.runtime.FindObjectsOfType<Engine::RectTransform>(true)) {
        if (t->gameObject().name == "PaintColourMark") mark = &t->gameObject();
    }
    ASSERT_NE(mark, nullptr);
    // Cells and default colours share their order, so index 3 in one is index 3 in the other. Two
    // rounds show the mark moving on from the first cell.
    for (int index : {3, 10}) {
        Main::View::ColorCell* cell = grid->cells()[size_t(index)];
        editor.Call("ColorController.SetColor", Main::View::Palette::ColorGrid::DefaultColors()[size_t(index)]);
        editor.Step();
        EXPECT_TRUE(mark->activeSelf()) << index;
        // The ring is one object that is re-parented to the chosen cell, so its parent tells which
        // colour is marked.
        EXPECT_EQ(mark->transform().parent(), &cell->transform()) << index;
    }
    editor.Call("ColorController.SetColor", std::string("123457"));
    editor.Step();
    EXPECT_FALSE(mark->activeSelf()) << "a colour off the palette rings no cell";
}

// The elytra's second wing is a mirrored copy; its grid lines come and go with the first wing's.
TEST(ShownStates, GridLinesShowOnBothElytraWings) {
    EditorFixture editor;
    editor.Build();
    editor.Call("Cape.NewSetup", 3);
    editor.Step(2);
    std::map<std::string, int> perFace;
    // Counts the elytra grids now visible and refills perFace from scratch, so a face hidden since
    // the last call leaves no old entry.
    auto shownGrids = [&] {
        int count = 0;
        perFace.clear();
        for (auto* renderer : editor.runtime.FindObjectsOfType<Engine::MeshRenderer>(true)) {
            const std::string& name = renderer->gameObject().name;
            // rfind with position 0 tests for the prefix only. ActiveInHierarchy also leaves out
            // grids hidden through a parent, which the search itself returns.
            if (name.rfind("elytra.", 0) == 0 && name.ends_with(".grid") && renderer->gameObject().ActiveInHierarchy()) {
                ++count;
                ++perFace[name];
            }
        }
        return count;
    };
    const int both = shownGrids();
    // Needed because the loop below would pass without checking anything if the map were empty.
    EXPECT_GT(both, 0);
    // A face and its mirrored copy carry the same name, so a count of 1 would mean that one wing
    // lacks its grid.
    for (const auto& [face, count] : perFace) EXPECT_EQ(count, 2) << face << " shows on both wings";
    editor.Call("Cape.OnClickGridOnOff", 0);
    editor.Step();
    EXPECT_EQ(shownGrids(), 0);
    editor.Call("Cape.OnClickGridOnOff", 1);
    editor.Step();
    // Switching back on must restore the full count, so neither wing may stay hidden.
    EXPECT_EQ(shownGrids(), both);
}
