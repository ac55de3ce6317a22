#include "engine/gfx/Color.h"

#include <cmath>

namespace Engine {

namespace {

// Rounds by hand instead of nearbyint so the result does not depend on the FPU rounding mode.
uint8_t ChannelToByte(float v) {
    if (!(v > 0.0f)) return 0;  // also NaN
    if (v >= 1.0f) return 255;
    const float scaled = v * 255.0f;
    const float whole = std::floor(scaled);
    const float fraction = scaled - whole;  // exact: both are below 256
    int result = static_cast<int>(whole);
    if (fraction > 0.5f || (fraction == 0.5f && (result & 1) != 0)) ++result;
    return static_cast<uint8_t>(result);
}

}  // namespace

Color32 Color::ToColor32() const { return {ChannelToByte(r), ChannelToByte(g), ChannelToByte(b), ChannelToByte(a)}; }

Color Color::FromColor32(Color32 c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

bool operator==(const Color& lhs, const Color& rhs) {
    const float dr = lhs.r - rhs.r;
    const float dg = lhs.g - rhs.g;
    const float db = lhs.b - rhs.b;
    const float da = lhs.a - rhs.a;
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

}  // namespace Engine
