// The 2D texture view beside the model: the tools paint in it through the same tiles, it shows
// strokes made on the model in the same frame, one undo reverts a stroke in both, hovering shows
// the pixel in both views, it follows the layout, texels without a tile take nothing, and its
// drags never turn the model.

#include <map>
#include <string>

#include "EditorFixture.h"
#include "core/CameraController.h"
#include "core/ColorController.h"
#include "core/RootController.h"
#include "core/TileAlias.h"
#include "engine/core/Transform.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Texture.h"
#include "engine/physics/Physics.h"
#include "engine/ui/EventSystem.h"
#include "screens/TextureView.h"

namespace {

using Main::View::TextureView;
// Strokes are recognised by this colour, so a tile that is already pure red could not show that it
// was painted.
const Engine::Color kPaint{1.0f, 0.0f, 0.0f, 1.0f};

using TileColors = std::map<std::string, Engine::Color32>;

// A snapshot of the tiles by name, such as "cape.front[2,3]", for comparing the whole model before
// and after an action. Parts without pixel data are left out, and two parts of the same name would
// overwrite each other's entries. Colours are kept as Color32, so two snapshots compare whole
// channel values and not floats.
TileColors AllTiles(EditorFixture& editor) {
    TileColors tiles;
    for (auto* part : editor.runtime.FindObjectsOfType<Main::View::BodyPart>(true)) {
        if (!part->HasPixelsData()) continue;
        for (int i = 0; i < part->width; ++i) {
            for (int j = 0; j < part->height; ++j) {
                tiles[part->name + "[" + std::to_string(i) + "," + std::to_string(j) + "]"] =
                    part->GetPixelColor(i, j).ToColor32();
            }
        }
    }
    return tiles;
}

// Alpha counts too: a transparent tile differs from an opaque one of the same red, green and blue.
bool Same(Engine::Color32 a, Engine::Color32 b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Each test gets its own editor with the view open and red chosen. The view belongs to the
// editor's runtime; the fixture only points to it.
struct TextureViewTest : ::testing::Test {
    EditorFixture editor;
    TextureView* view = nullptr;

    void SetUp() override {
        editor.Build(2);
        editor.Call("TextureView.Show", 1);
        // The view is looked up after these frames, once the call to show it has had time to take
        // effect.
        editor.Step(2);
        view = editor.runtime.FindObjectOfType<TextureView>();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->shown());
        editor.parts().color->SetColor(kPaint);
    }

    // Where a texel is on the screen at this moment. A pan, zoom or resize makes an earlier answer
    // stale. A texel out of view is reported without stopping the test, since a fatal assertion
    // cannot be used in a function that returns a value; the caller then goes on with (0, 0).
    glm::vec2 Texel(int x, int y) {
        auto at = view->TexelOnScreen(x, y);
        EXPECT_TRUE(at.has_value()) << "texel " << x << "," << y << " not in view";
        return at.value_or(glm::vec2(0.0f));
    }
    // Reads the view's own texture, not the tile, so a test can tell when the two disagree.
    Engine::Color32 Shown(int x, int y) { return view->colors()->GetPixel32(x, y); }
    Main::Controller::CameraController& orbit() { return *editor.parts().camera; }
};

TEST_F(TextureViewTest, AStrokeInTheViewPaintsTheTilesAStrokeOnTheModelPaintsInTheSameFrame) {
    // Cape texel (x, y) is tile [x - 1, y] of the front face.
    editor.Press(Texel(3, 3));
    EXPECT_TRUE(Same(editor.TileColor("cape.front", 2, 3).ToColor32(), kPaint.ToColor32()));
    EXPECT_TRUE(Same(Shown(3, 3), kPaint.ToColor32()));
    // Texel (6, 5) is tile [5, 5], the end of the stroke repeated on the model below.
    editor.MoveTo(Texel(6, 5));
    editor.Release();
    TileColors inView = AllTiles(editor);
    // Press and drag must form one stroke. Were they two steps, the single Undo below would take
    // back only the drag and leave tile [2, 3] red.
    EXPECT_EQ(editor.undo().leftStack.size(), 2u);

    // The second editor gets the same setup and colour but never opens the view, so a difference
    // in the tiles can come only from where the stroke was made.
    EditorFixture other;
    other.Build(2);
    other.parts().color->SetColor(kPaint);
    other.Stroke("cape.front", {{2, 3}, {5, 5}});
    TileColors onModel = AllTiles(other);
    // Compared first because inView[tile] below adds an entry for a name it lacks instead of
    // failing.
    ASSERT_EQ(inView.size(), onModel.size());
    for (const auto& [tile, color] : onModel) EXPECT_TRUE(Same(inView[tile], color)) << tile;

    // One undo puts back both views.
    editor.Call("UndoRedoController.Undo");
    editor.Step();
    EXPECT_FALSE(Same(editor.TileColor("cape.front", 2, 3).ToColor32(), kPaint.ToColor32()));
    // The view is compared with the tile, not with a saved colour: after the undo both must tell
    // the same story.
    EXPECT_TRUE(Same(Shown(3, 3), editor.TileColor("cape.front", 2, 3).ToColor32()));
    EXPECT_TRUE(Same(Shown(6, 5), editor.TileColor("cape.front", 5, 5).ToColor32()));
}

TEST_F(TextureViewTest, AStrokeOnTheModelShowsInTheViewInTheSameFrameAndMarksOnlyItsTexel) {
    // Forgets what was marked before the stroke, so the region read below holds this press alone.
    view->colors()->ClearDirty();
    editor.Press(editor.ScreenPoint("cape.front", 4, 8));
    EXPECT_TRUE(Same(Shown(5, 8), kPaint.ToColor32()));
    EXPECT_EQ(view->changedTexels(), 1);
    // Tile [4, 8] of the front face is texel (5, 8), and the region is one texel wide and one
    // high.
    EXPECT_EQ(view->colors()->dirtyRegion(), (Engine::Texture::Region{5, 8, 1, 1}));
    editor.Release();
    // The count does not add up over the stroke: with nothing painted at the release it is back to
    // 0.
    EXPECT_EQ(view->changedTexels(), 0);
}

TEST_F(TextureViewTest, HoveringAPixelHighlightsItInTheOtherView) {
    editor.MoveTo(editor.ScreenPoint("cape.front", 4, 8));
    ASSERT_TRUE(view->hoveredTexel().has_value());
    EXPECT_EQ(*view->hoveredTexel(), glm::ivec2(5, 8));
    EXPECT_FALSE(view->hoverInView());
    // The pointer is already on the model's tile, so no tile is marked there; the mark is for
    // hovering in the view.
    EXPECT_EQ(view->highlightedTile(), nullptr);

    editor.MoveTo(Texel(12, 2));  // the back face's tile [0, 2]
    EXPECT_EQ(*view->hoveredTexel(), glm::ivec2(12, 2));
    EXPECT_TRUE(view->hoverInView());
    // The back face starts at texel column 12, so texel (12, 2) is its tile [0, 2].
    Main::View::Pixel* tile = editor.Part("cape.back").GetPixel(0, 2);
    ASSERT_EQ(view->highlightedTile(), tile);
    Engine::SceneObject* mark = nullptr;
    // The mark is found by name among the tile's children, so renaming it or hanging it elsewhere
    // breaks this test.
    for (Engine::Transform* child : tile->transform().children()) {
        if (child->gameObject().name == "TexelHighlight") mark = &child->gameObject();
    }
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->ActiveInHierarchy());
    EXPECT_LT(glm::distance(mark->transform().position(), tile->transform().position()), 0.05f);

    editor.Call("TextureView.Show", 0);
    editor.Step();
    // The pointer has not moved, so hiding the view must itself take the mark away. It has to be
    // switched off rather than destroyed, as it is still read here.
    EXPECT_FALSE(mark->ActiveInHierarchy());
}

TEST_F(TextureViewTest, TheViewFollowsTheLayoutAndPaintsItsTiles) {
    struct Case {
        const char* operation;
        Engine::OperationArgument argument;
        int width, height;
        const char* layout;
        glm::ivec2 texel;
        const char* label;
    };
    // The cases run in one editor, so each layout is entered from the one before it and the map
    // must be rebuilt every time.
    const Case cases[] = {
        {"Cape.NewSetup", 0, 22, 17, "cape 22x17", {3, 3}, "front"},
        {"Cape.NewSetup", 3, 24, 22, "Elytra 64x32", {15, 4}, "back"},
        {"MasterCanvas.ClickButtonBody", {}, 64, 64, "skin 64x64", {12, 52}, "head front"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        editor.Call(c.operation, c.argument);
        // Body mode opens on the preview; the skin's tiles are painted in its other half.
        if (std::string(c.operation) == "MasterCanvas.ClickButtonBody") editor.Call("PreviewStage.TogglePaintSkin");
        editor.Step(3);
        // The pencil is chosen after the switch, so the press below paints whatever tool the new
        // mode came with.
        editor.Call("MasterCanvas.ClickButtonPencil");
        editor.Step();
        EXPECT_EQ(view->layout(), c.layout);
        EXPECT_EQ(view->map().width(), c.width);
        EXPECT_EQ(view->map().height(), c.height);
        const auto* face = view->map().FaceAt(c.texel.x, c.texel.y);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->label, c.label);
        // Looked up after the switch, since a tile belongs to the layout it was built for.
        Main::View::Pixel* tile = view->map().TileAt(c.texel.x, c.texel.y);
        ASSERT_NE(tile, nullptr);
        editor.Press(Texel(c.texel.x, c.texel.y));
        editor.Release();
        EXPECT_TRUE(Same(tile->GetColor().ToColor32(), kPaint.ToColor32()));
        EXPECT_TRUE(Same(Shown(c.texel.x, c.texel.y), kPaint.ToColor32()));
    }
}

TEST_F(TextureViewTest, TexelsWithoutATileTakeNothingAndNeverTurnTheModel) {
    // Cape texel (0, 16) lies beside the top face: no face covers it.
    ASSERT_FALSE(view->map().Covered(0, 16));
    TileColors before = AllTiles(editor);
    // Compared exactly afterwards: the angles must not be written at all, not merely end up close.
    float yaw = orbit().x, pitch = orbit().y;
    editor.Press(Texel(0, 16));
    editor.MoveTo(Texel(0, 16) + glm::vec2(-20.0f, 0.0f));  // off the texture, still on the view
    editor.Release();
    EXPECT_EQ(AllTiles(editor), before);
    // A press that changes nothing must not leave an empty step to undo.
    EXPECT_FALSE(editor.undo().CanUndo());
    EXPECT_EQ(orbit().x, yaw);
    EXPECT_EQ(orbit().y, pitch);
    EXPECT_FALSE(orbit().isAbleToRotate);
}

TEST_F(TextureViewTest, InTurnModeADragPansTheViewAndTheWheelZoomsItNotTheModel) {
    editor.Call("MasterCanvas.ClickButtonRotate");
    editor.Step();
    glm::vec2 start = Texel(10, 8);
    float yaw = orbit().x, distance = orbit().distance;
    editor.Press(start);
    editor.MoveTo(start + glm::vec2(30.0f, 0.0f));
    // Two moves of 30 pixels check that the pan adds up to 60 over the drag.
    editor.MoveTo(start + glm::vec2(60.0f, 0.0f));
    editor.Release();
    EXPECT_EQ(orbit().x, yaw);
    // The texture moved with the pointer: what was under the start is now 60 pixels to the right.
    auto moved = view->TexelAtScreen(start + glm::vec2(60.0f, 0.0f));
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(*moved, glm::ivec2(10, 8));

    // Taken after the pan. The pointer still rests 60 pixels right of the start, and that is the
    // point the zoom must hold still.
    float zoom = view->zoom();
    editor.input.Scroll({0.0f, 2.0f});
    editor.Step(10);
    EXPECT_GT(view->zoom(), zoom);
    EXPECT_EQ(orbit().distance, distance);
    // The texel under the pointer stays under it.
    EXPECT_EQ(view->TexelAtScreen(start + glm::vec2(60.0f, 0.0f)), glm::ivec2(10, 8));
}

TEST_F(TextureViewTest, SpaceAndADragPanWithAToolAndPaintNothing) {
    TileColors before = AllTiles(editor);
    glm::vec2 start = Texel(6, 6);
    // Space goes down before the press and up after the release, so the whole drag counts as a
    // pan. Painting is still the active tool, which is why the tiles are compared.
    editor.input.KeyDown(Engine::KeyCode::Space);
    editor.Press(start);
    editor.MoveTo(start + glm::vec2(0.0f, 40.0f));
    editor.Release();
    editor.input.KeyUp(Engine::KeyCode::Space);
    editor.Step();
    EXPECT_EQ(AllTiles(editor), before);
    EXPECT_EQ(view->TexelAtScreen(start + glm::vec2(0.0f, 40.0f)), glm::ivec2(6, 6));
    // A right-drag pans too, and turns nothing.
    float yaw = orbit().x;
    // Read again because the first pan moved the texture, so the start no longer lies on texel (6,
    // 6).
    auto under = view->TexelAtScreen(start);
    // Without this, two empty results would compare equal below and the test would pass with
    // nothing under the pointer.
    ASSERT_TRUE(under.has_value());
    editor.input.Press(start, 1);
    editor.Step();
    editor.MoveTo(start + glm::vec2(-40.0f, 40.0f));
    editor.input.Release(1);
    editor.Step();
    EXPECT_EQ(orbit().x, yaw);
    EXPECT_EQ(view->TexelAtScreen(start + glm::vec2(-40.0f, 40.0f)), under);
}

TEST_F(TextureViewTest, EveryPaintingToolPaintsInTheViewAndNeverPansIt) {
    for (const char* tool : {"MasterCanvas.ClickButtonRectangle", "MasterCanvas.ClickButtonDarken",
                             "MasterCanvas.ClickButtonLighten", "MasterCanvas.ClickButtonNoise"}) {
        SCOPED_TRACE(tool);
        editor.Call(tool);
        editor.Step();
        // Taken anew for each tool, and the Undo at the end of the round keeps one tool from
        // working on top of another's result.
        TileColors before = AllTiles(editor);
        glm::vec2 start = Texel(3, 3);
        editor.Press(start);
        editor.MoveTo(start + glm::vec2(30.0f, 0.0f));
        editor.MoveTo(Texel(6, 5));
        editor.Release();
        EXPECT_NE(AllTiles(editor), before);
        // The same screen point still shows the same texel, so the 30 pixel move did not pan.
        EXPECT_EQ(view->TexelAtScreen(start), glm::ivec2(3, 3));
        editor.Call("UndoRedoController.Undo");
        editor.Step();
    }
}

TEST_F(TextureViewTest, ThePanelFollowsTheWindowAndMovesTheModelAside) {
    struct Case {
        int width, height;
        bool narrow;
    };
    Engine::Camera& camera = *Engine::Camera::Main(editor.runtime);
    // Wide, narrow, then wide again, so leaving the narrow layout is tried as well as entering it.
    for (const Case& c : {Case{1280, 720, false}, Case{800, 600, true}, Case{1920, 1080, false}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        editor.runtime.screen().width = c.width;
        editor.runtime.screen().height = c.height;
        editor.Step(2);
        Engine::Rect panel = view->PanelScreenRect();
        EXPECT_EQ(view->narrow(), c.narrow);
        EXPECT_GT(panel.x, 0.0f);
        EXPECT_LT(panel.xMax(), float(c.width));
        EXPECT_LT(panel.yMax(), float(c.height));
        // The cape's middle stays clear of the panel: left of it, or above it in a narrow window.
        glm::vec2 middle = editor.ScreenPoint("cape.front", 5, 8);
        // Screen y grows upwards. In a narrow window the picture shifts up above the panel,
        // otherwise it shifts left beside it.
        if (c.narrow) {
            EXPECT_GT(middle.y, panel.yMax());
            EXPECT_GT(camera.lensShift.y, 0.0f);
        } else {
            EXPECT_LT(middle.x, panel.x);
            EXPECT_LT(camera.lensShift.x, 0.0f);
        }
        // The whole texture fits at first.
        EXPECT_TRUE(view->TexelOnScreen(0, 0).has_value());
        // With (0, 0) this is the opposite corner of the 22x17 cape texture, so both in view means
        // all of it is.
        EXPECT_TRUE(view->TexelOnScreen(21, 16).has_value());
    }
    editor.Call("TextureView.Toggle");
    editor.Step();
    EXPECT_FALSE(view->shown());
    // Hiding the panel must give the model its centred place back, with no shift left over.
    EXPECT_EQ(camera.lensShift, glm::vec2(0.0f));
}

TEST_F(TextureViewTest, TheDropperPicksInTheView) {
    editor.Call("MasterCanvas.ClickButtonDropper");
    editor.Step();
    // Texel (15, 4) is tile [3, 4] of the back face, as 15 - 12 = 3. The current colour is red
    // from SetUp, so the press has to replace it to match another colour.
    Engine::Color expected = editor.TileColor("cape.back", 3, 4);
    editor.Press(Texel(15, 4));
    editor.Release();
    EXPECT_TRUE(Same(editor.parts().color->currentColor.ToColor32(), expected.ToColor32()));
}

// The second column's tools paint in the view like the first column's: a drag with them is a
// stroke, not a pan.
TEST_F(TextureViewTest, TheBrushToolsPaintInTheViewAndDoNotPanIt) {
    const struct {
        const char* tool;
        const char* tile;  // of cape.front, changed by a drag from texel (3, 3) to (5, 4)
        // Tile indices, one column less than the texel's: [4, 4] is the far end of the drag and
        // [2, 3] is where it begins.
        int i, j;
    } tools[] = {{"MasterCanvas.ClickButtonRectangle", "rectangle corner", 4, 4},
                 {"MasterCanvas.ClickButtonDarken", "first tile", 2, 3}};
    for (const auto& tool : tools) {
        SCOPED_TRACE(tool.tool);
        editor.Call(tool.tool);
        editor.Step();
        // Read inside the loop, since nothing is undone between the tools and the second starts
        // from what the first painted.
        Engine::Color before = editor.TileColor("cape.front", tool.i, tool.j);
        ASSERT_GT(before.a, 0.0f);
        // Both points are fixed before the drag, so a view that wrongly panned could not carry the
        // end point along with it.
        glm::vec2 start = Texel(3, 3), end = Texel(5, 4);
        editor.Press(start);
        editor.MoveTo(end);
        // Asked while the button is still down, when a pan would be under way.
        EXPECT_FALSE(view->panning());
        editor.Release();
        EXPECT_FALSE(Same(editor.TileColor("cape.front", tool.i, tool.j).ToColor32(), before.ToColor32())) << tool.tile;
        EXPECT_EQ(view->TexelAtScreen(start), glm::ivec2(3, 3)) << "the view stays put";
    }
}

// The elytra's right wing shows the left wing's tiles: hovering one marks the texel it shows.
TEST_F(TextureViewTest, HoveringTheElytrasRightWingMarksTheTexelItShows) {
    editor.Call("Cape.NewSetup", 3);
    editor.Step(2);
    Engine::Camera& camera = *Engine::Camera::Main(editor.runtime);
    Engine::Rect panel = view->PanelScreenRect();
    // The search below looks for a tile the pointer can really reach, as many may be hidden behind
    // the panel, other controls or the model itself.
    const Main::View::TileAlias* reached = nullptr;
    glm::vec2 at{0.0f};
    for (auto* alias : editor.runtime.FindObjectsOfType<Main::View::TileAlias>()) {
        // An alias without an original shows no texel, and one whose original is not fully opaque
        // is passed over too.
        if (!alias->original || alias->original->a < 1.0f) continue;
        glm::vec3 screen = camera.WorldToScreenPoint(alias->transform().position());
        at = {screen.x, screen.y};
        if (panel.Contains(at) || !editor.runtime.GetService<Engine::EventSystem>().RaycastAll(at).empty()) continue;
        auto hit = Engine::Physics::Raycast(editor.runtime, camera.ScreenPointToRay(at));
        // The ray must meet this alias first; with another object in front, hovering there would
        // test that object instead.
        if (hit && hit->gameObject == &alias->gameObject()) {
            reached = alias;
            // Stopping here keeps the point of the alias that was found; going on would overwrite
            // it with the next one's.
            break;
        }
    }
    ASSERT_NE(reached, nullptr) << "the right wing shows beside the panel";
    editor.MoveTo(at);
    // The alias has no texel of its own, so the expected one is looked up through its original on
    // the left wing.
    auto expected = view->map().TexelOf(*reached->original);
    ASSERT_TRUE(expected.has_value());
    EXPECT_EQ(view->hoveredTexel(), expected);
}

}  // namespace
