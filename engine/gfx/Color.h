#pragma once
// Colours: Color is the float form used by tools and maths, Color32 the byte form textures store.

#include <cstdint>

namespace Engine {

struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) : r(red), g(green), b(blue), a(alpha) {}

    friend constexpr bool operator==(const Color32&, const Color32&) = default;
};

// Channels are nominally 0..1 but may hold anything while a tool computes; ToColor32 clamps.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}

    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }

    // Each channel: clamp to 0..1, times 255, rounded to nearest with halves to even, all in
    // float. NaN becomes 0.
    Color32 ToColor32() const;
    // byte / 255; exact inverse of ToColor32 for every byte value.
    static Color FromColor32(Color32 c);
};

// Approximate: equal when the sum of the squared channel differences is below 1e-10 (in float),
// so colours that went through slightly different float maths still compare equal.
// Not transitive; NaN equals nothing.
bool operator==(const Color& lhs, const Color& rhs);

}  // namespace Engine
