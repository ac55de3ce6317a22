// The colour screens on the real editor scene: the chooser, the palette, the free picker with its
// control and eyedropper, the simple panel; driven by pointer input and named operations.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "EditorFixture.h"
#include "core/ColorController.h"
#include "core/RootController.h"
#include "core/SoundController.h"
#include "engine/services/Audio.h"
#include "engine/services/AudioClip.h"
#include "engine/services/SilentOutput.h"
#include "engine/ui/Button.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "scenes/ColorScreens.h"
#include "screens/ColorCell.h"
#include "screens/ColorGrid.h"
#include "screens/ColorGridCanvas.h"
#include "screens/ColorOptionCanvas.h"
#include "screens/ColorPickerCanvas.h"
#include "screens/ColorPickerNewCanvas.h"

namespace {

using Engine::Color;

constexpr glm::vec2 kBackdrop{1260.0f, 20.0f};  // neither a tile nor a widget of the main screen
// The paint colour of a freshly built scene. Tests compare with it to show that nothing has been
// applied yet.
const Color kStartColor = Main::Controller::ColorController::HexToColor("3B99D8");

// What the picker's field shows for a colour.
std::string FieldText(Color color) {
    // ColorToHex gives six digits without '#' and leaves alpha out, so a half-transparent colour
    // has the same text as the opaque one.
    std::string text = "#";
    text += Engine::ColorToHex(color);
    return text;
}

Color Bytes(int r, int g, int b) { return Color::FromColor32({uint8_t(r), uint8_t(g), uint8_t(b), 255}); }

// Gives each test its own built editor. Gestures go in as pointer and key input at screen
// positions worked out from the live layout, and sounds are observed through the play count of the
// silent audio output.
struct ColorScreens : ::testing::Test {
    EditorFixture editor;
    Engine::SilentOutput* output = nullptr;

    void SetUp() override {
        editor.Build();
        // The clip holds 64 zero samples: it gives the click sound something to play, so that each
        // click can be counted.
        parts().controller->sound->clickSound =
            std::make_shared<Engine::AudioClip>("click", std::vector<int16_t>(64, 0));
        // The cast yields null if the runtime uses another output. The fatal check then keeps the
        // test body from running, so clicks() never follows a null pointer.
        output = dynamic_cast<Engine::SilentOutput*>(&editor.runtime.GetService<Engine::Audio>().output());
        ASSERT_NE(output, nullptr);
    }

    Scenes::EditorParts& parts() { return editor.parts(); }
    Main::View::ColorPickerNewCanvas& picker() { return *parts().colorPicker; }
    Engine::ColorPicker& control() { return *picker().colorPicker; }
    Color paint() { return parts().color->currentColor; }
    // A running total since the start, so tests take the count before an action and look at the
    // difference.
    size_t clicks() const { return output->playCount(); }

    template <typename Screen>
    static bool Shown(const Screen* screen) {
        return screen->gameObject().activeSelf();
    }
    // Activates the screen directly instead of through its operation, so no click sound is played.
    // The step gives the screen a frame to start and lay itself out before pointer positions are
    // taken from it.
    template <typename Screen>
    void Show(Screen* screen) {
        screen->gameObject().SetActive(true);
        editor.Step();
    }

    // The object must carry a RectTransform; the result is in screen coordinates, ready for
    // pointer input.
    static glm::vec2 Centre(const Engine::SceneObject& object) {
        return object.GetComponent<Engine::RectTransform>()->GetScreenRect().center();
    }
    // Maps a fraction to a screen point: {0, 0} is the rectangle's origin, {1, 1} the opposite
    // corner and {0.5, 0.5} the middle.
    static glm::vec2 At(const Engine::RectTransform& part, glm::vec2 fraction) {
        Engine::Rect r = part.GetScreenRect();
        return r.position() + fraction * r.size();
    }
    // The button of that name on a screen.
    static Engine::SceneObject& ButtonOn(const Engine::Component& screen, const std::string& name) {
        // Returns the first match, so a name should be unique within its screen.
        for (auto* button : screen.gameObject().GetComponentsInChildren<Engine::Button>(true)) {
            if (button->gameObject().name == name) return button->gameObject();
        }
        // This failure does not stop the test. The screen's own object is returned only because a
        // reference must refer to something.
        ADD_FAILURE() << "no button " << name;
        return screen.gameObject();
    }
    // Press and release are each followed by a frame, so the interface sees them as two separate
    // events. Button 0 is the left one and 1 the right.
    void Click(glm::vec2 at, int button = 0) {
        editor.input.Press(at, button);
        editor.Step();
        editor.input.Release(button);
        editor.Step();
    }
    void Click(const Engine::SceneObject& object) { Click(Centre(object)); }
    void Drag(glm::vec2 from, glm::vec2 to) {
        editor.Press(from);
        editor.MoveTo(to);
        editor.Release();
    }

    Main::View::Palette::ColorGrid& grid() {
        // Looks inside the palette even while it is hidden, as it is in a new scene.
        return *parts().colorGridCanvas->gameObject().GetComponentInChildren<Main::View::Palette::ColorGrid>(true);
    }

    // The free picker opened and its area dragged to a new colour; returns that colour.
    Color OpenPickerAndMoveIt() {
        editor.Call("ColorController.OpenColorPicker");
        editor.Step();
        // Across the area runs saturation and up it runs value, so the drag ends at s = 0.3 and v
        // = 0.6. It starts well away from there, so the result shows that the control followed the
        // movement and not just the press.
        Drag(At(*control().saturationValueArea, {0.9f, 0.9f}), At(*control().saturationValueArea, {0.3f, 0.6f}));
        return control().color;
    }
};

TEST_F(ColorScreens, ChooserButtonsOpenTheirScreenWithAClick) {
    const struct {
        const char* button;
        bool palette, picker;
    } cases[] = {
        {"buttonGrid", true, false},
        {"buttonGradient", false, true},
        {"buttonCancel", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Each button closes the chooser, so it has to be shown again for every case.
        Show(parts().colorOptionCanvas);
        size_t before = clicks();
        Click(ButtonOn(*parts().colorOptionCanvas, c.button));
        EXPECT_FALSE(Shown(parts().colorOptionCanvas));
        EXPECT_EQ(Shown(parts().colorGridCanvas), c.palette);
        EXPECT_EQ(Shown(parts().colorPicker), c.picker);
        EXPECT_EQ(clicks(), before + 1);
        // Opening or cancelling a screen must leave the paint colour alone.
        EXPECT_EQ(paint(), kStartColor);
        // Closes whatever this case opened, so the next case does not find it still showing.
        parts().colorGridCanvas->gameObject().SetActive(false);
        parts().colorPicker->gameObject().SetActive(false);
    }
}

TEST_F(ColorScreens, TappingTheFirstPaletteCellMakesItThePaintColourSilently) {
    Show(parts().colorOptionCanvas);
    Click(ButtonOn(*parts().colorOptionCanvas, "buttonGrid"));
    ASSERT_TRUE(Shown(parts().colorGridCanvas));
    ASSERT_EQ(grid().cells().size(), 56u);
    // Counted after the chooser button, which plays a click of its own; only the tap on the cell
    // is measured.
    size_t before = clicks();
    Click(grid().cells()[0]->gameObject());
    const Color want{0x65 / 255.0f, 0x18 / 255.0f, 0x19 / 255.0f, 1.0f};
    EXPECT_EQ(paint(), want);
    EXPECT_FALSE(Shown(parts().colorGridCanvas));
    EXPECT_FALSE(Shown(parts().colorPicker));
    // The picker is hidden, yet its field, colour and control have already followed the new paint
    // colour.
    EXPECT_EQ(picker().colorInput->text(), "#651819");
    EXPECT_EQ(picker().currentColor, want);
    EXPECT_EQ(control().color, want);
    EXPECT_EQ(clicks(), before);
}

TEST_F(ColorScreens, PaletteHoldsTheFiftySixColoursInRowsOfSeven) {
    // Indices run row by row: 10 is the fourth cell of the second row, as 10 = 1 * 7 + 3.
    const struct {
        int index;
        const char* hex;
        Color color;
    } cases[] = {
        {0, "#651819", Bytes(0x65, 0x18, 0x19)},  {1, "#9D2529", Bytes(0x9d, 0x25, 0x29)},
        {3, "#000000", Bytes(0, 0, 0)},           {10, "#3B3B3B", Bytes(0x3b, 0x3b, 0x3b)},
        {27, "#976051", Bytes(0x97, 0x60, 0x51)}, {52, "#FFFEFF", Bytes(0xff, 0xfe, 0xff)},
        {55, "#FED6C7", Bytes(0xfe, 0xd6, 0xc7)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        // A successful pick closes the palette, so every round opens it again.
        Show(parts().colorGridCanvas);
        editor.Call("ColorGridCanvas.ClickCell", c.index);
        EXPECT_EQ(paint(), c.color);
        EXPECT_EQ(grid().cells()[size_t(c.index)]->color, c.color);
        EXPECT_EQ(picker().colorInput->text(), c.hex);
        EXPECT_FALSE(Shown(parts().colorGridCanvas));
    }
    ASSERT_EQ(grid().cells().size(), 56u);
    EXPECT_EQ(grid().gameObject().transform().childCount(), 56);
    // The positions below need the palette active and laid out, and the last pick closed it.
    Show(parts().colorGridCanvas);
    auto centre = [&](int n) { return Centre(grid().cells()[size_t(n)]->gameObject()); };
    EXPECT_FLOAT_EQ(centre(7).x, centre(0).x);  // the second row starts below the first
    // Screen y grows upwards, so a lower row has the smaller y.
    EXPECT_LT(centre(7).y, centre(0).y);
    EXPECT_FLOAT_EQ(centre(6).y, centre(0).y);
    EXPECT_GT(centre(6).x, centre(5).x);
    // 49 = 7 * 7 begins the eighth row and 55 = 49 + 6 ends it. Equal heights show that the last
    // row is full.
    EXPECT_FLOAT_EQ(centre(55).y, centre(49).y);

    editor.Call("ColorGridCanvas.ClickCell", 56);  // no such cell: logged, nothing changes
    // The valid indices end at 55. The last listed colour stays, and the palette stays open
    // because only a real pick closes it.
    EXPECT_EQ(paint(), cases[std::size(cases) - 1].color);
    EXPECT_TRUE(Shown(parts().colorGridCanvas));
}

TEST_F(ColorScreens, ScriptsCanPickACellBeforeThePaletteWasEverShown) {
    // No frame has shown the palette yet, so the operation itself has to see to it that the cells
    // exist.
    editor.Call("ColorGridCanvas.ClickCell", 1);
    EXPECT_EQ(paint(), Bytes(0x9d, 0x25, 0x29));
    Show(parts().colorGridCanvas);  // starting later builds nothing more
    EXPECT_EQ(grid().cells().size(), 56u);
    // A second build on starting would leave 112 children here.
    EXPECT_EQ(grid().gameObject().transform().childCount(), 56);
}

TEST_F(ColorScreens, PaletteCancelAndMoreColours) {
    Show(parts().colorGridCanvas);
    size_t before = clicks();
    Click(ButtonOn(*parts().colorGridCanvas, "buttonCancel"));
    EXPECT_FALSE(Shown(parts().colorGridCanvas));
    EXPECT_FALSE(Shown(parts().colorPicker));
    EXPECT_EQ(clicks(), before + 1);

    editor.Call("ColorGridCanvas.ClickCell", 21);  // 2d7b2d
    // Paint is now a green unlike the start colour, so the checks on the picker below hold only if
    // it opens on the present paint colour. The pick ran while the palette was hidden, hence the
    // Show.
    Show(parts().colorGridCanvas);
    before = clicks();
    Click(ButtonOn(*parts().colorGridCanvas, "buttonMoreColor"));
    EXPECT_FALSE(Shown(parts().colorGridCanvas));
    EXPECT_TRUE(Shown(parts().colorPicker));
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_EQ(control().color, paint());
    EXPECT_EQ(picker().currentColor, paint());
    EXPECT_EQ(picker().colorInput->text(), "#2D7B2D");
}

TEST_F(ColorScreens, PickerStartsOnThePaintColourAndFollowsItsControl) {
    // Holds before the picker has ever been opened.
    EXPECT_EQ(control().color, kStartColor);
    EXPECT_EQ(picker().colorInput->text(), "#3B99D8");
    Color moved = OpenPickerAndMoveIt();
    EXPECT_FALSE(moved == kStartColor);
    // The drag ends on a screen position, so the values are compared within 0.01 rather than
    // exactly.
    EXPECT_NEAR(control().hsv().s, 0.3f, 0.01f);
    EXPECT_NEAR(control().hsv().v, 0.6f, 0.01f);
    EXPECT_EQ(picker().currentColor, moved);
    // The preview, the field and the stored colour all have to move with the control.
    EXPECT_EQ(picker().colorImage->color, moved);
    EXPECT_EQ(picker().colorInput->text(), FieldText(moved));
    EXPECT_EQ(paint(), kStartColor);  // only OK makes it the paint colour
}

TEST_F(ColorScreens, OkAppliesTheMovedColourSilentlyAndCancelKeepsThePaintColourWithAClick) {
    const struct {
        const char* button;
        bool applied;
        size_t clicks;
    } cases[] = {{"buttonOk", true, 0}, {"buttonCancel", false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Read anew in each round, because OK in the first one changes the paint colour that
        // Cancel must keep in the second.
        Color before = paint();
        Color moved = OpenPickerAndMoveIt();
        // Taken after the picker is open and moved, so that only the button's own sound counts.
        size_t clicksBefore = clicks();
        Click(ButtonOn(picker(), c.button));
        EXPECT_FALSE(Shown(parts().colorPicker));
        EXPECT_EQ(paint(), c.applied ? moved : before);
        EXPECT_EQ(clicks(), clicksBefore + c.clicks);
    }
}

TEST_F(ColorScreens, ReturnConfirmsThePicker) {
    Color moved = OpenPickerAndMoveIt();
    // The key is held for one frame and released for the next, so the picker sees a single press.
    // The text field has no focus here, so Return goes straight to confirming.
    editor.input.KeyDown(Engine::KeyCode::Return);
    editor.Step();
    editor.input.KeyUp(Engine::KeyCode::Return);
    editor.Step();
    EXPECT_FALSE(Shown(parts().colorPicker));
    EXPECT_EQ(paint(), moved);
}

TEST_F(ColorScreens, AlphaBelowOneShowsSixDigitsAndReachesThePaintColour) {
    editor.Call("ColorController.OpenColorPicker");
    editor.Step();
    // The middle of the bar stands for an alpha of about one half.
    Click(At(*control().alphaBar, {0.5f, 0.5f}));
    EXPECT_NEAR(picker().currentColor.a, 0.5f, 0.01f);
    const std::string hex = picker().colorInput->text();
    EXPECT_EQ(hex, "#3B99D8");  // the colour itself is as it was
    Click(ButtonOn(picker(), "buttonOk"));
    EXPECT_NEAR(paint().a, 0.5f, 0.01f);
    // Compared exactly: OK hands over the picker's colour with its alpha, although the field never
    // showed that alpha.
    EXPECT_EQ(paint(), picker().currentColor);
    EXPECT_EQ(Engine::ColorToHex(paint()), "3B99D8");
}

TEST_F(ColorScreens, TypedHexIsTakenWithTheAlphaAndReturnConfirmsIt) {
    editor.Call("ColorController.OpenColorPicker");
    editor.Step();
    // Set once for all the cases: typed digits replace red, green and blue only, so every expected
    // colour keeps 0.5.
    control().PickAlpha(0.5f);
    // The order matters. The two rejected texts expect the red left by the case before them; five
    // digits are too few, and eight are refused although the history accepts them.
    const struct {
        const char* typed;
        const char* shown;
        Color color;
    } cases[] = {
        {"#00FF00", "#00FF00", Color(0, 1, 0, 0.5f)},
        {"ff0000", "#FF0000", Color(1, 0, 0, 0.5f)},
        {"#00FF0", "#FF0000", Color(1, 0, 0, 0.5f)},     // not a colour: the text goes back
        {"#00FF0011", "#FF0000", Color(1, 0, 0, 0.5f)},  // no alpha digits in this field
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        editor.Call("ColorPickerNewCanvas.ApplyHexInput", std::string(c.typed));
        EXPECT_EQ(picker().colorInput->text(), c.shown);
        EXPECT_EQ(picker().currentColor, c.color);
        EXPECT_EQ(control().color, c.color);
    }

    // By hand: focus the field, clear it, type, Return ends the edit and then confirms.
    Click(Centre(picker().colorInput->gameObject()));
    ASSERT_TRUE(picker().colorInput->isFocused());
    // Moves the caret behind the last character, so that Backspace can reach the whole text.
    editor.input.KeyDown(Engine::KeyCode::End);
    editor.Step();
    editor.input.KeyUp(Engine::KeyCode::End);
    // The field holds "#FF0000", seven characters; the eighth Backspace meets an empty field and
    // does nothing.
    for (int n = 0; n < 8; ++n) {
        editor.input.KeyDown(Engine::KeyCode::Backspace);
        editor.Step();
        editor.input.KeyUp(Engine::KeyCode::Backspace);
    }
    editor.input.Type("#123456");
    editor.Step();
    EXPECT_EQ(picker().colorInput->text(), "#123456");
    // Typing a complete colour does not close the picker; that takes the Return below.
    EXPECT_TRUE(Shown(parts().colorPicker));
    // One press does both jobs, and the edit must end first, or the picker would confirm the
    // colour from before the typing.
    editor.input.KeyDown(Engine::KeyCode::Return);
    editor.Step();
    editor.input.KeyUp(Engine::KeyCode::Return);
    editor.Step();
    EXPECT_FALSE(Shown(parts().colorPicker));
    Color typed = Bytes(0x12, 0x34, 0x56);
    // The alpha picked at the start has survived every typed text.
    typed.a = 0.5f;
    EXPECT_EQ(paint(), typed);
}

TEST_F(ColorScreens, ScreensKeepThePencilOffTheModel) {
    // Read before any stroke, as the value each blocked stroke must leave behind.
    const Color tile = editor.TileColor("cape.front", 4, 4);
    // A strong colour unlike the tile's, so a stroke that got through would show.
    parts().color->UpdateCurrentColor(Color(0.9f, 0.1f, 0.5f, 1.0f));
    Engine::Component* screens[] = {parts().colorOptionCanvas, parts().colorGridCanvas, parts().colorPicker};
    for (Engine::Component* screen : screens) {
        SCOPED_TRACE(screen->gameObject().name);
        Show(screen);
        // Real pointer input over the model, with one screen open at a time.
        editor.Stroke("cape.front", {{4, 4}, {5, 4}});
        EXPECT_EQ(editor.TileColor("cape.front", 4, 4), tile);
        // The next screen is tested alone; the frame lets the closing take effect first.
        screen->gameObject().SetActive(false);
        editor.Step();
    }
    // The counterpart that gives the loop its meaning: the same tile can be painted, so it was the
    // open screens that held the pencil back.
    editor.Stroke("cape.front", {{4, 4}});  // and without them the pencil paints
    EXPECT_EQ(editor.TileColor("cape.front", 4, 4), Color(0.9f, 0.1f, 0.5f, 1.0f));
}

TEST_F(ColorScreens, EyedropperTakesATileColourAndBringsTheCardBack) {
    const Color tileColor{0.2f, 0.6f, 0.4f, 1.0f};
    // Written straight into the part, so the paint colour stays at its start value and the two
    // cannot be confused.
    editor.Part("cape.front").SetPixelColor(3, 5, tileColor);
    editor.Call("ColorController.OpenColorPicker");
    editor.Step();
    // While armed, the card makes way for the layer with the hint, so the model can be seen and
    // clicked.
    auto armed = [&] {
        EXPECT_TRUE(picker().eyedropperArmed());
        EXPECT_FALSE(picker().card->activeSelf());
        EXPECT_TRUE(picker().eyedropperLayer->activeSelf());
    };
    // The picker screen itself stays open throughout; only the card and the layer change places.
    auto back = [&] {
        EXPECT_FALSE(picker().eyedropperArmed());
        EXPECT_TRUE(picker().card->activeSelf());
        EXPECT_FALSE(picker().eyedropperLayer->activeSelf());
        EXPECT_TRUE(Shown(parts().colorPicker));
    };

    Click(Centre(control().eyedropperButton->gameObject()));
    armed();
    // The controller must refuse editing here, otherwise the click that takes a colour would also
    // paint.
    EXPECT_FALSE(parts().controller->AllowAction());
    Click(editor.ScreenPoint("cape.front", 3, 5));
    back();
    EXPECT_EQ(picker().currentColor, tileColor);
    EXPECT_EQ(control().color, tileColor);
    EXPECT_EQ(picker().colorInput->text(), FieldText(tileColor));
    EXPECT_EQ(editor.TileColor("cape.front", 3, 5), tileColor);  // nothing painted
    // Taking a colour changes the picker only. The paint colour waits for OK at the end of the
    // test.
    EXPECT_EQ(paint(), kStartColor);

    // Off the model, a right-click and the hint's Cancel each just bring the card back.
    const Color kept = picker().currentColor;
    Click(Centre(control().eyedropperButton->gameObject()));
    armed();
    Click(kBackdrop);
    back();
    Click(Centre(control().eyedropperButton->gameObject()));
    armed();
    // The pointer is over a tile, where a left click would take the colour; the right button
    // cancels instead.
    Click(editor.ScreenPoint("cape.front", 6, 6), 1);
    back();
    Click(Centre(control().eyedropperButton->gameObject()));
    armed();
    Click(picker().eyedropperLayer->GetComponentInChildren<Engine::Button>()->gameObject());
    back();
    EXPECT_EQ(picker().currentColor, kept);

    // OK still works after the cancelled attempts and applies the colour taken first.
    Click(ButtonOn(picker(), "buttonOk"));
    EXPECT_EQ(paint(), tileColor);
}

TEST_F(ColorScreens, ClosingThePickerWhileArmedDisarmsIt) {
    editor.Call("ColorController.OpenColorPicker");
    editor.Step();
    // Armed through the operation, which hides the card just as the button does.
    editor.Call("ColorPickerNewCanvas.BeginEyedropper");
    EXPECT_TRUE(picker().eyedropperArmed());
    editor.Call("ColorPickerNewCanvas.ClickButtonCancel");
    EXPECT_FALSE(picker().eyedropperArmed());
    editor.Call("ColorController.OpenColorPicker");
    // Without the reset on closing, the picker would come back with its card still hidden.
    EXPECT_TRUE(picker().card->activeSelf());
    EXPECT_FALSE(picker().eyedropperLayer->activeSelf());
}

TEST_F(ColorScreens, SimplePanelShowsItsColourWhenItStartsAndWhenTold) {
    Main::View::ColorPickerCanvas& panel = *parts().colorPickerPanel;
    EXPECT_FALSE(Shown(&panel));
    // Set while the panel is hidden, so showing it has to bring the colour into the widgets.
    panel.currentColor = Bytes(0x12, 0x34, 0xab);
    Show(&panel);
    // This field shows the digits without '#', unlike the one in the free picker.
    EXPECT_EQ(panel.colorInput->text(), "1234AB");
    EXPECT_EQ(panel.colorImage->color, Bytes(0x12, 0x34, 0xab));
    panel.UpdateColor(Color(1.0f, 0.5f, 0.0f, 0.25f));
    // 0.5 * 255 = 127.5 rounds up to 128 = 0x80. The alpha of 0.25 is kept in currentColor but not
    // shown.
    EXPECT_EQ(panel.colorInput->text(), "FF8000");
    EXPECT_EQ(panel.currentColor, Color(1.0f, 0.5f, 0.0f, 0.25f));
    // Both widgets are optional: without them UpdateColor must still store the colour.
    panel.colorImage = nullptr;
    panel.colorInput = nullptr;
    panel.UpdateColor(Color::Black());
    EXPECT_EQ(panel.currentColor, Color::Black());
}

TEST_F(ColorScreens, StateDump) {
    // A snapshot of this moment, so it has to be taken again after every change below.
    nlohmann::json state = Scenes::ColorScreensState(parts());
    EXPECT_EQ(state["option"], false);
    EXPECT_EQ(state["palette"], false);
    EXPECT_EQ(state["picker"]["visible"], false);
    EXPECT_EQ(state["picker"]["hex"], "#3B99D8");
    // The colour is an array of red, green, blue and alpha, so index 3 is alpha.
    ASSERT_EQ(state["picker"]["currentColor"].size(), 4u);
    EXPECT_FLOAT_EQ(state["picker"]["currentColor"][0].get<float>(), kStartColor.r);
    EXPECT_FLOAT_EQ(state["picker"]["currentColor"][3].get<float>(), 1.0f);
    // Show does not close other screens, so both flags can be true together.
    Show(parts().colorGridCanvas);
    Show(parts().colorOptionCanvas);
    state = Scenes::ColorScreensState(parts());
    EXPECT_EQ(state["option"], true);
    EXPECT_EQ(state["palette"], true);
    // The pick closes the palette and sets the paint colour, which the picker's hex then reports.
    editor.Call("ColorGridCanvas.ClickCell", 0);
    editor.Call("ColorController.OpenColorPicker");
    state = Scenes::ColorScreensState(parts());
    EXPECT_EQ(state["palette"], false);
    EXPECT_EQ(state["picker"]["visible"], true);
    EXPECT_EQ(state["picker"]["hex"], "#651819");
}

TEST_F(ColorScreens, EveryColourScreenOperationIsListedAndRegistered) {
    auto& registry = editor.runtime.GetService<Engine::OperationRegistry>();
    std::set<std::string> listed;
    // One direction of the check: whatever is listed must be registered and have a text for its
    // effect. The comparison of the two sets below covers the other, so an operation registered
    // but not listed fails too.
    for (const auto& operation : Scenes::ColorOperationList()) {
        listed.insert(operation.name);
        EXPECT_TRUE(registry.Has(operation.name)) << operation.name;
        EXPECT_STRNE(operation.effect, "") << operation.name;
    }
    std::set<std::string> ours;
    for (const std::string& name : registry.Names()) {
        // The dot ends each class name, so operations of other classes with a longer name do not
        // slip in.
        for (const char* prefix :
             {"ColorOptionCanvas.", "ColorGridCanvas.", "ColorPickerNewCanvas.", "ColorPickerCanvas."}) {
            if (name.starts_with(prefix)) ours.insert(name);
        }
    }
    EXPECT_EQ(ours, listed);
    EXPECT_EQ(registry.KindOf("ColorGridCanvas.ClickCell").value(), Engine::ArgumentKind::Int);
    EXPECT_EQ(registry.KindOf("ColorPickerNewCanvas.ApplyHexInput").value(), Engine::ArgumentKind::String);
}

// The grid on its own: one copy of the template per colour, in order, placed by the grid.
TEST(ColorGridCells, CopiesTheTemplateOncePerColourKeepingTheLocalPlace) {
    Engine::Runtime runtime;
    Engine::SceneObject& object = runtime.CreateObject("grid");
    // The grid stands away from the origin, so local and world places differ. A cell that kept its
    // world place on being attached would end up at local x = 5 - 100 = -95.
    object.transform().SetLocalPosition({100.0f, 0.0f, 0.0f});
    auto& grid = object.AddComponent<Main::View::Palette::ColorGrid>();
    // Digits may be of either case, but a '#' or a letter beyond F makes the entry invalid. An
    // invalid entry still gets its cell, in the clear colour, so the later ones keep their index.
    grid.colorHex = {"zz0000", "00ff00", "#00ff00", "0000FF"};
    int copies = 0;
    // Called once per colour to make a fresh cell. The counter is captured by reference and must
    // outlive the grid's use of it.
    grid.colorCellTemplate = [&copies](Engine::Runtime& rt) -> Main::View::ColorCell& {
        ++copies;
        Engine::SceneObject& cell = rt.CreateObject("cell");
        cell.transform().SetLocalPosition({5.0f, 6.0f, 0.0f});
        // The cell's colour is shown through this image, which is checked below.
        cell.AddComponent<Engine::Image>();
        return cell.AddComponent<Main::View::ColorCell>();
    };
    runtime.Step(1.0f / 60);
    // The explicit call comes between two frames; the cells must still be built only once, giving
    // four copies and not eight.
    grid.BuildCells();
    runtime.Step(1.0f / 60);
    ASSERT_EQ(copies, 4);
    ASSERT_EQ(grid.cells().size(), 4u);
    const Color want[] = {Color::Clear(), Color::Green(), Color::Clear(), Color::Blue()};
    for (size_t n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        Main::View::ColorCell& cell = *grid.cells()[n];
        EXPECT_EQ(cell.color, want[n]);
        EXPECT_EQ(cell.gameObject().GetComponent<Engine::Image>()->color, want[n]);
        // The order of the children must match the order of the colours, since the grid places
        // them by it.
        EXPECT_EQ(object.transform().GetChild(int(n)), &cell.transform());
        EXPECT_EQ(cell.transform().localPosition(), glm::vec3(5.0f, 6.0f, 0.0f));
    }
}

}  // namespace
