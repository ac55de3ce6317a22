#pragma once
// A colour-picker control: a saturation/value area with a marker, a hue bar, an alpha bar over a
// checkerboard, up to kMaxSwatches remembered colours with a "+" to add the current one, and an
// eyedropper button that only raises onEyedropper (what a pick means is the owner's business).
//
// Build() makes the parts under a parent; the control's RectTransform has Size() and is placed
// like any widget. The control keeps hue, saturation, value and alpha of its own, so a drag into
// grey or black does not lose the hue. Setting `color` takes effect at UpdateUI(); the parts set
// the colour themselves, refresh and raise onColorChanged.
//
// Layout (top-left origin): the area, the hue bar to its right; the alpha bar below the area, the
// eyedropper below the hue bar; below them the "+" and two rows of nine swatches, newest first.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/gfx/Color.h"
#include "engine/ui/UiEvent.h"

namespace Engine {

class Button;
class Image;
class RectTransform;
class Runtime;
class Texture;
class Transform;

// Hue, saturation and value, each 0..1 (hue 1 is red again).
struct Hsv {
    float h = 0.0f;
    float s = 0.0f;
    float v = 0.0f;
};

Hsv RgbToHsv(Color color);  // hue in [0, 1); 0 for greys
Color HsvToRgb(Hsv hsv, float alpha = 1.0f);

// Six upper-case hex digits of the bytes ToColor32 gives (clamped, halves to even); no alpha.
std::string ColorToHex(Color color);
// "#RRGGBB" (alpha 1) or "#RRGGBBAA", hex digits of either case; nothing for anything else.
std::optional<Color> ParseHtmlColor(std::string_view text);

// Sizes in canvas units.
struct ColorPickerStyle {
    float area = 220.0f;  // side of the saturation/value square
    float bar = 24.0f;    // thickness of the hue and alpha bars
    float gap = 10.0f;
    float swatchGap = 4.0f;
    Color buttonColor{0.22f, 0.25f, 0.31f, 0.96f};
};

class ColorPicker : public Component {
public:
    static constexpr int kMaxSwatches = 18;
    static constexpr int kSwatchColumns = 9;
    static constexpr int kAreaTextureSize = 64;

    using Style = ColorPickerStyle;

    // The control and its parts under parent, anchored at the centre of the parent's rectangle.
    static ColorPicker& Build(Runtime& runtime, Transform& parent, const Style& style = {});
    static glm::vec2 Size(const Style& style);

    Color color = Color::White();
    UiEvent<Color> onColorChanged;
    UiEvent<> onEyedropper;

    // Shows `color`: the hue, saturation, value and alpha are read from it (a grey keeps the hue,
    // black keeps the saturation too), the area is redrawn for a new hue, the markers move.
    void UpdateUI();

    // What the parts do; fractions are of the part's rectangle from its bottom-left, clamped.
    void PickSaturationValue(glm::vec2 fraction);
    void PickHue(float fraction);  // from the bottom of the bar
    void PickAlpha(float fraction);
    // The "+": the current colour goes first; an equal one further back moves to the front, and
    // past kMaxSwatches the oldest is dropped.
    void AddSwatch();
    void ChooseSwatch(int index);
    void ClickEyedropper() { onEyedropper.Invoke(); }

    Hsv hsv() const { return {hue, saturation, value}; }
    float alpha() const { return alphaValue; }
    const std::vector<Color>& swatches() const { return remembered; }
    // The hue the area's picture was last drawn for, and the picture.
    float areaHue() const { return drawnHue; }
    const std::shared_ptr<Texture>& areaTexture() const { return areaPicture; }

    // The parts, wired by Build().
    RectTransform* saturationValueArea = nullptr;
    RectTransform* hueBar = nullptr;
    RectTransform* alphaBar = nullptr;
    Image* alphaGradient = nullptr;
    RectTransform* areaMarker = nullptr;
    RectTransform* hueMarker = nullptr;
    RectTransform* alphaMarker = nullptr;
    Button* addSwatchButton = nullptr;
    Button* eyedropperButton = nullptr;
    std::vector<Button*> swatchButtons;

private:
    void Changed();  // after a part set hue, saturation, value or alpha
    void Refresh();
    void DrawArea();

    float hue = 0.0f;
    float saturation = 0.0f;
    float value = 1.0f;
    float alphaValue = 1.0f;
    float drawnHue = -1.0f;
    std::shared_ptr<Texture> areaPicture;
    std::vector<Color> remembered;
};

}  // namespace Engine
