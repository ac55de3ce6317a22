#include "engine/physics/OrientedBox.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace Engine {

namespace {

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Below this squared length an edge counts as squashed flat.
constexpr float kFlatEdgeSquared = 1e-18f;

}  // namespace

OrientedBox OrientedBox::FromLocal(const glm::mat4& localToWorld, const glm::vec3& center, const glm::vec3& size) {
    OrientedBox box;
    box.center = glm::vec3(localToWorld * glm::vec4(center, 1.0f));
    glm::mat3 linear(localToWorld);
    glm::vec3 edges[3] = {linear[0] * size.x, linear[1] * size.y, linear[2] * size.z};
    if (!Finite(box.center) || !Finite(edges[0]) || !Finite(edges[1]) || !Finite(edges[2])) {
        box.center = glm::vec3(0.0f);
        box.bounds = {box.center, box.center};
        return box;
    }

    glm::vec3 reach(0.0f);
    int flatAxis = -1;
    int flatCount = 0;
    for (int axis = 0; axis < 3; ++axis) {
        if (glm::dot(edges[axis], edges[axis]) <= kFlatEdgeSquared) {
            flatAxis = axis;
            ++flatCount;
        } else {
            reach += glm::abs(edges[axis]) * 0.5f;
            box.extent[axis] = 0.5f;
        }
    }
    glm::vec3 pad = glm::vec3(1e-5f * std::max({reach.x, reach.y, reach.z}) + 1e-6f);
    box.bounds = Bounds::FromCenterExtents(box.center, reach + pad);
    if (flatCount > 1) return box;

    if (flatCount == 1) {
        // The flat axis becomes the rectangle's normal, so the frame stays invertible.
        glm::vec3 normal = glm::cross(edges[(flatAxis + 1) % 3], edges[(flatAxis + 2) % 3]);
        float lengthSquared = glm::dot(normal, normal);
        if (!(lengthSquared > 0.0f)) return box;
        edges[flatAxis] = normal / std::sqrt(lengthSquared);
    }
    // The inverse by cofactors: its rows are the cross products of the other two edges.
    glm::vec3 rows[3] = {glm::cross(edges[1], edges[2]), glm::cross(edges[2], edges[0]),
                         glm::cross(edges[0], edges[1])};
    float determinant = glm::dot(edges[0], rows[0]);
    float scale = glm::dot(edges[0], edges[0]) * glm::dot(edges[1], edges[1]) * glm::dot(edges[2], edges[2]);
    if (!(determinant * determinant > 1e-12f * scale)) return box;  // sheared down to a plane
    box.worldToBox = glm::transpose(glm::mat3(rows[0], rows[1], rows[2])) / determinant;
    box.valid = true;
    return box;
}

bool UnitCastDirection(const Ray& ray, float maxDistance, glm::vec3& direction) {
    float lengthSquared = glm::dot(ray.direction, ray.direction);
    if (!(lengthSquared > 0.0f) || !std::isfinite(lengthSquared) || !(maxDistance >= 0.0f)) return false;
    // Rays are normally unit already; normalizing again could move the direction by a rounding step.
    direction = std::abs(lengthSquared - 1.0f) <= 1e-6f ? ray.direction : ray.direction / std::sqrt(lengthSquared);
    return true;
}

bool OrientedBox::Intersect(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                            Entry& entry) const {
    if (!valid) return false;
    glm::vec3 o = worldToBox * (origin - center);
    glm::vec3 d = worldToBox * direction;
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        float e = extent[axis];
        if (std::abs(d[axis]) < 1e-30f) {
            // Parallel to this pair of faces: inside the slab or never. Along a flat rectangle's
            // plane the ray only grazes it.
            if (e == 0.0f || std::abs(o[axis]) > e) return false;
            continue;
        }
        float inverse = 1.0f / d[axis];
        float tNear = (-e - o[axis]) * inverse;
        float tFar = (e - o[axis]) * inverse;
        if (tNear > tFar) std::swap(tNear, tFar);
        if (tNear > enter) {
            enter = tNear;
            enterAxis = axis;
        }
        exit = std::min(exit, tFar);
        if (enter > exit) return false;
    }
    if (enterAxis < 0 || enter < 0.0f || enter > maxDistance) return false;
    entry.distance = enter;
    entry.axis = enterAxis;
    entry.sign = d[enterAxis] > 0.0f ? -1.0f : 1.0f;
    return true;
}

glm::vec3 OrientedBox::Normal(const Entry& entry) const {
    // Normals map by the inverse transpose of the box frame.
    glm::vec3 local(0.0f);
    local[entry.axis] = entry.sign;
    return glm::normalize(glm::transpose(worldToBox) * local);
}

}  // namespace Engine
