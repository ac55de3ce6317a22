#pragma once
// Component-wise comparisons of glm vectors in tests.

#include <gtest/gtest.h>

#include <glm/vec3.hpp>

inline void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
