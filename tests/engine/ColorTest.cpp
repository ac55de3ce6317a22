/*
 * Pins down how float colours compare and how they turn into bytes and back. Tables of cases drive
 * equality and ToColor32, and two loops go through the 255 exact halves and the 256 byte values,
 * so rounding and the round trip through FromColor32 are covered over the full range. The tests
 * share no state and can run in any order.
 */
#include "engine/gfx/Color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Engine {
namespace {

struct EqualityCase {
    Color lhs;
    Color rhs;
    bool equal;
};

TEST(ColorTest, EqualityUsesSquaredDistanceThreshold) {
    // Equal means that the squared channel differences sum to less than 1e-10. With 0.49e-5 in
    // four channels the sum is 0.96e-10, with 0.51e-5 it is 1.04e-10. Two channels at 0.8e-5 give
    // 1.28e-10, though one alone would pass with 0.64e-10.
    const EqualityCase cases[] = {
        {{0.2f, 0.4f, 0.6f, 0.8f}, {0.2f, 0.4f, 0.6f, 0.8f}, true},
        // One channel: 0.99e-5 squared is 0.98e-10, just below; 1.01e-5 gives 1.02e-10.
        {{0, 0, 0, 0}, {0.99e-5f, 0, 0, 0}, true},
        {{0, 0, 0, 0}, {1.01e-5f, 0, 0, 0}, false},
        {{0, 0, 0, 0}, {0, 0, 0, 0.99e-5f}, true},
        {{0, 0, 0, 0}, {0, 0, 0, 1.01e-5f}, false},
        // Spread over all four channels the sum counts, not the largest difference.
        {{0, 0, 0, 0}, {0.49e-5f, 0.49e-5f, 0.49e-5f, 0.49e-5f}, true},
        {{0, 0, 0, 0}, {0.51e-5f, 0.51e-5f, 0.51e-5f, 0.51e-5f}, false},
        {{0, 0, 0, 0}, {0.8e-5f, 0.8e-5f, 0, 0}, false},
        {Color::White(), Color::Black(), false},
        {Color::Black(), Color::Clear(), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.lhs == c.rhs, c.equal) << c.rhs.r << " " << c.rhs.g << " " << c.rhs.a;
        EXPECT_EQ(c.rhs == c.lhs, c.equal);
        EXPECT_EQ(c.lhs != c.rhs, !c.equal);
    }
}

TEST(ColorTest, NaNEqualsNothing) {
    const Color nan{std::numeric_limits<float>::quiet_NaN(), 0, 0, 1};
    // The distance comes out as NaN, and a less-than test on NaN is false, so such a colour does
    // not even equal itself.
    EXPECT_FALSE(nan == nan);
}

TEST(ColorTest, Constants) {
    EXPECT_EQ(Color::Clear().ToColor32(), Color32(0, 0, 0, 0));
    EXPECT_EQ(Color::Black().ToColor32(), Color32(0, 0, 0, 255));
    EXPECT_EQ(Color::White().ToColor32(), Color32(255, 255, 255, 255));
    EXPECT_EQ(Color::Red().ToColor32(), Color32(255, 0, 0, 255));
    EXPECT_EQ(Color::Green().ToColor32(), Color32(0, 255, 0, 255));
    EXPECT_EQ(Color::Blue().ToColor32(), Color32(0, 0, 255, 255));
    EXPECT_EQ(Color(0.1f, 0.2f, 0.3f).a, 1.0f);
}

struct ByteCase {
    float value;
    uint8_t byte;
};

TEST(ColorTest, ToColor32ClampsAndRoundsHalvesToEven) {
    // Casting NaN or an out-of-range float to an integer is undefined in C++, so these inputs must
    // be dealt with before the cast.
    const float inf = std::numeric_limits<float>::infinity();
    const ByteCase cases[] = {
        {0.0f, 0},
        {1.0f, 255},
        {0.5f, 128},  // 127.5 -> 128 (even)
        {0.25f, 64},
        {0.75f, 191},
        {0.2f, 51},
        {0.001f, 0},
        {0.002f, 1},
        {0.998f, 254},
        {0.999f, 255},
        {1.0f / 255.0f, 1},
        {254.5f / 255.0f, 254},  // exactly 254.5 in float -> 254 (even)
        {-0.1f, 0},
        {-inf, 0},
        {1.5f, 255},
        {inf, 255},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        const Color32 bytes = Color(c.value, c.value, c.value, c.value).ToColor32();
        EXPECT_EQ(bytes, Color32(c.byte, c.byte, c.byte, c.byte)) << c.value;
    }
    EXPECT_EQ(Color(1.0f, 0.5f, 0.0f, 1.0f).ToColor32(), Color32(255, 128, 0, 255));
}

TEST(ColorTest, EveryExactHalfRoundsToEven) {
    for (int k = 0; k < 255; ++k) {
        const float value = static_cast<float>((k + 0.5) / 255.0);
        // Without a true tie in float the next check would pass by ordinary rounding and say
        // nothing about halves: 126.5 must go to 126, but 127.5 to 128.
        ASSERT_EQ(value * 255.0f, k + 0.5f) << "not an exact half in float: " << k;
        const int expected = k % 2 == 0 ? k : k + 1;
        EXPECT_EQ(Color(value, 0, 0, 0).ToColor32().r, expected) << k;
    }
}

TEST(ColorTest, BytesRoundTripExactly) {
    for (int v = 0; v < 256; ++v) {
        const uint8_t b = static_cast<uint8_t>(v);
        // Green and alpha run differently from red, so mixing them up shows: v = 10 gives 10, 245,
        // 10, 5.
        const Color32 bytes{b, static_cast<uint8_t>(255 - v), b, static_cast<uint8_t>(v / 2)};
        const Color color = Color::FromColor32(bytes);
        EXPECT_FLOAT_EQ(color.r, v / 255.0f);
        EXPECT_EQ(color.ToColor32(), bytes);
    }
}

TEST(ColorTest, Color32Equality) {
    EXPECT_EQ(Color32(1, 2, 3, 4), Color32(1, 2, 3, 4));
    EXPECT_NE(Color32(1, 2, 3, 4), Color32(1, 2, 3, 5));
    EXPECT_EQ(Color32(), Color32(0, 0, 0, 0));
}

}  // namespace
}  // namespace Engine
