#pragma once
// A half-line in world space. The direction is kept unit length so that the parameter t of a point
// is its distance from the origin.

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace Engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit

    Ray() = default;
    // A zero direction stays zero; casts treat such a ray as hitting nothing.
    Ray(const glm::vec3& from, const glm::vec3& towards) : origin(from), direction(Normalized(towards)) {}

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }

private:
    static glm::vec3 Normalized(const glm::vec3& v) {
        float lengthSquared = glm::dot(v, v);
        return lengthSquared > 0.0f ? v / glm::sqrt(lengthSquared) : glm::vec3(0.0f);
    }
};

}  // namespace Engine
