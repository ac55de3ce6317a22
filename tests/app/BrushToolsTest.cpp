// The brush tools on the real editor scene: sizes at a face's edge, mirror painting, the eraser's
// line, Shift+click, the rectangle, the tone brushes and their undo steps.

#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "TileSnapshot.h"
#include "core/Brush.h"
#include "core/Character.h"
#include "core/ColorController.h"
#include "core/RectangleController.h"
#include "core/RootController.h"
#include "core/TileAlias.h"
#include "core/ToneBrushController.h"
#include "engine/physics/Physics.h"
#include "scenes/EditorParts.h"

namespace {

using Engine::Color;
using Main::Controller::ToneBrushController;

// Painted tiles are found by comparing colours, so this has to differ from what the tiles hold
// before a stroke.
const Color kPaint{0.9f, 0.1f, 0.5f, 1.0f};

struct At {
    const char* part;
    int i, j;
};

using TileSnapshot::AllTiles;
using TileSnapshot::Changed;
using TileSnapshot::Key;
using TileSnapshot::TileColors;

// Gives expected tiles the same key form that Changed returns. Being a set, it ignores order and
// repeats, so overlapping blocks do no harm.
std::set<std::string> Keys(const std::vector<At>& tiles) {
    std::set<std::string> keys;
    for (const At& at : tiles) keys.insert(Key(at.part, at.i, at.j));
    return keys;
}

// Every tile in the rectangle of columns i0..i1 and rows j0..j1 of the part.
std::vector<At> Block(const char* part, int i0, int i1, int j0, int j1) {
    std::vector<At> tiles;
    for (int i = i0; i <= i1; ++i) {
        for (int j = j0; j <= j1; ++j) tiles.push_back({part, i, j});
    }
    return tiles;
}

std::vector<At> Join(std::vector<At> a, const std::vector<At>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class BrushTest : public testing::Test {
protected:
    void SetUp() override {
        editor.Build();
        // The colour controller exists only after Build, so the colour is set second.
        editor.parts().color->UpdateCurrentColor(kPaint);
    }

    Main::Controller::Brush& brush() { return *editor.parts().controller->brush; }

    // The tiles a one-tile stroke changes.
    std::set<std::string> ChangedByStroke(const std::string& part, std::initializer_list<std::pair<int, int>> tiles) {
        // The snapshots cover the tiles of all parts, so paint that strays onto another part shows
        // up too. A tile repainted in the colour it already had does not count as changed.
        TileColors before = AllTiles(editor);
        editor.Stroke(part, tiles);
        return Changed(before, AllTiles(editor));
    }

    void EnterBodyMode() {
        // The order matters: the toggle leaves the preview that the first call opens, and the
        // frame afterwards runs before a test paints.
        editor.Call("MasterCanvas.ClickButtonBody");
        editor.Call("PreviewStage.TogglePaintSkin");  // body mode opens on the preview
        editor.Step();
    }

    EditorFixture editor;
};

TEST_F(BrushTest, SizesSnapToTheAllowedOnesAndStep) {
    // A size that isn't allowed falls to the next smaller one, so 4 becomes 3 and 9 becomes 5,
    // while 0 is raised to 1. Stepping walks through 1, 2, 3, 5 and stays put at either end.
    const struct {
        int asked, size, bigger, smaller;
    } cases[] = {{1, 1, 2, 1}, {2, 2, 3, 1}, {3, 3, 5, 2}, {4, 3, 5, 2}, {5, 5, 5, 3}, {9, 5, 5, 3}, {0, 1, 2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        editor.Call("Brush.SetSize", c.asked);
        EXPECT_EQ(brush().size, c.size);
        editor.Call("Brush.BiggerSize");
        EXPECT_EQ(brush().size, c.bigger);
        // The size is set again because BiggerSize has moved it: for 3 the first half ends at 5,
        // and SmallerSize has to start from 3 to reach 2.
        editor.Call("Brush.SetSize", c.asked);
        editor.Call("Brush.SmallerSize");
        EXPECT_EQ(brush().size, c.smaller);
    }
}

TEST_F(BrushTest, TheKeysReachTheBrushAndItsTools) {
    using Engine::KeyCode;
    // The cases share one editor and run in this order, each building on the state before it: the
    // right bracket takes the size from 1 to 2 and the left one back to 1. U stands here twice,
    // with Shift for the filled option and without it for the tool itself.
    const struct {
        KeyCode key;
        bool shift;
        std::function<bool()> holds;
    } cases[] = {
        {KeyCode::RightBracket, false, [&] { return brush().size == 2; }},
        {KeyCode::LeftBracket, false, [&] { return brush().size == 1; }},
        {KeyCode::X, false, [&] { return brush().mirror; }},
        {KeyCode::W, false, [&] { return brush().crossEdges; }},
        {KeyCode::U, true, [&] { return brush().rectangleFilled; }},
        {KeyCode::E, true, [&] { return brush().eraserLines; }},
        {KeyCode::U, false, [&] { return editor.parts().controller->rectangle->gameObject().activeSelf(); }},
        {KeyCode::H, false, [&] { return editor.parts().controller->darken->gameObject().activeSelf(); }},
        {KeyCode::J, false, [&] { return editor.parts().controller->lighten->gameObject().activeSelf(); }},
        {KeyCode::Q, false, [&] { return editor.parts().controller->noise->gameObject().activeSelf(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Engine::KeyName(c.key));
        // Shift goes down before the key and comes up after it, with a frame run in between, so
        // the editor sees both held together.
        if (c.shift) editor.input.KeyDown(KeyCode::LeftShift);
        editor.input.KeyDown(c.key);
        editor.Step();
        editor.input.KeyUp(c.key);
        if (c.shift) editor.input.KeyUp(KeyCode::LeftShift);
        editor.Step();
        EXPECT_TRUE(c.holds());
    }
    // The rectangle was switched on by U; the tools chosen after it must have switched it off.
    EXPECT_FALSE(editor.parts().controller->rectangle->gameObject().activeSelf()) << "one tool at a time";
}

// One stroke on a single tile and the complete set of tiles it may change; cross says whether
// painting over edges is turned on first.
struct EdgeCase {
    const char* name;
    int size;
    bool cross;
    At at;
    std::vector<At> changed;
};

// Joins the editor fixture with the parameter, so every case gets a newly built editor with its
// brush options at their defaults.
class BrushEdge : public BrushTest, public testing::WithParamInterface<EdgeCase> {};

// cape.front is 10 x 16 tiles; cape.left (1 wide) continues its right edge, cape.back (whose
// column 0 lies behind the front's column 9) comes after that, cape.top continues its top edge.
TEST_P(BrushEdge, TheSquareIsClippedOrFoldedOverTheEdge) {
    const EdgeCase& c = GetParam();
    editor.Call("Brush.SetSize", c.size);
    // The option is off in a new editor, so a single toggle turns it on.
    if (c.cross) editor.Call("Brush.ToggleCrossEdges");
    EXPECT_EQ(ChangedByStroke(c.at.part, {{c.at.i, c.at.j}}), Keys(c.changed));
}

// Size 3 at column 9 wants columns 8 to 10. Column 10 lies past the edge, so it is dropped, or
// becomes column 0 of cape.left when crossing. Size 5 wants columns 7 to 11, and 11 goes on past
// the thin side to column 0 of cape.back. At the corner, row 16 becomes row 0 of cape.top, but the
// tile past both edges at once has no place, which leaves 8 tiles of 9.
INSTANTIATE_TEST_SUITE_P(
    Brush, BrushEdge,
    testing::Values(EdgeCase{"One", 1, true, {"cape.front", 9, 8}, {{"cape.front", 9, 8}}},
                    EdgeCase{"TwoLeansUpAndRight", 2, false, {"cape.front", 4, 8}, Block("cape.front", 4, 5, 8, 9)},
                    EdgeCase{"ThreeClipped", 3, false, {"cape.front", 9, 8}, Block("cape.front", 8, 9, 7, 9)},
                    EdgeCase{"ThreeAcross",
                             3,
                             true,
                             {"cape.front", 9, 8},
                             Join(Block("cape.front", 8, 9, 7, 9), Block("cape.left", 0, 0, 7, 9))},
                    EdgeCase{"FiveAcrossTheThinSide",
                             5,
                             true,
                             {"cape.front", 9, 8},
                             Join(Join(Block("cape.front", 7, 9, 6, 10), Block("cape.left", 0, 0, 6, 10)),
                                  Block("cape.back", 0, 0, 6, 10))},
                    EdgeCase{"ThreeAtACorner",
                             3,
                             true,
                             {"cape.front", 9, 15},
                             Join(Join(Block("cape.front", 8, 9, 14, 15), Block("cape.left", 0, 0, 14, 15)),
                                  Block("cape.top", 8, 9, 0, 0))}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrushTest, MirrorPaintsTheCapesOtherHalfInOneUndoStep) {
    editor.Call("Brush.ToggleMirror");
    TileColors before = AllTiles(editor);
    // On a face ten tiles wide, column i mirrors to 9 - i: 1 paints 8 as well, and 2 paints 7.
    editor.Stroke("cape.front", {{1, 3}, {2, 3}});
    EXPECT_EQ(Changed(before, AllTiles(editor)),
              Keys({{"cape.front", 1, 3}, {"cape.front", 2, 3}, {"cape.front", 8, 3}, {"cape.front", 7, 3}}));
    // One record is the baseline and the other is the stroke together with its mirror image, so a
    // single undo takes back both halves.
    EXPECT_EQ(editor.undo().leftStack.size(), 2u);
    editor.Call("UndoRedoController.Undo");
    EXPECT_TRUE(Changed(before, AllTiles(editor)).empty());
}

TEST_F(BrushTest, MirrorOnTheSkinPaintsTheOtherLimbAndHalf) {
    EnterBodyMode();
    editor.Call("MasterCanvas.ClickButtonPencil");
    editor.Call("Brush.ToggleMirror");
    // The body is eight tiles wide, so column 1 mirrors to 6 on the same face. An arm mirrors to
    // the other arm instead: column 0 of four becomes column 3.
    EXPECT_EQ(ChangedByStroke("body.back", {{1, 5}}), Keys({{"body.back", 1, 5}, {"body.back", 6, 5}}));
    EXPECT_EQ(ChangedByStroke("rightArm.back", {{0, 5}}), Keys({{"rightArm.back", 0, 5}, {"leftArm.back", 3, 5}}));
    // The slim arms, three tiles wide, mirror each other too.
    editor.parts().character->ShowArms(true);
    editor.Step();
    EXPECT_EQ(ChangedByStroke("rightArmSlim.back", {{0, 5}}),
              Keys({{"rightArmSlim.back", 0, 5}, {"leftArmSlim.back", 2, 5}}));
    // In three columns the middle one mirrors to itself, so 1 stays 1. Starting from the left arm
    // shows that the pairing works both ways.
    EXPECT_EQ(ChangedByStroke("leftArmSlim.back", {{1, 2}}),
              Keys({{"leftArmSlim.back", 1, 2}, {"rightArmSlim.back", 1, 2}}));
}

// The right wing's tiles are copies of the left wing's: a hit on one paints the tile it shows.
TEST_F(BrushTest, AHitOnTheElytrasRightWingPaintsTheTileItShows) {
    editor.Call("Cape.NewSetup", 3);
    editor.Step();
    Engine::Camera* camera = Engine::Camera::Main(editor.runtime);
    ASSERT_NE(camera, nullptr);
    // Copies of the outer face's tiles that the pointer reaches first at their centres.
    std::vector<std::pair<glm::vec2, const Main::View::Pixel*>> reachable;
    for (auto* alias : editor.runtime.FindObjectsOfType<Main::View::TileAlias>()) {
        // Copies without an original and copies of other faces are passed over before their screen
        // position is worked out.
        if (!alias->original || alias->original->parent->name != "elytra.back") continue;
        glm::vec3 screen = camera->WorldToScreenPoint(alias->transform().position());
        auto hit = Engine::Physics::Raycast(editor.runtime, camera->ScreenPointToRay({screen.x, screen.y}));
        // A copy counts only if the ray through its centre meets it first; with something in
        // front, the press would land on another tile.
        if (hit && hit->gameObject == &alias->gameObject()) reachable.emplace_back(glm::vec2(screen), alias->original);
        // Two are enough, one for each round below. The second round needs a tile of its own,
        // since repainting the first would change nothing.
        if (reachable.size() == 2) break;
    }
    ASSERT_EQ(reachable.size(), 2u) << "the right wing shows";
    for (bool mirror : {false, true}) {
        SCOPED_TRACE(mirror);
        if (mirror) editor.Call("Brush.ToggleMirror");
        auto [at, tile] = reachable[mirror ? 1 : 0];
        TileColors before = AllTiles(editor);
        // Stroke finds tiles by part and index, but here the copy itself must be hit, so the press
        // goes to its place on the screen.
        editor.Press(at);
        editor.Release();
        // With mirror painting on, the tile's mirror image is its copy: it is painted once.
        EXPECT_EQ(Changed(before, AllTiles(editor)), Keys({{"elytra.back", tile->i, tile->j}}));
    }
}

// By default the eraser takes only the tiles the pointer stops on; with its lines option (Shift+E)
// a fast drag erases every tile between them.
TEST_F(BrushTest, AFastEraserDragErasesEveryTileBetweenWithItsLinesOption) {
    editor.Call("MasterCanvas.ClickButtonEraser");
    TileColors before = AllTiles(editor);
    editor.Stroke("cape.front", {{0, 5}, {9, 5}});
    EXPECT_EQ(Changed(before, AllTiles(editor)), Keys({{"cape.front", 0, 5}, {"cape.front", 9, 5}}));

    editor.Call("Brush.ToggleEraserLines");
    ASSERT_TRUE(editor.parts().controller->brush->eraserLines);
    before = AllTiles(editor);
    // Row 6 is used because two tiles of row 5 are already erased and would not show as changed.
    editor.Stroke("cape.front", {{0, 6}, {9, 6}});
    EXPECT_EQ(Changed(before, AllTiles(editor)), Keys(Block("cape.front", 0, 9, 6, 6)));
    // The comparison above only proves that the tiles changed; this checks that they were cleared.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(editor.TileColor("cape.front", i, 6), Color::Clear()) << i;
}

TEST_F(BrushTest, ShiftClickDrawsTheLineFromTheLastPaintedTile) {
    const struct {
        const char* tool;
        Color result;
    } tools[] = {{"MasterCanvas.ClickButtonPencil", kPaint}, {"MasterCanvas.ClickButtonEraser", Color::Clear()}};
    for (const auto& tool : tools) {
        SCOPED_TRACE(tool.tool);
        // In both rounds the pencil paints [1, 1] first, so there is a last painted tile to draw
        // from. The change of tool that follows must not forget it.
        editor.Call("MasterCanvas.ClickButtonPencil");
        editor.Stroke("cape.front", {{1, 1}});
        editor.Call(tool.tool);
        TileColors before = AllTiles(editor);
        editor.input.KeyDown(Engine::KeyCode::LeftShift);
        // The line from [1, 1] climbs two rows over four columns, half a row for each column.
        // Columns 3 and 5 land exactly on rows 2 and 3; in between, 1.5 goes to row 1 and 2.5 to
        // row 3.
        editor.Stroke("cape.front", {{5, 3}});
        editor.input.KeyUp(Engine::KeyCode::LeftShift);
        editor.Step();
        // [1, 1] is repainted by the pencil (no change) and erased by the eraser.
        std::vector<At> line = {{"cape.front", 2, 1}, {"cape.front", 3, 2}, {"cape.front", 4, 3}, {"cape.front", 5, 3}};
        if (tool.result == Color::Clear()) line.push_back({"cape.front", 1, 1});
        EXPECT_EQ(Changed(before, AllTiles(editor)), Keys(line));
        for (const At& at : line) EXPECT_EQ(editor.TileColor(at.part, at.i, at.j), tool.result);
        editor.Call("UndoRedoController.Undo");
        EXPECT_TRUE(Changed(before, AllTiles(editor)).empty()) << "one undo step";
    }
}

TEST_F(BrushTest, AClickWithoutShiftStartsAfresh) {
    editor.Stroke("cape.front", {{1, 1}});
    // The same two tiles as in the Shift test, but nothing between them may be painted.
    EXPECT_EQ(ChangedByStroke("cape.front", {{5, 3}}), Keys({{"cape.front", 5, 3}}));
}

TEST_F(BrushTest, TheRectangleIsAnOutlineOrFilledAndOneUndoStep) {
    editor.Call("MasterCanvas.ClickButtonRectangle");
    for (bool filled : {false, true}) {
        SCOPED_TRACE(filled);
        if (filled) editor.Call("Brush.ToggleRectangleFilled");
        // Takes back the outline from the first round, so the filled rectangle is compared against
        // an unpainted face.
        editor.Call("UndoRedoController.Undo");
        TileColors before = AllTiles(editor);
        size_t records = editor.undo().leftStack.size();
        // Over a corner further out first: the preview shrinks back with the pointer.
        editor.Stroke("cape.front", {{1, 1}, {6, 6}, {4, 3}});
        // The outline is the full bottom and top rows plus both ends of row 2, 10 tiles; filled,
        // the same corners give 12.
        std::vector<At> expected = filled
                                       ? Block("cape.front", 1, 4, 1, 3)
                                       : Join(Join(Block("cape.front", 1, 4, 1, 1), Block("cape.front", 1, 4, 3, 3)),
                                              Join(Block("cape.front", 1, 1, 2, 2), Block("cape.front", 4, 4, 2, 2)));
        EXPECT_EQ(Changed(before, AllTiles(editor)), Keys(expected));
        // The first stroke also stores the baseline: from 0 records the stack grows to 2, and from
        // 1 it grows to 2 as well.
        EXPECT_EQ(editor.undo().leftStack.size(), std::max<size_t>(records, 1) + 1);
    }
}

TEST_F(BrushTest, LeavingTheRectangleMidDragCancelsItAndTheNextDragStartsAfresh) {
    editor.Call("MasterCanvas.ClickButtonRectangle");
    TileColors before = AllTiles(editor);
    // Pressed and moved by hand rather than with Stroke, because the button has to stay down while
    // the tool changes.
    editor.Press(editor.ScreenPoint("cape.front", 1, 1));
    editor.MoveTo(editor.ScreenPoint("cape.front", 4, 3));
    // If the preview had painted nothing, the later check that nothing is left of it would pass
    // without proving anything.
    ASSERT_FALSE(Changed(before, AllTiles(editor)).empty()) << "the preview shows";
    editor.Call("MasterCanvas.ClickButtonDropper");
    editor.Release();
    EXPECT_TRUE(Changed(before, AllTiles(editor)).empty());
    EXPECT_LE(editor.undo().leftStack.size(), 1u) << "no record past the baseline";

    // The button was released with the dropper chosen, so the colour is set again rather than
    // relied on.
    editor.parts().color->UpdateCurrentColor(kPaint);
    editor.Call("MasterCanvas.ClickButtonRectangle");
    // A rectangle of two by two has no inside, so its outline is the whole block. A corner left
    // over from [1, 1] would make it larger.
    editor.Stroke("cape.front", {{6, 6}, {7, 7}});
    EXPECT_EQ(Changed(before, AllTiles(editor)), Keys(Block("cape.front", 6, 7, 6, 7)));
}

// Another tool chosen while the button is held ends the stroke: back with the tool, the next
// press starts afresh (no line from the old tile, and the tone brushes reach every tile again).
TEST_F(BrushTest, LeavingAStrokeToolMidStrokeEndsTheStroke) {
    const struct {
        const char* tool;
        std::vector<At> changed;
    } tools[] = {{"MasterCanvas.ClickButtonPencil", {{"cape.front", 5, 3}}},
                 {"MasterCanvas.ClickButtonDarken", {{"cape.front", 1, 1}}}};
    for (const auto& tool : tools) {
        SCOPED_TRACE(tool.tool);
        editor.Call(tool.tool);
        editor.Press(editor.ScreenPoint("cape.front", 1, 1));
        editor.Call("MasterCanvas.ClickButtonDropper");
        editor.Release();
        editor.parts().color->UpdateCurrentColor(kPaint);
        editor.Call(tool.tool);
        const At& at = tool.changed.front();
        EXPECT_EQ(ChangedByStroke(at.part, {{at.i, at.j}}), Keys(tool.changed));
    }
}

// The tool's command and the signed lightness step that one stroke of it should add.
struct ToneCase {
    const char* operation;
    float delta;
};

TEST_F(BrushTest, DarkenAndLightenMoveOneStepPerStrokeAndKeepClearTilesClear) {
    const ToneCase cases[] = {{"MasterCanvas.ClickButtonDarken", -ToneBrushController::kLightnessStep},
                              {"MasterCanvas.ClickButtonLighten", ToneBrushController::kLightnessStep}};
    const Color start{0.6f, 0.3f, 0.2f, 1.0f};
    for (const ToneCase& c : cases) {
        SCOPED_TRACE(c.operation);
        editor.Call(c.operation);
        Main::View::BodyPart& front = editor.Part("cape.front");
        // Both tiles are set directly at the start of each round, so lightening doesn't begin from
        // the darkened colour.
        front.GetPixel(2, 2)->ChangeColor(start);
        front.GetPixel(3, 2)->ChangeColor(Color::Clear());
        // Back and forth over [2, 2] within one stroke: still one step.
        editor.Stroke("cape.front", {{2, 2}, {2, 2}, {3, 2}, {2, 2}});
        Color once = ToneBrushController::ShiftLightness(start, c.delta);
        EXPECT_EQ(editor.TileColor("cape.front", 2, 2), once);
        EXPECT_EQ(editor.TileColor("cape.front", 3, 2), Color::Clear());
        // A new stroke may touch the tile again, and its step is taken from the colour already
        // shifted once, not from the start.
        editor.Stroke("cape.front", {{2, 2}});
        EXPECT_EQ(editor.TileColor("cape.front", 2, 2), ToneBrushController::ShiftLightness(once, c.delta));
    }
}

TEST(BrushTone, ShiftLightnessKeepsHueAndAlpha) {
    // Pure red has a lightness of (1 + 0) / 2 = 0.5. Down 0.25 it becomes half as bright, and up
    // 0.25 it mixes with white to (1, 0.5, 0.5). The last two cases run past the ends, 1.15 and
    // -0.15, and stop at white and black.
    const struct {
        Color in;
        float delta;
        Color out;
    } cases[] = {
        {{0.5f, 0.5f, 0.5f, 1.0f}, 0.1f, {0.6f, 0.6f, 0.6f, 1.0f}},
        {{1.0f, 0.0f, 0.0f, 0.5f}, -0.25f, {0.5f, 0.0f, 0.0f, 0.5f}},
        {{1.0f, 0.0f, 0.0f, 1.0f}, 0.25f, {1.0f, 0.5f, 0.5f, 1.0f}},
        {{0.95f, 0.95f, 0.95f, 1.0f}, 0.2f, {1.0f, 1.0f, 1.0f, 1.0f}},
        {{0.05f, 0.05f, 0.05f, 1.0f}, -0.2f, {0.0f, 0.0f, 0.0f, 1.0f}},
    };
    for (const auto& c : cases) {
        Color got = ToneBrushController::ShiftLightness(c.in, c.delta);
        EXPECT_NEAR(got.r, c.out.r, 1e-5f);
        EXPECT_NEAR(got.g, c.out.g, 1e-5f);
        EXPECT_NEAR(got.b, c.out.b, 1e-5f);
        // Alpha is compared exactly because it is passed through, while the colour channels may
        // pick up rounding errors.
        EXPECT_EQ(got.a, c.out.a);
    }
}

// A size-3 noise dab touches its square row by row from the bottom left; each tile takes the
// next draw of the stroke's seeded source.
TEST_F(BrushTest, NoiseFollowsItsSeed) {
    editor.Call("MasterCanvas.ClickButtonNoise");
    editor.Call("Brush.SetSize", 3);
    editor.Call("Brush.SetNoiseSeed", 42);
    Main::View::BodyPart& front = editor.Part("cape.front");
    const Color start{0.4f, 0.5f, 0.6f, 1.0f};
    for (const At& at : Block("cape.front", 3, 5, 3, 5)) front.GetPixel(at.i, at.j)->ChangeColor(start);
    editor.Stroke("cape.front", {{4, 4}});
    // The standard fixes the sequence of minstd_rand, so the same seed repeats the brush's draws
    // here on any platform.
    std::minstd_rand source(42);
    std::set<float> deltas;
    // Rows outside and columns inside, as the brush goes; swapping the loops would pair the draws
    // with the wrong tiles.
    for (int j = 3; j <= 5; ++j) {
        for (int i = 3; i <= 5; ++i) {
            float delta = ToneBrushController::NoiseDelta(source);
            deltas.insert(delta);
            EXPECT_LE(std::abs(delta), 0.06f + 1e-6f);
            // A draw of zero must leave the tile exactly as it was. Converting the colour and back
            // could round it, and the comparison below allows no tolerance.
            Color expected = delta == 0.0f ? start : ToneBrushController::ShiftLightness(start, delta);
            EXPECT_EQ(editor.TileColor("cape.front", i, j), expected) << i << "," << j;
        }
    }
    // The checks above would also pass if all nine draws were the same, so this asks for at least
    // three different ones.
    EXPECT_GT(deltas.size(), 2u) << "the noise varies";
}

}  // namespace
