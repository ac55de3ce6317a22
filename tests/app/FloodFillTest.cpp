// The fill tool's flood-fill mode on the real editor scene: which tiles a press changes, on one
// face and across the faces of a box, on the cape, the elytra and the skin; and its undo step.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "TileSnapshot.h"
#include "core/BucketController.h"
#include "core/ColorController.h"
#include "core/FloodFill.h"
#include "core/RootController.h"
#include "scenes/StateSource.h"

#include <nlohmann/json.hpp>

namespace {

using Engine::Color;
using Main::Controller::FillMode;

// The paint equals none of the colours the tests lay down, so a tile that the fill reaches cannot
// look unchanged when two snapshots are compared.
const Color kPaint{0.9f, 0.1f, 0.5f, 1.0f};
const Color kA{0.2f, 0.2f, 0.2f, 1.0f};   // the clicked colour
const Color kB{0.5f, 0.2f, 0.2f, 1.0f};   // 30 % from A
const Color kC{0.9f, 0.9f, 0.9f, 1.0f};   // 70 % from A
// Differs from Color::Clear() only in its red channel; both have alpha 0. The fill has to treat
// the two as one colour.
const Color kClearRed{1.0f, 0.0f, 0.0f, 0.0f};

using TileSnapshot::Changed;
using TileSnapshot::Key;
using TileSnapshot::Tiles;

// Paints the parts whose name starts with the prefix, because rfind with position 0 can match only
// at the start. The dot in "cape." belongs to the match. Parts without pixel data are skipped. It
// overwrites whole faces, so it has to run before PaintTable.
void PaintBox(EditorFixture& editor, const std::string& prefix, Color color) {
    for (auto* part : editor.runtime.FindObjectsOfType<Main::View::BodyPart>(true)) {
        if (part->name.rfind(prefix, 0) == 0 && part->HasPixelsData()) part->PainAllPixels(color);
    }
}

// Rows from the top; 'A', 'B', 'C', '.' (clear), 'r' (clear red) at tiles [i, j] with j counted
// up from the bottom row of the table, starting at tile [0, 0].
void PaintTable(EditorFixture& editor, const std::string& part, const std::vector<std::string>& rows) {
    // The lookup below uses at(), so a letter that is missing here throws instead of painting a
    // wrong colour.
    const std::map<char, Color> colors{{'A', kA}, {'B', kB}, {'C', kC}, {'.', Color::Clear()}, {'r', kClearRed}};
    for (size_t row = 0; row < rows.size(); ++row) {
        // Flips the row so that a table reads the way the face looks: with three rows, row 0 gets
        // j = 2 and row 2 gets j = 0.
        int j = int(rows.size() - 1 - row);
        for (size_t i = 0; i < rows[row].size(); ++i) editor.Part(part).SetPixelColor(int(i), j, colors.at(rows[row][i]));
    }
}

// Builds the expected tiles with the same Key function that the other expectations use, so the set
// can be compared directly with the result of Changed.
std::set<std::string> Keys(const std::string& part, std::initializer_list<std::pair<int, int>> tiles) {
    std::set<std::string> keys;
    for (auto [i, j] : tiles) keys.insert(Key(part, i, j));
    return keys;
}

Main::Controller::BucketController& Bucket(EditorFixture& editor) { return *editor.parts().bucket; }

// Brings the fill tool into a known state through the editor's own operations. The paint is always
// set to kPaint here, so a test that wants another paint must set it after this call.
void ChooseFill(EditorFixture& editor, FillMode mode, int tolerance, bool across) {
    editor.Call("MasterCanvas.ClickButtonBucket");
    editor.parts().color->UpdateCurrentColor(kPaint);
    // Mode and across-faces have only toggle operations, so each is called only when the current
    // value differs; an unconditional call would switch a correct setting away.
    if (Bucket(editor).mode != mode) editor.Call("Fill.ToggleMode");
    editor.Call("Fill.SetTolerance", tolerance);
    if (Bucket(editor).acrossFaces != across) editor.Call("Fill.ToggleAcrossFaces");
}

// A press held for a few frames, then the release.
void Click(EditorFixture& editor, const std::string& part, int i, int j) {
    editor.Press(editor.ScreenPoint(part, i, j));
    editor.Step(4);
    editor.Release();
}

TEST(FloodFill, ColourDistanceIsTheLargestChannelDifferenceAndClearTilesMatch) {
    using Main::Controller::ColorDistance;
    // A against B differs only in red, 0.5 - 0.2 = 0.3. The next line shows that alpha counts as a
    // channel too: 1.0 - 0.6 = 0.4.
    EXPECT_FLOAT_EQ(ColorDistance(kA, kA), 0.0f);
    EXPECT_FLOAT_EQ(ColorDistance(kA, kB), 0.3f);
    EXPECT_FLOAT_EQ(ColorDistance(kA, Color(0.2f, 0.2f, 0.2f, 0.6f)), 0.4f);
    EXPECT_FLOAT_EQ(ColorDistance(Color::Clear(), kClearRed), 0.0f);
    // Only two clear tiles match regardless of their channels. Clear against the opaque C gives
    // the full alpha difference of 1.0, which is more than the 0.9 of the colour channels.
    EXPECT_FLOAT_EQ(ColorDistance(Color::Clear(), kC), 1.0f);
    EXPECT_TRUE(Main::Controller::WithinTolerance(kA, kB, 0.3f));
    EXPECT_FALSE(Main::Controller::WithinTolerance(kA, kB, 0.29f));
}

// The press lands on the A at [0, 0]. At 0 % only the connected A tiles change. At 50 % the B
// tiles join, being 0.3 from A, while C at 0.7 stays a wall: the B at [4, 2] is reached along the
// bottom row and up column 3, not through the C at [2, 2].
TEST(FloodFill, APressPaintsTheConnectedTilesWithinTheTolerance) {
    // On the front face of the cape; the rest of the cape is C.
    const std::vector<std::string> table = {
        "AACBB",
        "ACCBC",
        "AABBC",
    };
    struct Case {
        const char* name;
        FillMode mode;
        int tolerance;
        std::set<std::string> changed;
    } cases[] = {
        {"same colour", FillMode::Flood, 0, Keys("cape.front", {{0, 0}, {1, 0}, {0, 1}, {0, 2}, {1, 2}})},
        {"50 %", FillMode::Flood, 50,
         Keys("cape.front", {{0, 0}, {1, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {4, 2}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorFixture editor;
        editor.Build();
        PaintBox(editor, "cape.", kC);
        PaintTable(editor, "cape.front", table);
        ChooseFill(editor, c.mode, c.tolerance, false);
        // Taken after the painting and the tool set-up, so the comparison holds only what the
        // press changed.
        auto before = Tiles(editor, "");
        Click(editor, "cape.front", 0, 0);
        EXPECT_EQ(Changed(before, Tiles(editor, "")), c.changed);
        // Changed tells only which tiles differ; this checks that each of them got exactly the
        // chosen paint.
        for (const std::string& key : c.changed) EXPECT_EQ(Tiles(editor, "cape.front").at(key), kPaint) << key;
    }
}

// Does not go through ChooseFill, which would set the mode and hide what the default is. The 2 by
// 2 table gives the face several colours, and all 160 tiles must change all the same.
TEST(FloodFill, TheDefaultModeStillFillsTheWholeFace) {
    EditorFixture editor;
    editor.Build();
    PaintBox(editor, "cape.", kC);
    PaintTable(editor, "cape.front", {"AB", "CA"});
    editor.Call("MasterCanvas.ClickButtonBucket");
    editor.parts().color->UpdateCurrentColor(kPaint);
    EXPECT_EQ(Bucket(editor).mode, FillMode::WholeFace);
    auto before = Tiles(editor, "");
    Click(editor, "cape.front", 0, 0);
    auto changed = Changed(before, Tiles(editor, ""));
    EXPECT_EQ(changed.size(), size_t(10 * 16));
    // The key has to start with the part's name and its bracket, so a tile of any other part fails
    // here even if the count is right.
    for (const std::string& key : changed) EXPECT_EQ(key.rfind("cape.front[", 0), 0u) << key;
}

TEST(FloodFill, AcrossFacesContinuesOverTheEdgesOfTheBoxOnly) {
    // Front column 0 touches the right side (the cape is one pixel thick), whose far edge touches
    // the back's last column; the back's first column touches the left side, which is C like the
    // top and the bottom. With the right side C too, the fill cannot get round: the front and the
    // back are a whole tile apart through the cape.
    for (bool across : {false, true}) {
        // Of the four combinations only across with the right side A gives 48 tiles, 16 on each of
        // three faces. The other three give just the 16 tiles of the front column.
        for (bool rightSideA : {true, false}) {
            SCOPED_TRACE(std::string(across ? "across" : "one face") + (rightSideA ? ", right side A" : ", right side C"));
            EditorFixture editor;
            editor.Build();
            PaintBox(editor, "cape.", kC);
            for (int j = 0; j < 16; ++j) {
                editor.Part("cape.front").SetPixelColor(0, j, kA);
                if (rightSideA) editor.Part("cape.right").SetPixelColor(0, j, kA);
                editor.Part("cape.back").SetPixelColor(9, j, kA);
                // This column has the clicked colour too but is never expected to change: C tiles
                // separate it from column 9 on the back, and the left side next to it is C.
                editor.Part("cape.back").SetPixelColor(0, j, kA);
            }
            ChooseFill(editor, FillMode::Flood, 0, across);
            auto before = Tiles(editor, "");
            // Starts inside the column, so the fill has to spread both up and down to reach all 16
            // rows.
            Click(editor, "cape.front", 0, 5);
            std::set<std::string> expected;
            for (int j = 0; j < 16; ++j) {
                expected.insert(Key("cape.front", 0, j));
                if (!across || !rightSideA) continue;
                expected.insert(Key("cape.right", 0, j));
                expected.insert(Key("cape.back", 9, j));
            }
            EXPECT_EQ(Changed(before, Tiles(editor, "")), expected);
        }
    }
}

// The clear and clear-red tiles are mixed in the two left columns. With tolerance 0 all six change
// from a press in the middle, and the A and C tiles in column 2 stay.
TEST(FloodFill, TransparentTilesCountAsOneColour) {
    EditorFixture editor;
    editor.Build();
    PaintBox(editor, "cape.", kC);
    PaintTable(editor, "cape.front", {".rA", "..C", "r.A"});
    ChooseFill(editor, FillMode::Flood, 0, false);
    auto before = Tiles(editor, "");
    Click(editor, "cape.front", 1, 1);
    EXPECT_EQ(Changed(before, Tiles(editor, "")),
              Keys("cape.front", {{0, 2}, {1, 2}, {0, 1}, {1, 1}, {0, 0}, {1, 0}}));
}

TEST(FloodFill, OneFillIsOneUndoStepAndHoldingDoesNotSpreadIt) {
    EditorFixture editor;
    editor.Build();
    PaintBox(editor, "cape.", kC);
    PaintTable(editor, "cape.front", {"AAC", "BCC"});
    // The paint is within 50 % of C: a fill repeated while the button is held would spread.
    ChooseFill(editor, FillMode::Flood, 50, false);
    // Replaces the paint set by ChooseFill. This grey is 0.4 from A and 0.3 from C, so a second
    // fill starting on a painted tile would take in the C tiles, which the first fill leaves out
    // at 0.7.
    editor.parts().color->UpdateCurrentColor(Color(0.6f, 0.6f, 0.6f, 1.0f));
    auto before = Tiles(editor, "");
    editor.Press(editor.ScreenPoint("cape.front", 0, 1));
    // Moves between [2, 1], a C tile outside the fill, and [1, 1], which is already painted, with
    // the button still down. Neither may start another fill.
    for (int n = 0; n < 5; ++n) editor.MoveTo(editor.ScreenPoint("cape.front", 1 + n % 2, 1));
    editor.Release();
    EXPECT_EQ(Changed(before, Tiles(editor, "")), Keys("cape.front", {{0, 1}, {1, 1}, {0, 0}}));
    ASSERT_EQ(editor.undo().leftStack.size(), 2u);
    // A single undo has to bring back all three tiles, which shows that the fill was recorded as
    // one step.
    editor.Call("UndoRedoController.Undo");
    EXPECT_TRUE(Changed(before, Tiles(editor, "")).empty());
}

TEST(FloodFill, WorksOnTheElytraAndOnTheSkin) {
    struct Case {
        const char* box;
        const char* face;
        std::pair<int, int> tile;
    } cases[] = {{"elytra.", "elytra.back", {3, 5}}, {"body.", "body.back", {3, 5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        EditorFixture editor;
        editor.Build();
        if (std::string(c.box) == "elytra.") {
            editor.Call("Cape.NewSetup", 3);
        } else {
            editor.Call("MasterCanvas.ClickButtonBody");
            editor.Call("PreviewStage.TogglePaintSkin");  // body mode opens on the preview
        }
        editor.Step(2);
        PaintBox(editor, c.box, kA);
        // The whole box has one colour and the fill crosses edges, so one press must reach every
        // face.
        ChooseFill(editor, FillMode::Flood, 0, true);
        auto before = Tiles(editor, "");
        Click(editor, c.face, c.tile.first, c.tile.second);
        auto changed = Changed(before, Tiles(editor, ""));
        EXPECT_EQ(changed.size(), Tiles(editor, c.box).size()) << "every face of the box";
        // Together with the equal count above, this proves that the changed tiles are exactly
        // those of the box.
        for (const std::string& key : changed) EXPECT_EQ(key.rfind(c.box, 0), 0u) << key;
    }
}

// Overloads the tile-key function of the same name. Modifiers go down before the key and come up
// after it, so they are held in the frame that sees the press. The second step lets the release
// register, so the same key can be pressed again.
void Key(EditorFixture& editor, Engine::KeyCode key, bool shift, bool ctrl = false) {
    if (ctrl) editor.input.KeyDown(Engine::KeyCode::LeftControl);
    if (shift) editor.input.KeyDown(Engine::KeyCode::LeftShift);
    editor.input.KeyDown(key);
    editor.Step();
    editor.input.KeyUp(key);
    if (shift) editor.input.KeyUp(Engine::KeyCode::LeftShift);
    if (ctrl) editor.input.KeyUp(Engine::KeyCode::LeftControl);
    editor.Step();
}

// Builds a new state on every call, so each expectation reads the editor as it is at that moment.
nlohmann::json Dump(EditorFixture& editor) {
    nlohmann::json state;
    for (StateSource* source : editor.runtime.FindObjectsOfType<StateSource>()) source->AddToDump(state);
    return state;
}

TEST(FloodFill, KeysAndOptionsFollowTheFillTool) {
    using Engine::KeyCode;
    EditorFixture editor;
    editor.Build();
    auto optionsShown = [&] { return Dump(editor)["fill"]["optionsShown"].get<bool>(); };
    EXPECT_FALSE(optionsShown()) << "the pencil is selected at start";
    Key(editor, KeyCode::B, false);
    EXPECT_TRUE(optionsShown());
    EXPECT_EQ(Dump(editor)["fill"]["mode"], "wholeFace");
    Key(editor, KeyCode::B, true);
    EXPECT_EQ(Dump(editor)["fill"]["mode"], "flood");
    // With Ctrl added, the same keys must leave the mode alone; a mode switch here would show
    // "wholeFace".
    Key(editor, KeyCode::B, true, true);
    EXPECT_EQ(Dump(editor)["fill"]["mode"], "flood");
    EXPECT_TRUE(Dump(editor)["fill"]["acrossFaces"].get<bool>());
    Key(editor, KeyCode::P, false);
    EXPECT_FALSE(optionsShown());
    Key(editor, KeyCode::B, true);  // from another tool: the fill tool, and its mode switched
    EXPECT_TRUE(optionsShown());
    EXPECT_EQ(Dump(editor)["fill"]["mode"], "wholeFace");

    // Eleven steps up must stop at 100. The single step down then gives 90, so no excess above 100
    // was kept. A negative value set directly becomes 0.
    for (int n = 0; n < 11; ++n) editor.Call("Fill.ToleranceUp");
    EXPECT_EQ(Dump(editor)["fill"]["tolerance"], 100);
    editor.Call("Fill.ToleranceDown");
    EXPECT_EQ(Dump(editor)["fill"]["tolerance"], 90);
    editor.Call("Fill.SetTolerance", -5);
    EXPECT_EQ(Dump(editor)["fill"]["tolerance"], 0);
}

}  // namespace
