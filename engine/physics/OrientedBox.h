#pragma once
// A collider's shape in world space as the ray tests need it: a box (or, with one side of length
// 0, a flat rectangle) under an affine map, so rotated, non-uniformly scaled and even sheared
// boxes are all handled alike.
//
// The test runs in the box frame, where the box spans -extent..extent on each axis. The ray
// parameter survives an affine map, so with a unit world direction the t found there is the
// world distance.

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ray.h"
#include "engine/physics/Bounds.h"

namespace Engine {

struct OrientedBox {
    glm::vec3 center{0.0f};      // world
    glm::mat3 worldToBox{1.0f};  // world offsets from center to box-frame coordinates
    glm::vec3 extent{0.0f};      // 0.5 on solid axes, 0 on the flat one
    Bounds bounds;               // world, slightly padded so the tree never culls a grazing hit
    bool valid = false;          // false for a box squashed to a line or a point: never hit

    // The box of the given local center and size under localToWorld. A size (or scale) of 0 on
    // one axis makes a flat rectangle, hit from either side; on two or more, nothing.
    static OrientedBox FromLocal(const glm::mat4& localToWorld, const glm::vec3& center, const glm::vec3& size);

    struct Entry {
        float distance;
        int axis;    // box-frame axis of the face entered
        float sign;  // which side of that axis, +1 or -1
    };
    // Where a ray with a unit direction enters the box within maxDistance. A ray whose origin lies
    // inside the box does not hit it.
    bool Intersect(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, Entry& entry) const;
    // The world normal of the face entered, unit.
    glm::vec3 Normal(const Entry& entry) const;
};

// The ray's direction made unit, for the box tests; false when it has none or maxDistance excludes
// everything (negative or NaN).
bool UnitCastDirection(const Ray& ray, float maxDistance, glm::vec3& direction);

}  // namespace Engine
