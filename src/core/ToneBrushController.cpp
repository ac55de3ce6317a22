/*
 * Touch runs for each tile a dab reaches, picks a lightness change by tone and writes the colour
 * back through ShiftLightness, which goes from RGB to HSL and back. The touched set and the seeded
 * flag last for one stroke, and StrokeEnded resets both.
 */
#include "core/ToneBrushController.h"

#include <algorithm>
#include <cmath>

#include "core/Brush.h"
#include "core/Pixel.h"

namespace Main::Controller {

namespace {

// Over one turn of t the channel rises from p to q, holds q, falls back and holds p. Callers pass
// the hue shifted by up to a third of a turn, hence the wrap into 0..1.
float HueToChannel(float p, float q, float t) {
    if (t < 0.0f) t += 1.0f;
    if (t > 1.0f) t -= 1.0f;
    if (t < 1.0f / 6.0f) return p + (q - p) * 6.0f * t;
    if (t < 0.5f) return q;
    if (t < 2.0f / 3.0f) return p + (q - p) * (2.0f / 3.0f - t) * 6.0f;
    return p;
}

}  // namespace

Engine::Color ToneBrushController::ShiftLightness(Engine::Color color, float delta) {
    const float high = std::max({color.r, color.g, color.b});
    const float low = std::min({color.r, color.g, color.b});
    float lightness = (high + low) * 0.5f;
    float hue = 0.0f, saturation = 0.0f;
    const float range = high - low;
    // Greys skip this: their range would be a zero divisor, and they have no hue to keep.
    if (range > 1e-6f) {
        saturation = lightness > 0.5f ? range / (2.0f - high - low) : range / (high + low);
        if (high == color.r) {
            // Adding 6 when green is below blue keeps the hue from going negative.
            hue = (color.g - color.b) / range + (color.g < color.b ? 6.0f : 0.0f);
        } else if (high == color.g) {
            hue = (color.b - color.r) / range + 2.0f;
        } else {
            hue = (color.r - color.g) / range + 4.0f;
        }
        hue /= 6.0f;
    }
    lightness = std::clamp(lightness + delta, 0.0f, 1.0f);
    if (saturation <= 0.0f) return {lightness, lightness, lightness, color.a};
    // Example: (0.8, 0.4, 0.4) has lightness 0.6 and saturation 0.5. Darkened by 0.08 to 0.52, q
    // is 0.76 and p 0.28, giving (0.76, 0.28, 0.28).
    const float q =
        lightness < 0.5f ? lightness * (1.0f + saturation) : lightness + saturation - lightness * saturation;
    const float p = 2.0f * lightness - q;
    return {HueToChannel(p, q, hue + 1.0f / 3.0f), HueToChannel(p, q, hue), HueToChannel(p, q, hue - 1.0f / 3.0f),
            color.a};
}

float ToneBrushController::NoiseDelta(std::minstd_rand& source) {
    // With 6 levels the remainder runs 0..12 and the level -6..6; level 0 makes Touch leave the
    // tile as it is.
    const int level = int(source() % std::uint32_t(2 * kNoiseLevels + 1)) - kNoiseLevels;
    return float(level) * 0.01f;
}

void ToneBrushController::Touch(View::Pixel& tile) {
    // The insert fails for a tile already reached in this stroke, which is what limits it to one
    // change.
    if (!touched.insert(&tile).second) return;
    const Engine::Color color = tile.GetColor();
    if (color.a <= 0.0f) return;
    float delta = 0.0f;
    switch (tone) {
        case Tone::Darken:
            delta = -kLightnessStep;
            break;
        case Tone::Lighten:
            delta = kLightnessStep;
            break;
        case Tone::Noise:
            // Seeded at the first visible tile of the stroke; later tiles draw on from the same
            // sequence.
            if (!seeded) {
                source.seed(brush ? brush->NextNoiseSeed() : 1u);
                seeded = true;
            }
            delta = NoiseDelta(source);
            break;
    }
    if (delta != 0.0f) tile.ChangeColor(ShiftLightness(color, delta));
}

void ToneBrushController::StrokeEnded() {
    seeded = false;
    touched.clear();
}

}  // namespace Main::Controller
