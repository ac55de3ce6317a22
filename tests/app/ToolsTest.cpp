// The painting tools, the gate they ask and the tool group, driven by pointer input on the real
// editor scene.

#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "TileSnapshot.h"
#include "EditorPictures.h"
#include "core/BucketController.h"
#include "core/CameraController.h"
#include "core/ColorController.h"
#include "core/DropperController.h"
#include "core/EraserController.h"
#include "core/PencilController.h"
#include "core/RootController.h"
#include "core/SoundController.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/services/Audio.h"
#include "engine/services/AudioClip.h"
#include "engine/services/SilentOutput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "screens/CircleButton.h"
#include "screens/ColorPickerNewCanvas.h"
#include "screens/MasterCanvas.h"
#include "screens/NewCharacterCanvas.h"

namespace {

using Engine::Color;
using Tile = std::pair<int, int>;

// Bottom-right corner: neither a tile nor a widget, only the backdrop.
constexpr glm::vec2 kBackdrop{1260.0f, 20.0f};
// The pencil button of the tool group.
constexpr glm::vec2 kWidget{56.0f, 520.0f};
// Changed compares colours, so a tile that already had this colour would not count as painted. The
// paint therefore has to differ from the colours the tiles start with.
const Color kPaint{0.9f, 0.1f, 0.5f, 1.0f};

using TileSnapshot::AllTiles;
using TileSnapshot::Changed;
using TileSnapshot::Key;
using TileSnapshot::TileColors;

// Builds the expected side of a comparison with Changed: {6, 10} on cape.front becomes
// "cape.front[6,10]". As a set it ignores the order in which tiles were painted and tiles passed
// twice.
std::set<std::string> Keys(const std::string& part, const std::vector<Tile>& tiles) {
    std::set<std::string> keys;
    for (auto [i, j] : tiles) keys.insert(Key(part, i, j));
    return keys;
}

// A tile or renderer that doesn't exist gives false, just like one that is switched off.
bool RendererOn(EditorFixture& editor, const std::string& part, int i, int j) {
    Main::View::Pixel* tile = editor.Part(part).GetPixel(i, j);
    return tile && tile->myRenderer && tile->myRenderer->enabled();
}

bool AllowAction(EditorFixture& editor) { return editor.parts().controller->AllowAction(); }

// The colour controller is reached through the parts, which Build sets up, so the order matters.
// The pencil is the tool in use after a build, so tests that choose no tool paint with it.
void BuildWithPaint(EditorFixture& editor) {
    editor.Build();
    editor.parts().color->UpdateCurrentColor(kPaint);
}

// What a press on [6, 10] changes after a stroke from [0, 0] to [2, 0] released on the model or
// over a widget.
std::set<std::string> ChangedByTheNextPress(bool releaseOverWidget) {
    EditorFixture editor;
    BuildWithPaint(editor);
    // EXPECT, because ASSERT can't be used in a function that returns a value. It confirms that
    // the release point really lies over a widget.
    EXPECT_TRUE(editor.runtime.GetService<Engine::EventSystem>().IsPointerOverUIObject(kWidget));
    editor.Press(editor.ScreenPoint("cape.front", 0, 0));
    editor.MoveTo(editor.ScreenPoint("cape.front", 2, 0));
    // The button is still held during this move, so the release that follows happens over the
    // widget.
    if (releaseOverWidget) editor.MoveTo(kWidget);
    editor.Release();
    // Taken after the first stroke has ended, so only the second press counts. If the stroke were
    // still going on, the line from [2, 0] to [6, 10] would be painted and its tiles would show up
    // in the result.
    TileColors before = AllTiles(editor);
    editor.Press(editor.ScreenPoint("cape.front", 6, 10));
    return Changed(before, AllTiles(editor));
}

}  // namespace

TEST(ToolsPencil, RoundHalfToEven) {
    // Halves go to the even neighbour: 0.5 gives 0, while 1.5 and 2.5 both give 2. std::round
    // would give 1, 2 and 3, and the pencil's lines would take other tiles.
    const struct {
        float value;
        int rounded;
    } cases[] = {{0.5f, 0}, {1.5f, 2}, {-0.5f, 0}, {-1.5f, -2}, {2.5f, 2}, {0.4999f, 0}, {1.2f, 1}, {-1.2f, -1}};
    for (const auto& c : cases) EXPECT_EQ(Main::Controller::RoundHalfToEven(c.value), c.rounded) << c.value;
}

// A stroke of two points and the tiles it must paint. The name becomes part of the test's name, so
// it may hold only letters and digits.
struct LineCase {
    const char* name;
    Tile from;
    Tile to;
    std::vector<Tile> painted;
};

class ToolsPencilLine : public testing::TestWithParam<LineCase> {};

TEST_P(ToolsPencilLine, PaintsTheLineBetweenTwoFrames) {
    const LineCase& line = GetParam();
    EditorFixture editor;
    BuildWithPaint(editor);
    TileColors before = AllTiles(editor);
    // The press is one frame and the move the next, with no pointer position in between, so the
    // tiles between the two ends can only come from the pencil filling the gap.
    editor.Press(editor.ScreenPoint("cape.front", line.from.first, line.from.second));
    editor.MoveTo(editor.ScreenPoint("cape.front", line.to.first, line.to.second));
    EXPECT_EQ(Changed(before, AllTiles(editor)), Keys("cape.front", line.painted));
    // Changed only tells that a tile differs from before; this makes sure that it got the paint.
    for (auto [i, j] : line.painted) EXPECT_EQ(editor.TileColor("cape.front", i, j), kPaint) << i << "," << j;
    editor.Release();
}

// The longer axis moves by one tile a step and the other is rounded. HalvesToEven passes j = 0,
// 0.5, 1, 1.5, 2, which round to 0, 0, 1, 2, 2. Steep steps along j with i = 2, 2.25, 2.5, 2.75,
// 3, giving 2, 2, 2, 3, 3; rounding halves up would paint [3, 2] instead of [2, 2]. Backwards must
// give the same tiles as HalvesToEven.
INSTANTIATE_TEST_SUITE_P(
    Tools, ToolsPencilLine,
    testing::Values(LineCase{"Shallow", {0, 0}, {3, 1}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
                    LineCase{"HalvesToEven", {0, 0}, {4, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 2}}},
                    LineCase{"Backwards", {4, 2}, {0, 0}, {{4, 2}, {3, 2}, {2, 1}, {1, 0}, {0, 0}}},
                    LineCase{"Steep", {2, 0}, {3, 4}, {{2, 0}, {2, 1}, {2, 2}, {3, 3}, {3, 4}}}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(ToolsPencil, AMoveOntoAnotherFacePaintsOnlyTheNewTile) {
    // Tile indexes of two faces belong to different grids, so no line may join them. In the second
    // move a line drawn on cape.front from [0, 2] to [5, 8] would show as extra tiles.
    const struct {
        const char* fromFace;
        Tile from;
        const char* toFace;
        Tile to;
    } moves[] = {{"cape.front", {9, 8}, "cape.left", {0, 2}}, {"cape.left", {0, 2}, "cape.front", {5, 8}}};
    for (const auto& move : moves) {
        SCOPED_TRACE(std::string(move.fromFace) + " to " + move.toFace);
        EditorFixture editor;
        BuildWithPaint(editor);
        TileColors before = AllTiles(editor);
        editor.Press(editor.ScreenPoint(move.fromFace, move.from.first, move.from.second));
        editor.MoveTo(editor.ScreenPoint(move.toFace, move.to.first, move.to.second));
        EXPECT_EQ(Changed(before, AllTiles(editor)),
                  (std::set<std::string>{Key(move.fromFace, move.from.first, move.from.second),
                                         Key(move.toFace, move.to.first, move.to.second)}));
        editor.Release();
    }
}

TEST(ToolsPencil, APressAfterAReleaseStartsANewStroke) {
    EXPECT_EQ(ChangedByTheNextPress(false), Keys("cape.front", {{6, 10}}));
}

TEST(ToolsPencil, AStrokeReleasedOverAWidgetEndsToo) {
    // The outcome must match a release on the model: a widget under the pointer keeps tools from
    // painting, but must not keep the stroke from ending.
    EXPECT_EQ(ChangedByTheNextPress(true), Keys("cape.front", {{6, 10}}));
}

TEST(ToolsBucket, APressFillsExactlyTheFaceUnderIt) {
    // Two opposite corners and a tile in the middle of the 10 by 16 face, as the fill must not
    // depend on where it starts.
    for (Tile pressed : {Tile{0, 0}, Tile{9, 15}, Tile{4, 7}}) {
        SCOPED_TRACE(Key("cape.front", pressed.first, pressed.second));
        EditorFixture editor;
        BuildWithPaint(editor);
        editor.Call("MasterCanvas.ClickButtonBucket");
        TileColors before = AllTiles(editor);
        editor.Press(editor.ScreenPoint("cape.front", pressed.first, pressed.second));
        editor.Release();
        TileColors after = AllTiles(editor);
        // Goes through all tiles instead of using Changed, so that each tile of the face is
        // checked for the paint and each other tile for its old colour.
        for (const auto& [key, color] : after) {
            // The bracket ends the part's name, so a part whose name merely begins with
            // "cape.front" is not taken for this face.
            if (key.rfind("cape.front[", 0) == 0) {
                EXPECT_EQ(color, kPaint) << key;
            } else {
                EXPECT_EQ(color, before[key]) << key;
            }
        }
    }
}

TEST(ToolsEraser, ErasesEachTileUnderTheHeldPointerAndTheRayStillHitsThem) {
    EditorFixture editor;
    BuildWithPaint(editor);
    editor.Call("MasterCanvas.ClickButtonEraser");
    // Each tile touches the one before it, so the expected set doesn't depend on whether gaps
    // between frames are filled.
    const std::vector<Tile> path = {{1, 1}, {2, 1}, {3, 2}};
    TileColors before = AllTiles(editor);
    editor.Stroke("cape.front", {{1, 1}, {2, 1}, {3, 2}});
    EXPECT_EQ(Changed(before, AllTiles(editor)), Keys("cape.front", path));
    for (auto [i, j] : path) {
        EXPECT_EQ(editor.TileColor("cape.front", i, j), Color::Clear());
        // An erased tile is both clear in colour and switched off in drawing.
        EXPECT_FALSE(RendererOn(editor, "cape.front", i, j));
    }

    // Painting an erased tile again shows that the ray still finds it with its renderer off, and
    // that a new colour switches the renderer back on.
    editor.Call("MasterCanvas.ClickButtonPencil");
    editor.Press(editor.ScreenPoint("cape.front", 2, 1));
    editor.Release();
    EXPECT_EQ(editor.TileColor("cape.front", 2, 1), kPaint);
    EXPECT_TRUE(RendererOn(editor, "cape.front", 2, 1));
}

TEST(ToolsDropper, TakesTheTileColourEverywhereItShows) {
    // An erased tile has alpha 0 and must give opaque black, since a clear colour would leave
    // nothing to paint with. Any alpha above 0 in these cases is taken as it is, so 0.5 stays 0.5.
    const struct {
        const char* name;
        Color tile;
        Color picked;
    } cases[] = {
        {"erased", Color::Clear(), Color::Black()},
        {"half transparent", {0.2f, 0.4f, 0.6f, 0.5f}, {0.2f, 0.4f, 0.6f, 0.5f}},
        {"opaque", {0.3f, 0.7f, 0.1f, 1.0f}, {0.3f, 0.7f, 0.1f, 1.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditorFixture editor;
        BuildWithPaint(editor);
        // Sets the tile directly, as the tools here paint in kPaint. It comes before the snapshot,
        // so this change doesn't count against the dropper.
        editor.Part("cape.front").GetPixel(5, 5)->ChangeColor(c.tile);
        editor.Call("MasterCanvas.ClickButtonDropper");
        TileColors before = AllTiles(editor);
        editor.Press(editor.ScreenPoint("cape.front", 5, 5));
        editor.Release();
        // The picked colour has to reach three places: the colour controller the tools paint with,
        // the picker, and the colour button on the main screen.
        EXPECT_EQ(editor.parts().color->currentColor, c.picked);
        EXPECT_EQ(editor.parts().colorPicker->currentColor, c.picked);
        EXPECT_EQ(editor.parts().masterCanvas->buttonColor->gameObject().GetComponent<Engine::Image>()->color,
                  c.picked);
        EXPECT_TRUE(Changed(before, AllTiles(editor)).empty());
    }
}

TEST(ToolsGate, AnOpenScreenBlocksEveryTool) {
    // Each entry opens and closes one screen. The new-skin screen is switched on through its
    // object, the other two through their operations.
    const struct {
        const char* name;
        std::function<void(EditorFixture&)> open;
        std::function<void(EditorFixture&)> close;
    } screens[] = {
        {"colour picker", [](EditorFixture& e) { e.Call("ColorController.OpenColorPicker"); },
         [](EditorFixture& e) { e.Call("ColorController.CancelColorPicker"); }},
        {"body-parts panel", [](EditorFixture& e) { e.Call("BodyPartsController.OpenBodyPartsViewer"); },
         [](EditorFixture& e) { e.Call("BodyPartsViewer.ClickButtonOk"); }},
        {"new-skin screen", [](EditorFixture& e) { e.parts().newCharacter->gameObject().SetActive(true); },
         [](EditorFixture& e) { e.parts().newCharacter->gameObject().SetActive(false); }},
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.name);
        EditorFixture editor;
        BuildWithPaint(editor);
        EXPECT_TRUE(AllowAction(editor));
        glm::vec2 a = editor.ScreenPoint("cape.front", 3, 3);
        glm::vec2 b = editor.ScreenPoint("cape.front", 6, 9);
        screen.open(editor);
        // A frame runs before the gate is asked, here and again after closing.
        editor.Step();
        EXPECT_FALSE(AllowAction(editor));
        for (const char* tool : {"MasterCanvas.ClickButtonPencil", "MasterCanvas.ClickButtonBucket",
                                 "MasterCanvas.ClickButtonEraser", "MasterCanvas.ClickButtonDropper"}) {
            SCOPED_TRACE(tool);
            // The tool is chosen by its operation and not by a tap, so the open screen can't get
            // in the way of the choice.
            editor.Call(tool);
            TileColors before = AllTiles(editor);
            editor.Press(a);
            editor.MoveTo(b);
            editor.Release();
            EXPECT_TRUE(Changed(before, AllTiles(editor)).empty());
            // The dropper changes no tile, so the comparison above says nothing about it; an
            // unchanged colour shows that it was blocked as well.
            EXPECT_EQ(editor.parts().color->currentColor, kPaint);
        }
        screen.close(editor);
        editor.Step();
        EXPECT_TRUE(AllowAction(editor));
    }
}

// The dropper is missing because these lists serve tests that look for changed tiles, and it
// changes none.
const char* const kPaintingTools[] = {"MasterCanvas.ClickButtonPencil", "MasterCanvas.ClickButtonBucket",
                                      "MasterCanvas.ClickButtonEraser"};

TEST(ToolsGate, AWidgetOverTheModelBlocksEveryTool) {
    for (const char* tool : kPaintingTools) {
        SCOPED_TRACE(tool);
        EditorFixture editor;
        BuildWithPaint(editor);
        editor.Call(tool);
        // A see-through sheet over the whole screen: the gate allows, the widget test does not.
        Engine::SceneObject& sheet = editor.runtime.CreateObject("Sheet");
        sheet.AddComponent<Engine::Canvas>().sortingOrder = 5;
        Engine::SceneObject& cover = editor.runtime.CreateObject("Cover", &sheet.transform());
        cover.AddComponent<Engine::RectTransform>().FillParent();
        // Even with alpha 0 the image catches the pointer, which the ASSERT below confirms before
        // the tools are tried.
        cover.AddComponent<Engine::Image>().color = Color(0.0f, 0.0f, 0.0f, 0.0f);
        editor.Step();
        glm::vec2 a = editor.ScreenPoint("cape.front", 3, 3);
        ASSERT_TRUE(editor.runtime.GetService<Engine::EventSystem>().IsPointerOverUIObject(a));
        TileColors before = AllTiles(editor);
        editor.Press(a);
        // The gate is open here, so the unchanged tiles are owed to the test for a widget under
        // the pointer alone.
        EXPECT_TRUE(AllowAction(editor));
        editor.MoveTo(editor.ScreenPoint("cape.front", 6, 9));
        editor.Release();
        EXPECT_TRUE(Changed(before, AllTiles(editor)).empty());
    }
}

TEST(ToolsGate, OnlyThePrimaryButtonPaints) {
    for (const char* tool : kPaintingTools) {
        SCOPED_TRACE(tool);
        EditorFixture editor;
        BuildWithPaint(editor);
        editor.Call(tool);
        TileColors before = AllTiles(editor);
        // First two moves with no button held, then a drag with button 1: neither may paint.
        editor.MoveTo(editor.ScreenPoint("cape.front", 3, 3));
        editor.MoveTo(editor.ScreenPoint("cape.front", 6, 9));
        // Goes to the input directly in order to name the button, so the test has to run the frame
        // itself with Step.
        editor.input.Press(editor.ScreenPoint("cape.front", 1, 1), 1);
        editor.Step();
        editor.MoveTo(editor.ScreenPoint("cape.front", 5, 2));
        editor.input.Release(1);
        editor.Step();
        EXPECT_TRUE(Changed(before, AllTiles(editor)).empty());
    }
}

TEST(ToolsGate, ADragFromTheBackdropTurnsAndPaintsNothing) {
    for (const char* tool :
         {"MasterCanvas.ClickButtonPencil", "MasterCanvas.ClickButtonBucket", "MasterCanvas.ClickButtonEraser",
          "MasterCanvas.ClickButtonDropper", "MasterCanvas.ClickButtonRotate"}) {
        SCOPED_TRACE(tool);
        EditorFixture editor;
        BuildWithPaint(editor);
        editor.Call(tool);
        // Makes sure that the press lands on the backdrop and not on a widget, which would block
        // the tools for another reason.
        ASSERT_FALSE(editor.runtime.GetService<Engine::EventSystem>().IsPointerOverUIObject(kBackdrop));
        float yaw = editor.parts().camera->x;
        TileColors before = AllTiles(editor);
        editor.Press(kBackdrop);
        // The press on the backdrop closes the gate for the whole drag. It stays closed while the
        // pointer crosses tiles and opens again at the release.
        EXPECT_FALSE(AllowAction(editor));
        // Each point is where a tile is at the time the tools look, before this frame's turn.
        for (Tile tile : {Tile{5, 8}, Tile{2, 3}, Tile{7, 12}}) {
            editor.MoveTo(editor.ScreenPoint("cape.front", tile.first, tile.second));
            EXPECT_FALSE(AllowAction(editor));
        }
        editor.Release();
        EXPECT_TRUE(AllowAction(editor));
        EXPECT_NE(editor.parts().camera->x, yaw);
        EXPECT_TRUE(Changed(before, AllTiles(editor)).empty());
        EXPECT_EQ(editor.parts().color->currentColor, kPaint);
    }
}

TEST(ToolsColor, DefaultColourAndThePicker) {
    // The hex pairs 3B, 99 and D8 are 59, 153 and 216. The comparison is exact, so both sides have
    // to divide by 255 in the same way.
    const Color blue{59.0f / 255, 153.0f / 255, 216.0f / 255, 1.0f};
    EXPECT_EQ(Main::Controller::ColorController::HexToColor("3B99D8"), blue);

    EditorFixture editor;
    editor.Build();
    auto& parts = editor.parts();
    EXPECT_EQ(parts.color->currentColor, blue);
    EXPECT_EQ(parts.colorPicker->currentColor, blue);
    EXPECT_EQ(parts.masterCanvas->buttonColor->gameObject().GetComponent<Engine::Image>()->color, blue);

    // A short silent clip gives the click something to play, so that the output can count it.
    auto clip = std::make_shared<Engine::AudioClip>("click", std::vector<int16_t>(64, 0));
    parts.controller->sound->clickSound = clip;
    // The cast gives null if the runtime uses some other output, and the count is read only after
    // that has been ruled out.
    auto* output = dynamic_cast<Engine::SilentOutput*>(&editor.runtime.GetService<Engine::Audio>().output());
    ASSERT_NE(output, nullptr);

    const Color green{0.1f, 0.8f, 0.2f, 1.0f};
    editor.Call("ColorController.OpenColorPicker");
    EXPECT_TRUE(parts.colorPicker->gameObject().activeSelf());
    parts.colorPicker->SyncOutsideColor(green);
    // Read after opening the picker, so the one further play expected below belongs to the cancel.
    std::size_t clicks = output->playCount();
    editor.Call("ColorController.CancelColorPicker");
    EXPECT_FALSE(parts.colorPicker->gameObject().activeSelf());
    // The picker had already moved to green; cancelling must drop that and leave the paint blue.
    // Confirming the same colour below passes it on to the controller and the button.
    EXPECT_EQ(parts.color->currentColor, blue);
    EXPECT_EQ(output->playCount(), clicks + 1);

    editor.Call("ColorController.OpenColorPicker");
    parts.colorPicker->SyncOutsideColor(green);
    editor.Call("ColorController.ConfirmColorPicker");
    EXPECT_FALSE(parts.colorPicker->gameObject().activeSelf());
    EXPECT_EQ(parts.color->currentColor, green);
    EXPECT_EQ(parts.masterCanvas->buttonColor->gameObject().GetComponent<Engine::Image>()->color, green);
}

TEST(ToolsGroup, OneRingAndAtMostOneToolAfterEveryClick) {
    EditorFixture editor;
    editor.Build();
    auto& parts = editor.parts();
    auto& screen = *parts.masterCanvas;
    // Checks one state from three sides: the marked ring, the tool objects that are active, and
    // the name reported for the active tool.
    auto check = [&](const char* ring, const char* tool) {
        const std::pair<const char*, Main::View::CircleButton*> rings[] = {{"pencil", screen.buttonPencil},
                                                                           {"bucket", screen.buttonBucket},
                                                                           {"dropper", screen.buttonDropper},
                                                                           {"eraser", screen.buttonEraser},
                                                                           {"rotate", screen.buttonRotate}};
        std::vector<std::string> marked;
        for (auto [name, button] : rings) {
            if (button->isMarked) marked.push_back(name);
        }
        // Compared as a whole list, so no mark at all or a second one left over from the previous
        // click fails.
        EXPECT_EQ(marked, std::vector<std::string>{ring});
        int active = 0;
        const Engine::Component* tools[] = {parts.pencil, parts.bucket, parts.dropper, parts.eraser};
        for (const Engine::Component* t : tools) {
            active += t->gameObject().ActiveInHierarchy() ? 1 : 0;
        }
        // Rotate has a ring but no tool object, so "none" stands for zero active tools. The
        // std::string makes this a comparison of text and not of pointers.
        EXPECT_EQ(active, std::string(tool) == "none" ? 0 : 1);
        EXPECT_STREQ(Scenes::ActiveToolName(parts), tool);
    };
    {
        SCOPED_TRACE("start");
        check("pencil", "pencil");
    }
    // The eraser after rotate shows that a tool comes back after none was active. Pencil and
    // rotate are each clicked twice in a row: a second click must keep the choice and not switch
    // it off.
    const struct {
        const char* operation;
        const char* ring;
        const char* tool;
    } clicks[] = {
        {"MasterCanvas.ClickButtonBucket", "bucket", "bucket"},
        {"MasterCanvas.ClickButtonDropper", "dropper", "dropper"},
        {"MasterCanvas.ClickButtonEraser", "eraser", "eraser"},
        {"MasterCanvas.ClickButtonRotate", "rotate", "none"},
        {"MasterCanvas.ClickButtonEraser", "eraser", "eraser"},
        {"MasterCanvas.ClickButtonPencil", "pencil", "pencil"},
        {"MasterCanvas.ClickButtonPencil", "pencil", "pencil"},
        {"MasterCanvas.ClickButtonRotate", "rotate", "none"},
        {"MasterCanvas.ClickButtonRotate", "rotate", "none"},
        {"MasterCanvas.ClickButtonBucket", "bucket", "bucket"},
    };
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.operation);
        editor.Call(click.operation);
        editor.Step();
        check(click.ring, click.tool);
    }
}
