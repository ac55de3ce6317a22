/*
 * Converts colours between RGB, HSV and hex text, and builds and runs a colour picker whose
 * gradients are drawn in code. A pick sets hue, saturation, value or alpha; Changed then derives
 * the colour, refreshes the widgets and tells the listeners. A colour set from outside goes the
 * other way: UpdateUI reads its HSV and refreshes without raising onColorChanged. The picker
 * stores its own HSV because a grey or black colour cannot give back the hue it was picked with.
 */
#include "engine/ui/ColorPicker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <glm/vec3.hpp>

#include "engine/core/Runtime.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/ColorPickerArea.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"
#include "engine/ui/Utf8.h"

namespace Engine {

namespace {

constexpr char32_t kEyedropperGlyph = 0xF1FB;  // Font Awesome 4 "eyedropper"

// NaN is turned into 0 first, since clamp's comparisons are all false for it and would let it
// through.
float Clamp01(float v) { return std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f); }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A part anchored to the top-left corner of its parent, `at` measured from there (y down).
SceneObject& Widget(Runtime& runtime, Transform& parent, const char* name, glm::vec2 at, glm::vec2 size) {
    SceneObject& object = UiKit::Child(runtime, parent, name);
    UiKit::Pin(object, {0.0f, 1.0f}, {0.0f, 1.0f}, {at.x, -at.y}, size);
    return object;
}

std::shared_ptr<Texture> NewTexture(int width, int height, FilterMode filter) {
    auto texture = std::make_shared<Texture>(width, height);
    texture->filterMode = filter;
    return texture;
}

// Hue from the bottom row (0) to the top row (1, red again).
std::shared_ptr<Texture> HueStrip() {
    constexpr int kRows = ColorPicker::kAreaTextureSize;
    auto texture = NewTexture(1, kRows, FilterMode::Bilinear);
    // Dividing by kRows - 1 makes the top row exactly 1, which HsvToRgb wraps to 0.
    for (int y = 0; y < kRows; ++y) texture->SetPixel(0, y, HsvToRgb({float(y) / float(kRows - 1), 1.0f, 1.0f}));
    texture->Apply();
    return texture;
}

// White from transparent on the left to opaque on the right; the bar tints it with the colour.
std::shared_ptr<Texture> AlphaRamp() {
    constexpr int kColumns = ColorPicker::kAreaTextureSize;
    auto texture = NewTexture(kColumns, 1, FilterMode::Bilinear);
    for (int x = 0; x < kColumns; ++x) texture->SetPixel(x, 0, Color(1.0f, 1.0f, 1.0f, float(x) / float(kColumns - 1)));
    texture->Apply();
    return texture;
}

// Two rows of squares, as many as fit the bar's length.
std::shared_ptr<Texture> Checkerboard(glm::vec2 barSize) {
    // A square is half the bar's height: a 200x20 bar gets 20 columns of 10 units. At least two
    // columns are made, so both shades appear on a very short bar.
    const int columns = std::max(2, int(std::lround(barSize.x / (barSize.y * 0.5f))));
    auto texture = NewTexture(columns, 2, FilterMode::Point);
    const Color light{0.80f, 0.80f, 0.80f, 1.0f}, dark{0.55f, 0.55f, 0.55f, 1.0f};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < columns; ++x) texture->SetPixel(x, y, (x + y) % 2 == 0 ? dark : light);
    }
    texture->Apply();
    return texture;
}

// A small square button with a label on it.
Button& SmallButton(Runtime& runtime, Transform& parent, const char* name, glm::vec2 at, float side,
                    const ColorPicker::Style& style, std::string label, std::shared_ptr<Font> font) {
    SceneObject& object = Widget(runtime, parent, name, at, {side, side});
    Button& button = UiKit::AddButton(object, style.buttonColor);
    Text& text = UiKit::Label(runtime, object.transform(), "Label", std::move(label), int(side * 0.7f));
    text.horizontalOverflow = HorizontalWrapMode::Overflow;
    text.font = std::move(font);
    return button;
}

// A bar marker: a dark frame with a white core, across the bar.
RectTransform& BarMarker(Runtime& runtime, Transform& bar) {
    SceneObject& frame = UiKit::Child(runtime, bar, "Marker");
    UiKit::AddImage(frame, Color(0.0f, 0.0f, 0.0f, 0.7f), false);
    UiKit::Panel(runtime, frame.transform(), "Core", Color::White(), false, 1.5f);
    return UiKit::RectOf(frame);
}

}  // namespace

Hsv RgbToHsv(Color color) {
    const float r = Clamp01(color.r), g = Clamp01(color.g), b = Clamp01(color.b);
    const float max = std::max({r, g, b});
    const float min = std::min({r, g, b});
    const float delta = max - min;
    Hsv hsv;
    hsv.v = max;
    hsv.s = max > 0.0f ? delta / max : 0.0f;
    // A grey has no hue, so h keeps its default. Otherwise the largest channel picks a third of
    // the colour circle and the other two place the hue within it: (1, 0.5, 0) gives 0.5 of six
    // sectors, a hue of 0.083.
    if (delta > 0.0f) {
        float h;
        if (max == r) {
            h = (g - b) / delta;
            // Reds leaning to blue come out negative and move to the end of the circle: (1, 0,
            // 0.5) gives -0.5, then 5.5, a hue of 0.917.
            if (h < 0.0f) h += 6.0f;
        } else if (max == g) {
            h = (b - r) / delta + 2.0f;
        } else {
            h = (r - g) / delta + 4.0f;
        }
        hsv.h = h / 6.0f;
        // Adding 6 to a tiny negative number can round to exactly 6; this keeps the hue below 1.
        if (hsv.h >= 1.0f) hsv.h = 0.0f;
    }
    return hsv;
}

Color HsvToRgb(Hsv hsv, float alpha) {
    const float s = Clamp01(hsv.s), v = Clamp01(hsv.v);
    // Hue is cyclic, so whole turns are dropped: 1.25 becomes 0.25, -0.25 becomes 0.75, and 1 is
    // the same red as 0.
    float h = std::isnan(hsv.h) ? 0.0f : hsv.h - std::floor(hsv.h);
    const float sector = h * 6.0f;
    // A tiny negative hue can round up to 1 in the wrap, which would be sector 6. Held at 5 it
    // gets f = 1, and the result is still red.
    const int i = std::min(5, int(sector));
    const float f = sector - float(i);
    // Within a sector one channel stays at v, one stays at the low p, and the third falls as q or
    // rises as t. Hue 0.25 at full saturation and value is sector 1 with f = 0.5, so q is 0.5 and
    // the colour (0.5, 1, 0).
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (i) {
        case 0:
            return {v, t, p, alpha};
        case 1:
            return {q, v, p, alpha};
        case 2:
            return {p, v, t, alpha};
        case 3:
            return {p, q, v, alpha};
        case 4:
            return {t, p, v, alpha};
        default:
            return {v, p, q, alpha};
    }
}

std::string ColorToHex(Color color) {
    Color32 bytes = color.ToColor32();
    // Needs room for six digits and the closing zero; alpha is not written.
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", bytes.r, bytes.g, bytes.b);
    return text;
}

// Takes only #RRGGBB and #RRGGBBAA, in either letter case. Colour names, the three-digit form and
// stray characters give nullopt.
std::optional<Color> ParseHtmlColor(std::string_view text) {
    if (text.empty() || text.front() != '#') return std::nullopt;
    text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    // Alpha starts at 255, so a six-digit colour comes out opaque.
    uint8_t bytes[4] = {0, 0, 0, 255};
    for (size_t n = 0; n < text.size() / 2; ++n) {
        int high = HexDigit(text[2 * n]), low = HexDigit(text[2 * n + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        // In #FF8000 the second pair is 8 and 0, giving 8 * 16 + 0 = 128.
        bytes[n] = uint8_t(high * 16 + low);
    }
    return Color::FromColor32({bytes[0], bytes[1], bytes[2], bytes[3]});
}

glm::vec2 ColorPicker::Size(const Style& style) {
    const float width = style.area + style.gap + style.bar;
    // The width is shared by kSwatchColumns swatches, the add button and the gaps between them.
    // Build repeats this sum to place the slots, so the two must change together.
    const float slot = (width - float(kSwatchColumns) * style.swatchGap) / float(kSwatchColumns + 1);
    // Leaves room for exactly two rows of slots; a kMaxSwatches above twice kSwatchColumns would
    // run out below the picker.
    return {width, style.area + 2.0f * style.gap + style.bar + 2.0f * slot + style.swatchGap};
}

ColorPicker& ColorPicker::Build(Runtime& runtime, Transform& parent, const Style& style) {
    SceneObject& object = runtime.CreateObject("ColorPicker", &parent);
    const glm::vec2 size = Size(style);
    object.AddComponent<RectTransform>().sizeDelta = size;
    auto& picker = object.AddComponent<ColorPicker>();
    Transform& root = object.transform();
    // Links a part's input handler to the picker and returns the part's rectangle. The
    // RectTransform is looked up, not added, so the part has to be made with Widget first.
    auto area = [&](SceneObject& part, ColorPickerArea::Kind kind) {
        auto& handler = part.AddComponent<ColorPickerArea>();
        handler.picker = &picker;
        handler.kind = kind;
        return part.GetComponent<RectTransform>();
    };

    picker.areaPicture = NewTexture(kAreaTextureSize, kAreaTextureSize, FilterMode::Bilinear);
    SceneObject& sv = Widget(runtime, root, "SaturationValue", {0.0f, 0.0f}, {style.area, style.area});
    sv.AddComponent<Image>(Sprite::Whole(picker.areaPicture));
    picker.saturationValueArea = area(sv, ColorPickerArea::Kind::SaturationValue);
    SceneObject& ring = runtime.CreateObject("Marker", &sv.transform());
    picker.areaMarker = &ring.AddComponent<RectTransform>();
    picker.areaMarker->sizeDelta = {16.0f, 16.0f};
    // The ring lies over the area it marks, so it must not catch presses meant for that area.
    ring.AddComponent<Image>(Sprite::Whole(UiKit::RoundTexture(32, 0.55f, 0.78f, 0.2f))).raycastTarget = false;

    SceneObject& hue = Widget(runtime, root, "Hue", {style.area + style.gap, 0.0f}, {style.bar, style.area});
    hue.AddComponent<Image>(Sprite::Whole(HueStrip()));
    picker.hueBar = area(hue, ColorPickerArea::Kind::Hue);
    picker.hueMarker = &BarMarker(runtime, hue.transform());
    picker.hueMarker->sizeDelta = {6.0f, 6.0f};

    const glm::vec2 alphaSize{style.area, style.bar};
    SceneObject& alpha = Widget(runtime, root, "Alpha", {0.0f, style.area + style.gap}, alphaSize);
    alpha.AddComponent<Image>(Sprite::Whole(Checkerboard(alphaSize)));
    picker.alphaBar = area(alpha, ColorPickerArea::Kind::Alpha);
    SceneObject& ramp = runtime.CreateObject("Gradient", &alpha.transform());
    ramp.AddComponent<RectTransform>().FillParent();
    picker.alphaGradient = &ramp.AddComponent<Image>(Sprite::Whole(AlphaRamp()));
    // Lies over the whole alpha bar, whose own image is the one that should receive the pointer.
    picker.alphaGradient->raycastTarget = false;
    picker.alphaMarker = &BarMarker(runtime, alpha.transform());
    picker.alphaMarker->sizeDelta = {6.0f, 6.0f};

    // The glyph needs the icon font; without it a letter stands in.
    auto icons = runtime.GetService<FontLibrary>().Icons();
    picker.eyedropperButton =
        &SmallButton(runtime, root, "Eyedropper", {style.area + style.gap, style.area + style.gap}, style.bar, style,
                     icons ? EncodeUtf8(kEyedropperGlyph) : std::string("I"), icons ? *icons : nullptr);
    picker.eyedropperButton->onClick.AddListener([&picker] { picker.ClickEyedropper(); });

    const float top = style.area + 2.0f * style.gap + style.bar;
    const float slot = (size.x - float(kSwatchColumns) * style.swatchGap) / float(kSwatchColumns + 1);
    const float step = slot + style.swatchGap;
    picker.addSwatchButton = &SmallButton(runtime, root, "AddSwatch", {0.0f, top}, slot, style, "+", nullptr);
    picker.addSwatchButton->onClick.AddListener([&picker] { picker.AddSwatch(); });
    auto disc = UiKit::RoundTexture(48, -1.0f, 0.96f);
    for (int n = 0; n < kMaxSwatches; ++n) {
        // Column 0 belongs to the add button, so swatch 0 starts at column 1. Swatch
        // kSwatchColumns opens the second row, again at column 1, leaving the place under the add
        // button empty.
        const glm::vec2 at{step * float(n % kSwatchColumns + 1), top + step * float(n / kSwatchColumns)};
        SceneObject& swatch = Widget(runtime, root, "Swatch", at, {slot, slot});
        auto& button = UiKit::AddButton(swatch, Color::White(), Sprite::Whole(disc));
        // The button is tied to a position in `remembered`, not to a colour: what it picks changes
        // as swatches are added.
        button.onClick.AddListener([&picker, n] { picker.ChooseSwatch(n); });
        picker.swatchButtons.push_back(&button);
        swatch.SetActive(false);
    }
    // Comes last, when the markers, the gradient and the swatch buttons it sets all exist.
    picker.UpdateUI();
    return picker;
}

void ColorPicker::UpdateUI() {
    const Hsv read = RgbToHsv(color);
    // Black has no hue or saturation and grey has no hue, so the previous ones stay. Setting the
    // colour to black thus lowers the area marker without throwing it to the left edge or turning
    // the hue to red.
    if (read.v > 0.0f) {
        if (read.s > 0.0f) hue = read.h;
        saturation = read.s;
    }
    value = read.v;
    alphaValue = Clamp01(color.a);
    Refresh();
}

void ColorPicker::PickSaturationValue(glm::vec2 fraction) {
    // Clamped, so a fraction from beyond the area's edge counts as the edge itself.
    saturation = Clamp01(fraction.x);
    value = Clamp01(fraction.y);
    Changed();
}

void ColorPicker::PickHue(float fraction) {
    // The top of the bar stays 1 and is not wrapped to 0: both are red, but wrapping would make
    // the marker jump to the bottom.
    hue = Clamp01(fraction);
    Changed();
}

void ColorPicker::PickAlpha(float fraction) {
    alphaValue = Clamp01(fraction);
    Changed();
}

void ColorPicker::AddSwatch() {
    const Color32 key = color.ToColor32();
    // Compared as bytes, so colours that differ by less than a byte step count as one. Adding a
    // colour again moves it to the front: with A, B, C remembered, adding B gives B, A, C.
    std::erase_if(remembered, [&](const Color& c) { return c.ToColor32() == key; });
    remembered.insert(remembered.begin(), color);
    // New colours go in at the front, so this cuts off the oldest.
    if (remembered.size() > size_t(kMaxSwatches)) remembered.resize(size_t(kMaxSwatches));
    Refresh();
}

void ColorPicker::ChooseSwatch(int index) {
    // Ignores an index that has no remembered colour behind it.
    if (index < 0 || size_t(index) >= remembered.size()) return;
    color = remembered[size_t(index)];
    // Goes before the event, so listeners find the markers and stored HSV already matching the new
    // colour, alpha included.
    UpdateUI();
    onColorChanged.Invoke(color);
}

void ColorPicker::Changed() {
    // The HSV values are the source here and are not read back from the result; otherwise a drag
    // through black or grey would lose the hue.
    color = HsvToRgb(hsv(), alphaValue);
    Refresh();
    onColorChanged.Invoke(color);
}

void ColorPicker::Refresh() {
    // Redrawing the picture is the costly step and it depends on hue alone, so moving within the
    // area or along the alpha bar skips it.
    if (drawnHue != hue) DrawArea();
    if (areaMarker) areaMarker->SetAnchors({saturation, value}, {saturation, value});
    if (hueMarker) hueMarker->SetAnchors({0.0f, hue}, {1.0f, hue});
    if (alphaMarker) alphaMarker->SetAnchors({alphaValue, 0.0f}, {alphaValue, 1.0f});
    // The current alpha is left out, so the ramp shows the same range wherever the alpha marker
    // stands.
    if (alphaGradient) alphaGradient->color = HsvToRgb(hsv());
    for (size_t n = 0; n < swatchButtons.size(); ++n) {
        SceneObject& slot = swatchButtons[n]->gameObject();
        const bool used = n < remembered.size();
        if (used) {
            if (auto* image = slot.GetComponent<Image>()) image->color = remembered[n];
        }
        if (slot.activeSelf() != used) slot.SetActive(used);
    }
}

void ColorPicker::DrawArea() {
    drawnHue = hue;
    if (!areaPicture) return;
    const int width = areaPicture->width();
    const int height = areaPicture->height();
    // The last column and row reach exactly 1; the lower limit avoids dividing by zero for a
    // picture one pixel wide or high.
    const float columns = float(std::max(1, width - 1));
    const float rows = float(std::max(1, height - 1));
    // At one hue a pixel is the white-to-hue blend of its column times its row's value, so the
    // blends are worked out once per column (this runs at every step of a hue drag). The picture
    // only has to look right: plain rounding is enough, and the blends are kept in 0..255.
    const Color full = HsvToRgb({hue, 1.0f, 1.0f});
    std::vector<glm::vec3> blend(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x) {
        const float s = float(x) / columns;
        // For a red hue the middle column, s = 0.5, holds (255, 127.5, 127.5), halfway between
        // white and red.
        blend[size_t(x)] =
            255.0f * glm::vec3(1.0f - s * (1.0f - full.r), 1.0f - s * (1.0f - full.g), 1.0f - s * (1.0f - full.b));
    }
    uint8_t* p = areaPicture->MutableData().data();
    for (int y = 0; y < height; ++y) {
        const float v = float(y) / rows;
        for (int x = 0; x < width; ++x, p += 4) {
            // The cast below cuts off decimals, so adding 0.5 rounds: 127.5 becomes 128. The
            // largest sum is 255.5, which still fits a byte as 255.
            const glm::vec3 c = blend[size_t(x)] * v + 0.5f;
            p[0] = uint8_t(c.r);
            p[1] = uint8_t(c.g);
            p[2] = uint8_t(c.b);
            p[3] = 255;
        }
    }
    areaPicture->Apply();
}

}  // namespace Engine
