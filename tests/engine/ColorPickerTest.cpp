// The colour-picker control: HSV conversion, its text forms, and the parts driven by pointer
// input through the event system.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/Runtime.h"
#include "engine/gfx/Texture.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
namespace {

// Compares colours as they end up in 8 bits per channel, so float noise too small to change a byte
// does not count.
bool SameBytes(Color a, Color b) { return a.ToColor32() == b.ToColor32(); }

TEST(ColorPickerHsv, KnownColoursBothWays) {
    // Hue is a fraction of a full turn, so orange, halfway from red to yellow, is 1/12. For {0.5,
    // 0.25, 0.25} the value is the largest channel, 0.5, and the saturation (0.5 - 0.25) / 0.5 =
    // 0.5. Greys have no hue and black no saturation either; those come out as 0.
    const struct {
        Color rgb;
        Hsv hsv;
    } cases[] = {
        {{1, 0, 0}, {0, 1, 1}},
        {{1, 0.5f, 0}, {1.0f / 12, 1, 1}},
        {{1, 1, 0}, {1.0f / 6, 1, 1}},
        {{0, 1, 0}, {1.0f / 3, 1, 1}},
        {{0, 1, 1}, {0.5f, 1, 1}},
        {{0, 0, 1}, {2.0f / 3, 1, 1}},
        {{1, 0, 1}, {5.0f / 6, 1, 1}},
        {{0.5f, 0.25f, 0.25f}, {0, 0.5f, 0.5f}},
        {{0.5f, 0.5f, 0.5f}, {0, 0, 0.5f}},
        {{0, 0, 0}, {0, 0, 0}},
        {{1, 1, 1}, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rgb.r << "," << c.rgb.g << "," << c.rgb.b);
        Hsv got = RgbToHsv(c.rgb);
        EXPECT_NEAR(got.h, c.hsv.h, 1e-6f);
        EXPECT_NEAR(got.s, c.hsv.s, 1e-6f);
        EXPECT_NEAR(got.v, c.hsv.v, 1e-6f);
        // Goes back from the listed HSV and not from the computed one, so an error in one
        // direction cannot hide one in the other. Alpha is simply passed through.
        EXPECT_EQ(HsvToRgb(c.hsv, 0.25f), Color(c.rgb.r, c.rgb.g, c.rgb.b, 0.25f));
    }
    EXPECT_EQ(HsvToRgb({1.0f, 1.0f, 1.0f}), Color::Red());  // the top of the hue bar is red again
    // Hue wraps round, so only its fraction matters.
    EXPECT_EQ(HsvToRgb({1.25f, 1.0f, 1.0f}), HsvToRgb({0.25f, 1.0f, 1.0f}));
}

TEST(ColorPickerHsv, EveryByteColourOnACoarseLatticeSurvivesTheRoundTrip) {
    int checked = 0;
    // The steps 15, 17 and 5 all divide 255, so each channel runs from 0 to 255 inclusive and the
    // greys and fully saturated colours at the corners are covered.
    for (int r = 0; r < 256; r += 15) {
        for (int g = 0; g < 256; g += 17) {
            for (int b = 0; b < 256; b += 5) {
                Color c = Color::FromColor32({uint8_t(r), uint8_t(g), uint8_t(b), 255});
                Hsv hsv = RgbToHsv(c);
                // A computed hue stays below 1, although HsvToRgb accepts 1 as red. Reds with a
                // little blue are where a hue could round up to a full turn.
                ASSERT_TRUE(hsv.h >= 0.0f && hsv.h < 1.0f) << r << "," << g << "," << b;
                ASSERT_TRUE(SameBytes(HsvToRgb(hsv), c)) << r << "," << g << "," << b;
                ++checked;
            }
        }
    }
    // 255/15 + 1, 255/17 + 1 and 255/5 + 1 values: 14976 colours in all.
    EXPECT_EQ(checked, 18 * 16 * 52);
}

TEST(ColorPickerText, HexRoundsHalvesToEvenAndLeavesAlphaOut) {
    // Each channel is scaled to 0..255 and an exact half goes to the even neighbour, so 1.5 and
    // 2.5 both give 02, 253.5 gives FE and 252.5 gives FC. Always rounding up would break the rows
    // that end in an even number below the half.
    const struct {
        Color color;
        const char* hex;
    } cases[] = {
        {{1, 0.5f, 0, 1}, "FF8000"},          // 127.5 -> 128
        {{126.5f / 255, 0, 0, 1}, "7E0000"},  // 126.5 -> 126
        {{0, 1.5f / 255, 2.5f / 255, 1}, "000202"},
        {{0, 0, 253.5f / 255, 1}, "0000FE"},
        {{0, 252.5f / 255, 0, 1}, "00FC00"},
        {{2.0f, -1.0f, 0.2f, 0.3f}, "FF0033"},  // clamped; alpha not written
        {{0x65 / 255.0f, 0x18 / 255.0f, 0x19 / 255.0f, 0.0f}, "651819"},
    };
    for (const auto& c : cases) EXPECT_EQ(ColorToHex(c.color), c.hex);
}

TEST(ColorPickerText, ParsesHtmlHexOnly) {
    // The text must be a # followed by exactly six or eight hex digits; with six, alpha is 255.
    // The rows with a space or a plus sign are there because number parsers such as strtol skip or
    // accept these.
    const struct {
        const char* text;
        bool ok;
        Color32 bytes;
    } cases[] = {
        {"#651819", true, {0x65, 0x18, 0x19, 255}},
        {"#9d2529", true, {0x9d, 0x25, 0x29, 255}},
        {"#FFFEFF", true, {255, 254, 255, 255}},
        {"#11223344", true, {0x11, 0x22, 0x33, 0x44}},
        {"651819", false, {}},
        {"#65181", false, {}},
        {"#6518190", false, {}},
        {"#65181g", false, {}},
        {"#", false, {}},
        {"", false, {}},
        {"# 51819", false, {}},
        {"#+51819", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto parsed = ParseHtmlColor(c.text);
        // An assertion, because the bytes below are read from the parsed value and only exist when
        // parsing succeeded.
        ASSERT_EQ(parsed.has_value(), c.ok);
        if (c.ok) {
            EXPECT_EQ(parsed->ToColor32(), c.bytes);
        }
    }
}

// The control on an unscaled canvas, centred on the 1280x720 screen.
struct ColorPickerControl : ::testing::Test {
    // The members are initialised in the order they are declared, and each builds on earlier ones:
    // the input comes from the runtime, the scripted source drives that input, and the picker is
    // built under the canvas. Moving one above what it uses would break the fixture.
    Runtime runtime;
    Input& input = runtime.GetService<Input>();
    ScriptedInput source{input};
    SceneObject& root = runtime.CreateObject("canvas");
    Canvas& canvas = root.AddComponent<Canvas>();
    ColorPicker& picker = ColorPicker::Build(runtime, root.transform());
    // Every colour the picker has announced, oldest first. Tests clear it before the action they
    // want to measure.
    std::vector<Color> changes;
    int eyedropperCalls = 0;

    ColorPickerControl() {
        picker.onColorChanged.AddListener([this](Color c) { changes.push_back(c); });
        picker.onEyedropper.AddListener([this] { ++eyedropperCalls; });
        // Runs one frame before the test body, so that the tests start from a control that has
        // been through an update.
        Frame();
    }

    // Input set on the scripted source is acted on when the next frame runs, so the tests call
    // this after each press, move or release.
    void Frame() { runtime.Step(1.0f / 60); }

    // The screen point at a fraction of a part, with (0, 0) at the rect's origin. Fractions
    // outside 0..1 give points beyond the part, which the drag test uses.
    static glm::vec2 At(const RectTransform& part, glm::vec2 fraction) {
        Rect r = part.GetScreenRect();
        return r.position() + fraction * r.size();
    }
    // The part's object must have a RectTransform; the result is used without a check.
    static glm::vec2 Centre(const Component& part) {
        return part.gameObject().GetComponent<RectTransform>()->GetScreenRect().center();
    }
    // The press and the release get a frame each, so the event system sees both and can make a
    // click of them.
    void Click(glm::vec2 at) {
        source.Press(at);
        Frame();
        source.Release();
        Frame();
    }
    // Looks at each button's own active flag, which is how the picker hides empty slots.
    int ShownSwatches() const {
        int shown = 0;
        for (Button* button : picker.swatchButtons) shown += button->gameObject().activeSelf() ? 1 : 0;
        return shown;
    }
};

TEST_F(ColorPickerControl, PressAndDragOnEachPartPickAlongItClampedToIt) {
    enum class Piece { Area, Hue, Alpha };
    const struct {
        const char* what;
        Piece piece;
        glm::vec2 press, drag;  // fractions of the part; the drag may leave it
        Hsv afterPress, afterDrag;
        float alphaAfterPress, alphaAfterDrag;
    } cases[] = {
        {"area", Piece::Area, {0.25f, 0.75f}, {1.5f, -0.5f}, {0.0f, 0.25f, 0.75f}, {0.0f, 1.0f, 0.0f}, 1.0f, 1.0f},
        {"hue", Piece::Hue, {0.5f, 0.5f}, {0.5f, 2.0f}, {0.5f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}, 1.0f, 1.0f},
        {"alpha", Piece::Alpha, {0.25f, 0.5f}, {-3.0f, 0.5f}, {0.0f, 1.0f, 1.0f}, {0.0f, 1.0f, 1.0f}, 0.25f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // White starts the area at saturation 0 and value 1, so both must change. Red gives the
        // two bars full saturation and value, hue 0 and alpha 1, so a change in the wrong
        // component shows.
        picker.color = c.piece == Piece::Area ? Color::White() : Color::Red();
        picker.UpdateUI();
        // Only the changes raised by the pointer should be counted from here on.
        changes.clear();
        RectTransform& part = *(c.piece == Piece::Area  ? picker.saturationValueArea
                                : c.piece == Piece::Hue ? picker.hueBar
                                                        : picker.alphaBar);
        auto expect = [&](Hsv want, float alpha) {
            EXPECT_NEAR(picker.hsv().h, want.h, 0.01f);
            EXPECT_NEAR(picker.hsv().s, want.s, 0.01f);
            EXPECT_NEAR(picker.hsv().v, want.v, 0.01f);
            EXPECT_NEAR(picker.alpha(), alpha, 0.01f);
            // The public colour has to match the HSV state exactly, since both are updated by the
            // same pick.
            EXPECT_EQ(picker.color, HsvToRgb(picker.hsv(), picker.alpha()));
            // Guards back() below. Inside a lambda a failed assertion leaves only the lambda, so
            // the test carries on with its next step.
            ASSERT_FALSE(changes.empty());
            EXPECT_EQ(changes.back(), picker.color);
        };
        // The press alone already picks, without waiting for a drag or a release.
        source.Press(At(part, c.press));
        Frame();
        expect(c.afterPress, c.alphaAfterPress);
        EXPECT_EQ(changes.size(), 1u);
        // Every drag ends outside its part and must stop at the edge: (1.5, -0.5) gives saturation
        // 1 and value 0, 2.0 on the hue bar gives 1, and -3 on the alpha bar gives 0.
        source.Move(At(part, c.drag));
        Frame();
        expect(c.afterDrag, c.alphaAfterDrag);
        EXPECT_EQ(changes.size(), 2u);
        source.Release();
        Frame();
        // Letting go raises no further event, so listeners hear each colour once.
        EXPECT_EQ(changes.size(), 2u);
    }
}

TEST_F(ColorPickerControl, MarkersFollowTheColour) {
    picker.color = HsvToRgb({0.25f, 0.5f, 0.75f}, 0.4f);
    // Writing the colour field does nothing by itself; this call brings the HSV state and the
    // markers in line with it.
    picker.UpdateUI();
    // Markers are placed by anchors, which are fractions of the part: saturation across and value
    // up in the area, hue up its bar, alpha along its own.
    EXPECT_NEAR(picker.areaMarker->anchorMin.x, 0.5f, 1e-5f);
    EXPECT_NEAR(picker.areaMarker->anchorMin.y, 0.75f, 1e-5f);
    EXPECT_NEAR(picker.hueMarker->anchorMin.y, 0.25f, 1e-5f);
    EXPECT_NEAR(picker.alphaMarker->anchorMin.x, 0.4f, 1e-5f);
    // The gradient takes the colour without the picker's alpha of 0.4, since its purpose is to
    // show the whole range of alpha.
    EXPECT_TRUE(SameBytes(picker.alphaGradient->color, HsvToRgb({0.25f, 0.5f, 0.75f})));
    EXPECT_TRUE(changes.empty());  // setting from outside raises nothing
}

TEST_F(ColorPickerControl, AreaIsRedrawnOnlyForANewHue) {
    const Texture& area = *picker.areaTexture();
    ASSERT_EQ(area.width(), ColorPicker::kAreaTextureSize);
    picker.PickHue(0.5f);
    // Read after the hue was picked, so any later increase means another redraw.
    const uint64_t version = area.version();
    const int last = area.width() - 1;
    // Saturation runs along x and value along y, so the far corner is the pure hue, here cyan. At
    // x = 0 it fades to white, and the whole row y = 0 is black.
    EXPECT_EQ(area.GetPixel32(last, last), Color32(0, 255, 255, 255));  // full saturation and value
    EXPECT_EQ(area.GetPixel32(0, last), Color32(255, 255, 255, 255));
    EXPECT_EQ(area.GetPixel32(last, 0), Color32(0, 0, 0, 255));
    int off = 0;  // pixels more than one step from the colour of their place
    for (int y = 0; y <= last; ++y) {
        for (int x = 0; x <= last; ++x) {
            Color32 want = HsvToRgb({0.5f, float(x) / float(last), float(y) / float(last)}).ToColor32();
            Color32 got = area.GetPixel32(x, y);
            // Each pixel outside the tolerance adds one. A difference of one per channel is
            // allowed for rounding, but alpha must be exactly 255.
            off += std::abs(got.r - want.r) > 1 || std::abs(got.g - want.g) > 1 || std::abs(got.b - want.b) > 1 ||
                   got.a != 255;
        }
    }
    EXPECT_EQ(off, 0);
    picker.PickSaturationValue({0.3f, 0.3f});
    picker.PickAlpha(0.5f);
    // Saturation, value and alpha only move markers. Redrawing the texture for them would repeat
    // the work on every step of a drag.
    EXPECT_EQ(area.version(), version);
    picker.PickHue(0.0f);
    EXPECT_GT(area.version(), version);
    EXPECT_EQ(area.GetPixel32(last, last), Color32(255, 0, 0, 255));
}

TEST_F(ColorPickerControl, GreyKeepsTheHueAndBlackTheSaturationToo) {
    picker.PickHue(0.3f);
    picker.PickSaturationValue({0.6f, 0.8f});
    // Converting a grey gives hue 0, as there is none to find. The picker must keep its own hue
    // instead, or the area would jump to red whenever the colour lost its saturation.
    picker.color = Color(0.5f, 0.5f, 0.5f);
    picker.UpdateUI();
    EXPECT_NEAR(picker.hsv().h, 0.3f, 1e-5f);
    EXPECT_NEAR(picker.hsv().s, 0.0f, 1e-5f);
    // Restores a saturation for the black case to keep, since the grey has just set it to 0.
    picker.PickSaturationValue({0.6f, 0.8f});
    picker.color = Color::Black();
    picker.UpdateUI();
    EXPECT_NEAR(picker.hsv().h, 0.3f, 1e-5f);
    EXPECT_NEAR(picker.hsv().s, 0.6f, 1e-5f);
    EXPECT_NEAR(picker.hsv().v, 0.0f, 1e-5f);
    // The hue the area is drawn for has to stay as well, not just the one reported.
    EXPECT_NEAR(picker.areaHue(), 0.3f, 1e-5f);
}

TEST_F(ColorPickerControl, SwatchesKeepEighteenNewestFirstWithoutDuplicates) {
    // Distinct for every n used: the red byte goes from 0 to 190 and so cannot overflow.
    auto shade = [](int n) { return Color::FromColor32({uint8_t(10 * n), 40, 90, 255}); };
    for (int n = 0; n < 20; ++n) {
        picker.color = shade(n);
        picker.UpdateUI();
        Click(Centre(*picker.addSwatchButton));
    }
    // Twenty colours were added, so the two oldest, shade(0) and shade(1), have been pushed out
    // and shade(2) is now last.
    ASSERT_EQ(picker.swatches().size(), size_t(ColorPicker::kMaxSwatches));
    EXPECT_EQ(picker.swatches().front(), shade(19));
    EXPECT_EQ(picker.swatches().back(), shade(2));
    EXPECT_EQ(ShownSwatches(), ColorPicker::kMaxSwatches);

    picker.color = shade(10);  // already there: moves to the front
    picker.UpdateUI();
    picker.AddSwatch();
    ASSERT_EQ(picker.swatches().size(), size_t(ColorPicker::kMaxSwatches));
    EXPECT_EQ(picker.swatches()[0], shade(10));
    EXPECT_EQ(picker.swatches()[1], shade(19));
    EXPECT_EQ(std::count(picker.swatches().begin(), picker.swatches().end(), shade(10)), 1);
    // Moving a colour to the front adds nothing, so the oldest one must not be pushed out.
    EXPECT_EQ(picker.swatches().back(), shade(2));

    changes.clear();
    // Slot 1 holds shade(19) since the move above. Choosing a swatch counts as the user's pick and
    // raises one change, unlike setting the colour from outside.
    Click(Centre(*picker.swatchButtons[1]));
    EXPECT_EQ(picker.color, shade(19));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], shade(19));
}

TEST_F(ColorPickerControl, OnlyFilledSwatchSlotsShow) {
    EXPECT_EQ(ShownSwatches(), 0);
    picker.color = Color(0.2f, 0.4f, 0.6f, 0.5f);
    picker.AddSwatch();
    picker.AddSwatch();  // the same colour again
    EXPECT_EQ(ShownSwatches(), 1);
    EXPECT_EQ(picker.swatches().size(), 1u);
    // Only slot 0 is filled, so index 5 must neither read past the list nor raise a change.
    picker.ChooseSwatch(5);  // an empty slot: nothing
    EXPECT_TRUE(changes.empty());
}

// The picker only reports the request and leaves its colour alone; fetching a colour from the
// screen is up to the listener.
TEST_F(ColorPickerControl, EyedropperButtonOnlyRaisesItsEvent) {
    const Color before = picker.color;
    Click(Centre(*picker.eyedropperButton));
    EXPECT_EQ(eyedropperCalls, 1);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(picker.color, before);
}

}  // namespace
}  // namespace Engine
